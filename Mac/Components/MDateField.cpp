/*
 * Shows a date in a framed field and opens a calendar under it when clicked. The field does not
 * change its own date on a pick: the day goes to the callback, and the face follows once the owner
 * calls setDate. The minimum is applied twice, as the calendar's lower limit when it opens and
 * again when a day comes back. Dates are LocalDate outside and become QDate for the calendar
 * widget.
 */
#include "Mac/Components/MDateField.h"

#include "Core/data/I18n.h"
#include "Mac/Components/FloatFrame.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
struct DateFieldStyle
{
    int calendarPad = 12;
};
const DateFieldStyle DATE_FIELD;

QDate qdateOf(const LocalDate &d)
{
    return QDate(int(d.year()), int(d.monthValue()), int(d.dayOfMonth()));
}

} // namespace

MDateField::MDateField(QString label, Color bg, QWidget *parent)
    : MHandButton(parent), caption(std::move(label)), surface(bg)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction([this] { openCalendar(); });
}

void MDateField::setLabel(const QString &label)
{
    caption = label;
    update();
}

void MDateField::setDate(std::optional<LocalDate> date)
{
    // Setting the date from code does not run the callback, so an owner may call this from inside
    // it. The accessible name repeats the face, so it is rebuilt with each new date.
    value = date;
    setAccessibleName(I18n::t(caption) + QStringLiteral(": ") + faceText());
    update();
}

void MDateField::setMin(std::optional<LocalDate> min)
{
    // An open calendar keeps the limit it was built with; picked() checks against the new one.
    lowest = min;
}

void MDateField::setBg(const Color &bg)
{
    surface = bg;
    update();
}

void MDateField::setSet(std::function<void(LocalDate)> set)
{
    onSet = std::move(set);
}

void MDateField::setBad(bool bad)
{
    if (badLook == bad)
        return;
    badLook = bad;
    update();
}

QString MDateField::faceText() const
{
    // Day and month are padded to two digits and the year to four, so 5 March 2024 reads
    // 05/03/2024. Without a date the pattern itself is the face.
    if (!value)
        return QStringLiteral("dd/mm/yyyy");
    const QLatin1Char zero('0');
    return QStringLiteral("%1/%2/%3")
        .arg(value->dayOfMonth(), 2, 10, zero)
        .arg(value->monthValue(), 2, 10, zero)
        .arg(value->year(), 4, 10, zero);
}

QCalendarWidget *MDateField::calendar() const
{
    return cal;
}

bool MDateField::isOpen() const
{
    return popover && popover->isVisible();
}

QCalendarWidget *MDateField::openCalendar()
{
    // Calling again while the calendar is showing returns the same picker and does not stack a
    // second one.
    if (isOpen())
        return cal;
    // A popup closes on a click outside it, and closing deletes it along with the picker. Each
    // opening therefore builds a new calendar from the current date and minimum.
    auto *frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto *stack = new QVBoxLayout(frame);
    const int pad = DATE_FIELD.calendarPad;
    stack->setContentsMargins(pad, pad, pad, pad);
    auto *picker = new QCalendarWidget(frame);
    // Hebrew month and weekday names whatever the interface language.
    picker->setLocale(QLocale(QStringLiteral("he_IL")));
    picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    picker->setMinimumDate(lowest ? qdateOf(*lowest) : QDate(100, 1, 1));
    picker->setMaximumDate(QDate(9999, 12, 31));
    // Showing a day selects nothing for the caller.
    picker->setSelectedDate(qdateOf(value ? *value : israelToday()));
    // Israel's weekend, Friday and Saturday, stands apart; Sunday is a working day.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const bool weekend = day == Qt::Friday || day == Qt::Saturday;
        QTextCharFormat format = picker->weekdayTextFormat(Qt::DayOfWeek(day));
        format.setForeground(QColor(weekend ? W::c().danger : W::c().ink));
        picker->setWeekdayTextFormat(Qt::DayOfWeek(day), format);
    }
    stack->addWidget(picker);
    // A mouse click reports clicked, while Enter on the selected day reports activated; both end
    // in the same place.
    connect(picker, &QCalendarWidget::clicked, this, &MDateField::picked);
    connect(picker, &QCalendarWidget::activated, this, &MDateField::picked);
    popover = frame;
    cal = picker;
    // The frame needs its final size first, since the right-to-left position below depends on its
    // width.
    frame->adjustSize();
    // The arrow edge at the bottom of the field: the calendar opens under it.
    const QRectF b = FloatFrame::box(width());
    const QPoint below = mapToGlobal(QPoint(0, int(b.bottom())));
    // Right to left, the right edges line up: a field at 500, 160 wide, with a calendar 300 wide
    // puts the frame at 500 + 160 - 300 = 360, and both end at 660.
    const int x = layoutDirection() == Qt::RightToLeft ? below.x() + width() - frame->width() : below.x();
    frame->move(x, below.y());
    frame->show();
    return picker;
}

void MDateField::picked(const QDate &day)
{
    // A refused day leaves the calendar open and the callback unrun.
    if (!day.isValid() || (lowest && day < qdateOf(*lowest)))
        return;
    const LocalDate d(day.year(), day.month(), day.day());
    if (popover)
        popover->close();
    // The error look goes before the callback, so an owner that finds the new day wrong can set it
    // again there.
    setBad(false);
    if (onSet)
        onSet(d);
}

QSize MDateField::sizeHint() const
{
    return QSize(160, FloatFrame::style().labelRise + FloatFrame::style().height);
}

bool MDateField::hitButton(const QPoint &pos) const
{
    // Clicks count inside the outlined box, not on the rest of the widget's area.
    return FloatFrame::box(width()).contains(pos);
}

void MDateField::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &st = FloatFrame::style();
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF b = FloatFrame::box(width());
    FloatFrame::paintOutline(p, b, false, badLook);
    const QRectF inner = b.adjusted(st.padH, 0, -st.padH, 0);
    // Worked out from the leading edge and then mirrored. In a box 160 wide, a padH of 12 and a
    // chevron of 16 give x = 136 + 12 - 16 = 132, which mirrors to 12.
    const QRectF chevron = Kit::mirrored(
        QRectF(inner.width() + st.padH - st.chevron, b.center().y() - st.chevron / 2, st.chevron, st.chevron),
        b.width(), rtl);
    const QFont font = Kit::font(st.value);
    const QString text = faceText();
    // The digits are drawn left to right in either direction, so the width is needed to place the
    // whole text against the leading edge.
    const qreal w = Kit::tabularWidth(text, font);
    const QRectF textBox = Kit::mirrored(QRectF(st.padH, b.top(), w, b.height()), b.width(), rtl);
    p.setFont(font);
    p.setPen(value ? W::c().ink.now() : W::c().muted.now());
    Kit::drawTabular(p, textBox.left(), textBox, text, font);
    Icon{Icons::Chevron(), st.chevron, W::c().icon.now()}.paint(p, chevron.topLeft());
    // Drawn last, so the label lies over the outline.
    FloatFrame::paintLabel(p, b, caption, surface, rtl);
}
