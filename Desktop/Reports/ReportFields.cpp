/*
 * Lays out, paints and wires the form fields of the report sheets around one loop: the owner
 * passes a value in, the field shows it, and the user's choice goes out through a callback. A
 * picked month, option or period does not change the value stored here, so the owner has to pass
 * the new one back through setValue or setRange. ReportPeriod sits on top: it joins a ReportSelect
 * with two month fields or two date fields, and its callbacks read the range it holds at the
 * moment of the choice.
 */
#include "Desktop/Reports/ReportFields.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportsStyle.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A field's widget height: the space above, the label's rise and the box.
int rpFieldHeight()
{
    return reportsStyle().fieldAbove + FloatFrame::style().labelRise + FloatFrame::style().height;
}

// The box of a field below its space and the label's rise.
QRectF rpFieldBox(const QWidget *w)
{
    const qreal top = reportsStyle().fieldAbove + FloatFrame::style().labelRise;
    // The half-pixel shift and the pixel less in width and height keep the outline's centre line
    // inside the widget: a width of 200 gives x from 0.5 to 199.5.
    return QRectF(0.5, top + 0.5, w->width() - 1, FloatFrame::style().height - 1);
}

// A button of the month grid: a month name, or a year chevron.
class ReportGridButton : public MHandButton
{
public:
    ReportGridButton(QString text, bool chosen, std::function<void()> action) : text(std::move(text)), isChosen(chosen)
    {
        setAction(std::move(action));
        setAccessibleName(this->text);
        setFixedHeight(reportsStyle().gridCellH);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(reportsStyle().gridCellMinW);
    }
    bool chosen() const { return isChosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ReportsStyle &st = reportsStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), st.gridCellRadius), QColor(isChosen ? W::c().blue : W::c().hover));
        p.setFont(Kit::font(st.gridMonth.at(isChosen ? Type::SEMIBOLD : Type::REGULAR)));
        p.setPen(isChosen ? W::c().white.now() : W::c().ink.now());
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, text);
    }

private:
    QString text;
    bool isChosen;
};

// The previous- and next-year arrows: a chevron turned to point outward.
class ReportYearArrow : public MHandButton
{
public:
    ReportYearArrow(bool pointsRight, std::function<void()> action) : right(pointsRight)
    {
        setAction(std::move(action));
        const int s = int(reportsStyle().gridChevron) + reportsStyle().yearArrowRoom;
        setFixedSize(s, s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal s = reportsStyle().gridChevron;
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(right ? -90 : 90);
        Kit::paintIcon(p, Icons::Chevron(), QRectF(-s / 2, -s / 2, s, s), W::c().ink, false);
    }

private:
    bool right;
};

} // namespace

// ---- ReportFloatText ----

ReportFloatText::ReportFloatText(QString label, QString hintText, bool ltr, Color background,
                         std::function<void(QString)> onEdit, QWidget *parent)
    : QWidget(parent), caption(std::move(label)), hint(std::move(hintText)), bg(std::move(background)),
      line(new QLineEdit(this))
{
    const FloatFrame::Style &ff = FloatFrame::style();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(rpFieldHeight());
    setCursor(Qt::IBeamCursor);
    line->setFrame(false);
    line->setFont(Kit::font(ff.value));
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->setStyleSheet(QStringLiteral("background: transparent;"));
    Kit::speak(line, caption);
    // A left-to-right value keeps its character order in a right-to-left language but still starts
    // at that language's side. The line edit's own direction is left to right, so Qt does not swap
    // AlignRight here.
    if (ltr) {
        line->setLayoutDirection(Qt::LeftToRight);
        line->setAlignment(Kit::rtlLang() ? Qt::AlignRight : Qt::AlignLeft);
    }
    line->installEventFilter(this);
    // textEdited comes from the user's editing and not from setText, so an owner that answers
    // onEdit with setText starts no loop.
    connect(line, &QLineEdit::textEdited, this, [this, onEdit = std::move(onEdit)](const QString &t) {
        update();
        if (onEdit)
            onEdit(t);
    });
}

void ReportFloatText::setText(const QString &text)
{
    // QLineEdit::setText moves the cursor to the end and drops the selection and the undo history.
    // An owner echoing back each typed text must not reach it, or typing in the middle of a word
    // would throw the cursor to the end.
    if (line->text() == text)
        return;
    line->setText(text);
    update();
}

QString ReportFloatText::text() const
{
    return line->text();
}

bool ReportFloatText::raised() const
{
    // Focus counts even when the field is empty, because the hint then takes the place where the
    // lowered label would be drawn.
    return line->hasFocus() || !line->text().isEmpty();
}

QSize ReportFloatText::sizeHint() const
{
    return QSize(reportsStyle().textFieldWidth, rpFieldHeight());
}

bool ReportFloatText::eventFilter(QObject *watched, QEvent *event)
{
    // This widget paints the outline and the label from the line edit's focus, and Qt sends the
    // focus events to the line edit, so they are caught here for a repaint. The base class then
    // lets them through.
    if (watched == line && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The hint shows only while the field has the focus.
        line->setPlaceholderText(event->type() == QEvent::FocusIn ? I18n::t(hint) : QString());
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ReportFloatText::mousePressEvent(QMouseEvent *event)
{
    line->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ReportFloatText::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &ff = FloatFrame::style();
    const ReportsStyle &st = reportsStyle();
    const QRectF box = rpFieldBox(this);
    line->setGeometry(QRectF(box.left() + ff.padH, box.top(), box.width() - 2 * ff.padH, box.height()).adjusted(0, 1, 0, -1).toRect());
    QPainter p(this);
    Kit::HighQuality hq(p);
    FloatFrame::paintOutline(p, box, line->hasFocus());
    const bool rtl = Kit::rtlLang();
    if (raised()) {
        FloatFrame::paintLabel(p, box, caption, bg, rtl);
        return;
    }
    p.setFont(Kit::font(st.loweredLabel));
    p.setPen(W::c().muted.now());
    const QRectF inside = Kit::mirrored(QRectF(st.loweredInset, box.top(), box.width() - 2 * st.loweredInset, box.height()),
                                        width(), rtl);
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute is needed because the painter's direction follows the language: without it
    // Qt's text drawing would swap AlignRight to the left in a right-to-left language.
    Kit::drawLine(p, inside, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute), I18n::t(caption));
}

// ---- ReportSelect ----

ReportSelect::ReportSelect(QString label, QList<ReportOption> options, QString value, Color bg, std::function<void(QString)> pick,
                   QWidget *parent)
    : QWidget(parent), list(std::move(options)), current(std::move(value)), box(new MFloatMenu(std::move(label), bg))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, reportsStyle().fieldAbove, 0, 0);
    col->setSpacing(0);
    col->addWidget(box);
    box->setOptions(list);
    box->setPick([pick = std::move(pick)](const QString &key) {
        if (pick)
            pick(key);
    });
    refreshTitle();
}

void ReportSelect::setValue(const QString &value)
{
    current = value;
    refreshTitle();
}

void ReportSelect::setOptions(QList<ReportOption> options)
{
    // The key in current is kept when the options change: if the new list has it, its new title
    // shows, and if not, the title becomes empty.
    list = std::move(options);
    box->setOptions(list);
    refreshTitle();
}

void ReportSelect::setDimmed(bool dimmed)
{
    // Disabling this widget also disables the menu inside it. setGraphicsEffect takes ownership of
    // the effect and deletes the one it replaces, so repeated calls do not pile up, and nullptr
    // removes it and brings back full strength.
    setEnabled(!dimmed);
    if (dimmed) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        setGraphicsEffect(fade);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ReportSelect::refreshTitle()
{
    QString title;
    for (const ReportOption &o : list) {
        if (o.first == current) {
            title = o.second;
            break;
        }
    }
    box->setText(title);
}

// ---- ReportMonthField ----

ReportMonthField::ReportMonthField(QString label, QString value, Color background, std::function<void(QString)> set,
                           QWidget *parent)
    : MHandButton(parent), caption(std::move(label)), current(std::move(value)), bg(std::move(background)),
      onSet(std::move(set))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(rpFieldHeight());
    setAction([this] { openGrid(); });
}

QString ReportMonthField::spokenName() const
{
    return accessibleName().isEmpty() ? I18n::t(caption) : accessibleName();
}

void ReportMonthField::setValue(const QString &value)
{
    // Returning early also keeps a screen reader from being told of a month that did not change.
    if (value == current)
        return;
    current = value;
    update();
    KitAccess::announceValue(this, faceText());
}

QString ReportMonthField::faceText() const
{
    const std::optional<YearMonth> m = YearMonth::parseOrNull(current);
    return m ? I18n::t(monthLabel(*m)) : QStringLiteral("----");
}

QSize ReportMonthField::sizeHint() const
{
    return QSize(reportsStyle().monthFieldWidth, rpFieldHeight());
}

QFrame *ReportMonthField::openGrid()
{
    // popover is a QPointer, so it turns null by itself once the closed grid is deleted. While it
    // is set, another call gives back the same frame and builds no second one.
    if (popover)
        return popover;
    const std::optional<YearMonth> m = YearMonth::parseOrNull(current);
    year = m ? m->year() : israelToday().year();
    auto *frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
    frame->setFixedWidth(reportsStyle().gridWidth);
    // fillGrid returns at once while popover is null, and adjustSize needs the filled layout to
    // find the height, so these steps must keep this order.
    popover = frame;
    fillGrid();
    frame->adjustSize();
    frame->move(mapToGlobal(QPoint((width() - frame->width()) / 2, height())));
    frame->show();
    return frame;
}

void ReportMonthField::fillGrid()
{
    if (!popover)
        return;
    const ReportsStyle &st = reportsStyle();
    // A widget holds one layout at a time, so the old one goes before the new one is made.
    // Deleting a layout leaves its widgets alive, hence the loop. Their deletion is deferred
    // because, on a year step, the clicked arrow is one of them and its handler is still running.
    // On the first fill there is nothing to remove.
    delete popover->layout();
    for (QWidget *child : popover->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    auto *col = new QVBoxLayout(popover);
    col->setContentsMargins(st.gridPad, st.gridPad, st.gridPad, st.gridPad);
    col->setSpacing(st.gridGap);
    const bool rtl = Kit::rtlLang();
    auto *yearRow = new QHBoxLayout;
    // The arrows point outward: in a right-to-left grid the previous year is on the right.
    auto *prev = new ReportYearArrow(rtl, [this] { stepYear(-1); });
    auto *next = new ReportYearArrow(!rtl, [this] { stepYear(1); });
    Kit::speak(prev, QStringLiteral("השנה הקודמת"));
    Kit::speak(next, QStringLiteral("השנה הבאה"));
    yearRow->addWidget(prev);
    yearRow->addStretch(1);
    yearRow->addWidget(Kit::text(QString::number(year), st.gridYear, W::c().ink, {.verbatim = true}));
    yearRow->addStretch(1);
    yearRow->addWidget(next);
    col->addLayout(yearRow);
    auto *grid = new QGridLayout;
    grid->setSpacing(st.gridCellGap);
    const std::optional<YearMonth> m = YearMonth::parseOrNull(current);
    for (int month = 1; month <= 12; ++month) {
        // The year must match as well: with the value 2024-05, stepping to 2025 leaves May
        // unmarked and stepping back marks it again. A value that is no month marks none.
        const bool chosen = m && m->year() == year && m->monthValue() == month;
        auto *cell = new ReportGridButton(I18n::t(MONTHS_LONG[size_t(month - 1)].toString()), chosen,
                                      [this, month] { pickMonth(month); });
        // Three months to a row: May is month 5, so row 4 / 3 = 1 and column 4 % 3 = 1, the middle
        // of the second row.
        grid->addWidget(cell, (month - 1) / 3, (month - 1) % 3);
    }
    col->addLayout(grid);
}

void ReportMonthField::stepYear(int by)
{
    year += by;
    fillGrid();
}

void ReportMonthField::pickMonth(int month)
{
    // The year is the one on show, not the value's: with 2025 showing, March gives 2025-03.
    // current is left for the owner to change through setValue.
    const QString picked = pad0(year, 4) + u'-' + pad0(month, 2);
    // WA_DeleteOnClose defers the deletion to the event loop, so the clicked cell, whose action is
    // running now, is not destroyed under this call.
    if (popover)
        popover->close();
    if (onSet)
        onSet(picked);
}

void ReportMonthField::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &ff = FloatFrame::style();
    const ReportsStyle &st = reportsStyle();
    const QRectF box = rpFieldBox(this);
    QPainter p(this);
    Kit::HighQuality hq(p);
    FloatFrame::paintOutline(p, box, false);
    const bool rtl = Kit::rtlLang();
    FloatFrame::paintLabel(p, box, caption, bg, rtl);
    const qreal chevron = st.monthChevron;
    const QRectF icon = Kit::mirrored(QRectF(box.width() - ff.padH - chevron, box.center().y() - chevron / 2, chevron, chevron),
                                      width(), rtl);
    Kit::paintIcon(p, Icons::Chevron(), icon, W::c().icon, false);
    // The text stops chevronGap short of the chevron: in a box 200 wide with padH 12, chevron 16
    // and gap 6 it gets 200 - 24 - 16 - 6 = 154, and it is elided to that width.
    const QRectF text = Kit::mirrored(QRectF(ff.padH, box.top(), box.width() - 2 * ff.padH - chevron - ff.chevronGap, box.height()),
                                      width(), rtl);
    p.setFont(Kit::font(ff.value));
    p.setPen(W::c().ink.now());
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    Kit::drawLine(p, text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                  Kit::elide(faceText(), Kit::font(ff.value), text.width()));
}

// ---- ReportDateField ----

ReportDateField::ReportDateField(QString label, QString value, Color bg, std::function<void(QString)> set, QWidget *parent)
    : QWidget(parent), box(new MDateField(std::move(label), bg))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, reportsStyle().fieldAbove, 0, 0);
    col->setSpacing(0);
    col->addWidget(box);
    box->setDate(LocalDate::parseOrNull(value));
    // The owner deals in text and the shared field in dates, so a day becomes text on the way out
    // and is parsed on the way in.
    box->setSet([set = std::move(set)](LocalDate day) {
        if (set)
            set(day.toString());
    });
}

void ReportDateField::setValue(const QString &value)
{
    box->setDate(LocalDate::parseOrNull(value));
}

// ---- ReportPeriod ----

ReportPeriod::ReportPeriod(QString fromText, QString toText, bool monthMode, Color bg, std::function<void(QString, QString)> set,
                   QWidget *parent)
    : QWidget(parent), from(std::move(fromText)), to(std::move(toText)), month(monthMode), onSet(std::move(set))
{
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, st.periodAbove, 0, 0);
    col->setSpacing(st.periodMenuGap);
    menu = new ReportSelect(QStringLiteral("תקופה"), RP_PERIODS, periodKey(), bg, [this](const QString &key) {
        if (key == u"custom")
            return;
        // The period is worked out from the date at the moment of the choice, not from the day the
        // picker was made.
        const ReportRange r = rpPeriodRange(key, month, israelToday());
        if (onSet)
            onSet(r.from, r.to);
    });
    col->addWidget(menu);
    auto *row = new QHBoxLayout;
    row->setSpacing(st.periodFieldGap);
    // Each field sends its own new end with the other end as held at that moment, read through
    // this and not copied at construction, since a copy would go stale after setRange. With
    // 2024-01 to 2024-03 held, picking 2024-02 in the first field calls onSet with 2024-02 and
    // 2024-03.
    if (month) {
        fromBox = new ReportMonthField(QStringLiteral("מחודש"), from, bg, [this](const QString &v) {
            if (onSet)
                onSet(v, to);
        });
        toBox = new ReportMonthField(QStringLiteral("עד חודש"), to, bg, [this](const QString &v) {
            if (onSet)
                onSet(from, v);
        });
    } else {
        fromBox = new ReportDateField(QStringLiteral("מתאריך"), from, bg, [this](const QString &v) {
            if (onSet)
                onSet(v, to);
        });
        toBox = new ReportDateField(QStringLiteral("עד תאריך"), to, bg, [this](const QString &v) {
            if (onSet)
                onSet(from, v);
        });
    }
    row->addWidget(fromBox, 1, Qt::AlignBottom);
    row->addWidget(toBox, 1, Qt::AlignBottom);
    col->addLayout(row);
}

QString ReportPeriod::periodKey() const
{
    // Worked out on each call and not stored, because it depends on today: a range that matched a
    // named period yesterday may match another one, or none, today.
    return rpPeriodOf(from, to, month, israelToday());
}

void ReportPeriod::setRange(const QString &fromText, const QString &toText)
{
    // Both ends must be stored before periodKey() is asked, since it reads them.
    from = fromText;
    to = toText;
    menu->setValue(periodKey());
    // Nothing changes month after the constructor, which picks the field type by the same test, so
    // these casts match the real types. The two places must be changed together.
    if (month) {
        static_cast<ReportMonthField *>(fromBox)->setValue(from);
        static_cast<ReportMonthField *>(toBox)->setValue(to);
    } else {
        static_cast<ReportDateField *>(fromBox)->setValue(from);
        static_cast<ReportDateField *>(toBox)->setValue(to);
    }
}

void ReportPeriod::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    menu->setValue(periodKey()); // the day may have changed since it was drawn
}
