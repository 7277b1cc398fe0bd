#include "Desktop/Components/MDateField.h"

#include "Core/data/DateEntry.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
struct DateFieldStyle
{
    int calendarPad = 12;
    int errorGap = 4;            // from the box to the error line
    Type::Face error = Type::caption;
    int errorHeight = 16;        // the error line's row
    int typedLimit = 12;         // no date is longer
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
    // A click as well as the keyboard may give it focus: typing is the other way in.
    setFocusPolicy(Qt::StrongFocus);
    setAction([this] { openCalendar(); });
}

void MDateField::setLabel(const QString &label)
{
    caption = label;
    update();
}

void MDateField::setDate(std::optional<LocalDate> date)
{
    value = date;
    KitAccess::announceValue(this, faceText());
    update();
}

QString MDateField::spokenName() const
{
    return accessibleName().isEmpty() ? I18n::t(caption) : accessibleName();
}

void MDateField::setMin(std::optional<LocalDate> min)
{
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

void MDateField::setError(const QString &text)
{
    if (errorText == text)
        return;
    errorText = text;
    updateGeometry();
    update();
}

void MDateField::setTyping(std::function<void(const std::optional<QString> &)> typing)
{
    onTyping = std::move(typing);
}

bool MDateField::takeKey(const QKeyEvent *event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    // Slash, dot and dash by their keys too: a Hebrew layout puts other letters on some.
    const bool sep = c == u'/' || c == u'.' || c == u'-' || c == u' ' || event->key() == Qt::Key_Slash
                     || event->key() == Qt::Key_Period || event->key() == Qt::Key_Minus;
    const bool digit = !c.isNull() && c.digitValue() >= 0;
    if ((digit || (sep && typing)) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typing = true;
        if (typed.size() < DATE_FIELD.typedLimit)
            typed += digit ? QChar(u'0' + c.digitValue()) : (c == u'.' || c == u'-' ? c : QChar(u'/'));
        typedChanged();
        return true;
    }
    if (!typing)
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        typed.chop(1);
        typedChanged();
        return true;
    case Qt::Key_Escape: {
        // Escape ends the typing as a text field's does not lose what was typed: a
        // whole date (its year in four digits) counts as soon as it is typed, and
        // stays; anything short of one goes, and the date from before it is back.
        const DateEntry read = readTypedDate(typed);
        if (read.date && read.fullYear && (!lowest || !(*read.date < *lowest)))
            readTyped();
        else
            endTyping();
        return true;
    }
    default:
        return false;
    }
}

void MDateField::keyPressEvent(QKeyEvent *event)
{
    if (takeKey(event)) {
        event->accept();
        return;
    }
    MHandButton::keyPressEvent(event);
}

bool MDateField::eventFilter(QObject *watched, QEvent *event)
{
    // A digit typed into the open calendar starts the typing here: the calendar
    // closes and the digit is the first of the date.
    if (event->type() == QEvent::KeyPress && popover && watched->isWidgetType()
        && popover->isAncestorOf(static_cast<QWidget *>(watched))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0).digitValue() >= 0
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (digit) {
            popover->close();
            setFocus(Qt::OtherFocusReason);
            takeKey(key);
            return true;
        }
    }
    return MHandButton::eventFilter(watched, event);
}

void MDateField::typedChanged()
{
    // A screen reader reads what is typed, as the face shows it.
    spokenFace();
    update();
    if (onTyping) {
        onTyping(typed);
        return;
    }
    // A form's button takes no focus, so it may be pressed before the field is left:
    // a whole date, its year in four digits, counts as soon as it is typed.
    const DateEntry read = readTypedDate(typed);
    if (read.date && read.fullYear && (!lowest || !(*read.date < *lowest)) && read.date != given) {
        given = read.date;
        if (onSet)
            onSet(*read.date);
    }
}

void MDateField::endTyping()
{
    typing = false;
    typed.clear();
    given.reset();
    spokenFace();
    update();
    if (onTyping)
        onTyping(std::nullopt);
}

bool MDateField::event(QEvent *event)
{
    // Return reads what was typed; without typing it opens the calendar, as a click does.
    if (event->type() == QEvent::KeyPress && typing) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->accept();
            readTyped();
            return true;
        }
    }
    return MHandButton::event(event);
}

void MDateField::focusInEvent(QFocusEvent *event)
{
    MHandButton::focusInEvent(event);
    update();
}

void MDateField::focusOutEvent(QFocusEvent *event)
{
    MHandButton::focusOutEvent(event);
    if (typing)
        readTyped();
    update();
}

void MDateField::readTyped()
{
    const DateEntry read = readTypedDate(typed);
    const std::optional<LocalDate> already = given; // handed to set while it was typed
    endTyping();
    if (read.empty)
        return;
    if (!read.date) {
        setError(I18n::t(read.error));
        setBad(true);
        return;
    }
    if (lowest && read.date->toEpochDay() < lowest->toEpochDay()) {
        const QLatin1Char zero('0');
        const QString floor = QStringLiteral("%1/%2/%3")
                                  .arg(lowest->dayOfMonth(), 2, 10, zero)
                                  .arg(lowest->monthValue(), 2, 10, zero)
                                  .arg(lowest->year(), 4, 10, zero);
        setError(I18n::t(QStringLiteral("אפשר לבחור תאריך מ-{0} והלאה"), {floor}));
        setBad(true);
        return;
    }
    setError(QString());
    setBad(false);
    if (onSet && read.date != already)
        onSet(*read.date);
}

void MDateField::spokenFace()
{
    Kit::followLang(this, [this] { setAccessibleName(I18n::t(caption) + QStringLiteral(": ") + faceText()); });
}

QString MDateField::faceText() const
{
    if (typing)
        return typed;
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
    if (isOpen())
        return cal;
    auto *frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto *stack = new QVBoxLayout(frame);
    const int pad = DATE_FIELD.calendarPad;
    stack->setContentsMargins(pad, pad, pad, pad);
    auto *picker = new QCalendarWidget(frame);
    // Month and weekday names in the interface language, the week as Israel's
    // (from Sunday): the calendar is part of the screen around it.
    const QLocale locale = I18n::locale(I18n::lang());
    // Its year is the box's text, which writes the locale's digits: the program's
    // Arabic writes Latin ones (its locale's "@numbers=latn", which QLocale drops).
    if (locale.zeroDigit() != u"0")
        if (auto *year = picker->findChild<QWidget *>(QStringLiteral("qt_calendar_yearedit")))
            year->setLocale(QLocale::c());
    picker->setLocale(locale);
    picker->setLayoutDirection(layoutDirection());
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
    // Its own editor would take digits in the calendar's format: the field's typing takes them.
    picker->setDateEditEnabled(false);
    // A reader hears the calendar and its days by the field's label, and the month
    // arrows (Qt's own, nameless) in the interface's language; Tab reaches the
    // arrows, the month and the year as a click does.
    Kit::speak(picker, caption);
    const QList<std::pair<const char *, QString>> spoken{
        {"qt_calendar_calendarview", I18n::t(caption)},
        {"qt_calendar_prevmonth", I18n::t(QStringLiteral("החודש הקודם"))},
        {"qt_calendar_nextmonth", I18n::t(QStringLiteral("החודש הבא"))},
        {"qt_calendar_monthbutton", QString()},
        {"qt_calendar_yearbutton", QString()}};
    for (const auto &[objectName, said] : spoken)
        if (auto *part = picker->findChild<QWidget *>(QLatin1String(objectName))) {
            if (!said.isEmpty())
                part->setAccessibleName(said);
            if (qobject_cast<QAbstractButton *>(part))
                part->setFocusPolicy(Qt::TabFocus);
        }
    frame->installEventFilter(this);
    for (QWidget *inside : frame->findChildren<QWidget *>())
        inside->installEventFilter(this);
    connect(picker, &QCalendarWidget::clicked, this, &MDateField::picked);
    connect(picker, &QCalendarWidget::activated, this, &MDateField::picked);
    popover = frame;
    cal = picker;
    frame->adjustSize();
    // The arrow edge at the bottom of the field: the calendar opens under it.
    const QRectF b = FloatFrame::box(width());
    const QPoint below = mapToGlobal(QPoint(0, int(b.bottom())));
    const int x = layoutDirection() == Qt::RightToLeft ? below.x() + width() - frame->width() : below.x();
    frame->move(x, below.y());
    frame->show();
    return picker;
}

void MDateField::picked(const QDate &day)
{
    if (!day.isValid() || (lowest && day < qdateOf(*lowest)))
        return;
    const LocalDate d(day.year(), day.month(), day.day());
    if (popover)
        popover->close();
    setError(QString());
    setBad(false);
    if (onSet)
        onSet(d);
}

QSize MDateField::sizeHint() const
{
    const int line = errorText.isEmpty() ? 0 : DATE_FIELD.errorGap + DATE_FIELD.errorHeight;
    return QSize(FloatFrame::style().width, FloatFrame::style().labelRise + FloatFrame::style().height + line);
}

bool MDateField::hitButton(const QPoint &pos) const
{
    return FloatFrame::box(width()).contains(pos);
}

void MDateField::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &st = FloatFrame::style();
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF b = FloatFrame::box(width());
    FloatFrame::paintOutline(p, b, hasFocus(), badLook);
    const QRectF inner = b.adjusted(st.padH, 0, -st.padH, 0);
    const QRectF chevron = Kit::mirrored(
        QRectF(inner.width() + st.padH - st.chevron, b.center().y() - st.chevron / 2, st.chevron, st.chevron),
        b.width(), rtl);
    const QFont font = Kit::font(st.value);
    const QString text = faceText();
    const qreal w = Kit::tabularWidth(text, font);
    const QRectF textBox = Kit::mirrored(QRectF(st.padH, b.top(), w, b.height()), b.width(), rtl);
    p.setFont(font);
    p.setPen(value || typing ? W::c().ink.now() : W::c().muted.now());
    Kit::drawTabular(p, textBox.left(), textBox, text, font);
    Icon{Icons::Chevron(), st.chevron, W::c().icon.now()}.paint(p, chevron.topLeft());
    FloatFrame::paintLabel(p, b, caption, surface, rtl);
    if (!errorText.isEmpty()) {
        const QRectF line(0, b.bottom() + DATE_FIELD.errorGap, width(), DATE_FIELD.errorHeight);
        const QFont small = Kit::font(DATE_FIELD.error);
        p.setFont(small);
        p.setPen(W::c().danger.now());
        p.drawText(line, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                   Kit::elide(errorText, small, line.width()));
    }
}
