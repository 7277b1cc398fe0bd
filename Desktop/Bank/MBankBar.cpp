// The bank page's bar: the search, the period with its popover, the four
// multi-selects and the CSV export.
#include "Desktop/Bank/MBank.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/bank/BankModel.h"
#include "Desktop/Bank/MBankTable.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Components/MLinkWord.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMargins>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Builds the bar over the bank list and turns what is picked in it into filters. buildDesk makes
// the lasting parts once (search box, filter row, export button, table, footer), while redrawBar
// refills the filter row from the current filters and the model. A filter button opens the period
// popover or a menu of checkable options, and a choice there edits a copy of the filters and hands
// it to setFilters. The popover is rebuilt rather than updated: openRange reads f, so the filters
// have to be set before it runs.
struct BankBarStyle
{
    qreal height = 24;
    qreal pad = 9;
    qreal gap = 5;
    qreal radius = 6;
    qreal chevron = 8;
    qreal face = Type::deskControl.px;
    // Colours are kept as Color and resolved with now() at each paint, not when the style is
    // built.
    Color ink = W::c().ink;
    Color faint = W::c().muted;
    Color on = W::c().deskFillOn;
    Color off = W::c().deskFill;
    Color teal = W::c().check;
    Color link = W::c().accent;
    Color fieldFill = W::c().raised;
    Color hover = W::c().hover;
    Color popFill = W::c().cashPopFill;
    qreal popWidth = 300;
    qreal popPad = 6;
    qreal popRadius = 8;
    qreal rowHoverRadius = 7; // a menu row's fill under the pointer
    qreal rowIcon = 14;
    qreal rowGap = 9;
    Type::Face rowFace = Type::body;
    qreal disabledOpacity = 0.45;
    int filterGap = 8;                // between the bar's filters
    int popRowGap = 2;                // between the range pop-up's rows
    int datesGap = 8;                 // between the custom range's two dates
    QMargins datesPad{9, 10, 9, 8};
    int resetAbove = 4;               // over the rule before the reset link
    QMargins resetPad{9, 9, 9, 4};
    int rowWidth = 280;               // a menu row before the menu gives it its width
    int rowRoom = 16;                 // a menu row's height beyond its line
    qreal resetLink = 13.8; // "איפוס" (nominal)
};

const BankBarStyle &barStyle()
{
    // Built at the first call rather than at program start, because the defaults read the palette
    // and the type scale.
    static const BankBarStyle s;
    return s;
}

// The look shared by the period button and the menus' buttons: "title: value",
// the value strong while the filter narrows the list, and a chevron.
class BankFilterBtn : public QAbstractButton
{
public:
    BankFilterBtn(QString title, QString value, bool narrows)
        : title(std::move(title)), value(std::move(value)), narrows(narrows)
    {
        setFocusPolicy(Qt::TabFocus); // Tab reaches it and Space opens what it opens
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        PointingHand::apply(this);
        // text() reads the members, which are already filled here; the parameters themselves have
        // been moved from.
        setAccessibleName(text());
    }
    // Title and value are stored untranslated and go through I18n::t at each use. The spoken name
    // is the exception, set once in the constructor.
    QString text() const { return I18n::t(title) + QStringLiteral(": ") + I18n::t(value); }
    bool narrowing() const { return narrows; }
    // Measures with the same fonts and gaps as paintEvent, so the two have to change together or
    // the value gets cut. The fixed part is 9 + 9 + 5 + 8 = 31, so texts of 80.4 in all give
    // 111.4, rounded up to 112.
    QSize sizeHint() const override
    {
        const BankBarStyle &st = barStyle();
        const qreal w = Kit::textWidth(I18n::t(title) + QStringLiteral(": "), Kit::font(st.face, 400))
                        + Kit::textWidth(I18n::t(value), Kit::font(st.face, narrows ? 600 : 400));
        return QSize(int(std::ceil(st.pad * 2 + w + st.gap + st.chevron)), int(st.height));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const BankBarStyle &st = barStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Everything below is laid out from the left edge, and Kit::mirrored flips each rectangle
        // for a right-to-left language.
        const bool rtl = Kit::rtlLang();
        p.fillPath(Kit::rounded(QRectF(rect()), st.radius), (narrows ? st.on : st.off).now());
        const QFont head = Kit::font(st.face, 400);
        const QFont val = Kit::font(st.face, narrows ? 600 : 400);
        const QString a = I18n::t(title) + QStringLiteral(": ");
        const QString b = I18n::t(value);
        const qreal aw = Kit::textWidth(a, head);
        const qreal bw = Kit::textWidth(b, val);
        p.setFont(head);
        p.setPen(st.ink.now());
        // The extra 1 leaves room for a text width that falls between pixels; the next part still
        // starts at the measured width.
        p.drawText(Kit::mirrored(QRectF(st.pad, 0, aw + 1, height()), width(), rtl), Qt::AlignCenter, a);
        p.setFont(val);
        p.setPen((narrows ? st.ink : st.faint).now());
        p.drawText(Kit::mirrored(QRectF(st.pad + aw, 0, bw + 1, height()), width(), rtl), Qt::AlignCenter, b);
        const QRectF chev = Kit::mirrored(QRectF(st.pad + aw + bw + st.gap, 0, st.chevron, height()), width(), rtl);
        Icon{Icons::Chevron(), st.chevron, st.faint.now()}.paint(p, QPointF(chev.left(), (height() - st.chevron) / 2));
    }

private:
    QString title;
    QString value;
    bool narrows;
};

// One period row of the popover: the round choice, the title, the hover tint.
// Tab goes from row to row and Space picks one; a reader hears which is chosen.
class BankPeriodRow : public QAbstractButton
{
public:
    BankPeriodRow(QString title, bool on) : title(std::move(title)), on(on)
    {
        setFocusPolicy(Qt::TabFocus);
        setCheckable(true);
        // Gives assistive tools the state. The painting reads on instead, which stays as
        // constructed: a click toggles the checked state, but the popover is then closed or
        // rebuilt with new rows.
        setChecked(on);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PointingHand::apply(this);
        // this->title is needed: the plain name means the parameter, which was moved from above.
        Kit::speak(this, this->title);
    }
    bool chosen() const { return on; }
    QSize sizeHint() const override
    {
        // The height follows the font (its line plus 16). The width is only a starting value, as
        // the row expands to the popover's.
        const BankBarStyle &st = barStyle();
        return QSize(st.rowWidth, int(QFontMetricsF(Kit::font(st.rowFace)).height() + st.rowRoom));
    }

protected:
    void enterEvent(QEnterEvent *e) override
    {
        over = true;
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        over = false;
        update();
        QAbstractButton::leaveEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        const BankBarStyle &st = barStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = Kit::rtlLang();
        if (over)
            p.fillPath(Kit::rounded(QRectF(rect()), st.rowHoverRadius), st.hover.now());
        const QRectF icon = Kit::mirrored(QRectF(st.pad, (height() - st.rowIcon) / 2, st.rowIcon, st.rowIcon), width(), rtl);
        Icon{on ? Icons::RadioOn() : Icons::Circle(), st.rowIcon, (on ? st.teal : st.faint).now()}.paint(p, icon.topLeft());
        p.setFont(Kit::font(st.rowFace));
        p.setPen(st.ink.now());
        const qreal x = st.pad + st.rowIcon + st.rowGap;
        p.drawText(Kit::mirrored(QRectF(x, 0, width() - x - st.pad, height()), width(), rtl),
                   Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), I18n::t(title));
    }

private:
    QString title;
    bool on;
    bool over = false;
};

// The popover's frame: a frameless popup that tells when it goes.
class BankPopover : public QWidget
{
public:
    explicit BankPopover(QWidget *anchor, std::function<void()> gone)
        : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), gone(std::move(gone))
    {
        // Qt deletes a popup closed this way only after control returns to the event loop, so a
        // row or date field can close the popover from within its own click handler.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), barStyle().popRadius), barStyle().popFill.now());
    }
    void closeEvent(QCloseEvent *e) override
    {
        // Runs for a click outside as well as for closeRange, so the page's pointer is cleared
        // however the popover goes.
        if (gone)
            gone();
        QWidget::closeEvent(e);
    }

private:
    std::function<void()> gone;
};

} // namespace

void MBank::buildDesk()
{
    // A second call keeps the existing widgets and their connections.
    if (desk)
        return;
    desk = new MDeskList;
    searchBox = new MDeskSearch(QStringLiteral("חיפוש לפי שם או תיאור"));
    // Set before the signal is connected, so restoring the saved text doesn't count as a change of
    // the filters.
    searchBox->setText(f.q);
    connect(searchBox, &MDeskSearch::textChanged, this, [this](const QString &text) {
        BankFilters next = f;
        next.q = text;
        setFilters(next);
    });
    desk->bar()->addWidget(searchBox);
    // The filter buttons get a container of their own, so redrawBar can empty it without touching
    // the search box and the text being typed there.
    filtersRow = new QWidget;
    auto *row = new QHBoxLayout(filtersRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(barStyle().filterGap);
    desk->bar()->addWidget(filtersRow);
    desk->bar()->addStretch();
    csvBtn = new MDeskSmallBtn(QStringLiteral("ייצוא ל-CSV"), Icons::Download(), false, false, [this] { exportCsv(); });
    desk->bar()->addWidget(csvBtn);

    tbl = new MBankTable;
    Kit::speak(tbl, MScreen(MScreen::Kind::cash).title());
    tbl->actions.open = [this](const BankTx &tx) { setOpen(tx.id); };
    // Flips the class: "personal" becomes "business", and whatever else the transaction holds
    // becomes "personal".
    tbl->actions.toggleClass = [this](const BankTx &tx) {
        const QString to = tx.classification == u"personal" ? QStringLiteral("business") : QStringLiteral("personal");
        m->classify(tx, to);
    };
    tbl->actions.openDoc = [this](const QString &id) { router.go(MScreen::of(MScreen::Kind::doc, id)); };
    tbl->actions.openDraft = [this](const QString &id) { router.go(MScreen::of(MScreen::Kind::editor, id)); };
    tbl->actions.unlink = [this](const BankTx &tx) { unlink(tx); };
    connect(tbl, &MBankTable::selChanged, this, [this](const std::optional<QString> &id) { setSel(id); });
    connect(tbl, &MBankTable::footerShown, this, &MBank::footerShown);
    footer = new QWidget;
    // redrawFooter casts the footer's layout to QVBoxLayout without a check, so it has to stay
    // one.
    auto *fl = new QVBoxLayout(footer);
    fl->setContentsMargins(0, 0, 0, 0);
    tbl->setFooter(footer);
    desk->setTable(tbl);
}

// Gives a reference into the live filters, not a copy. Any key other than the three named ones
// falls through to type. editList and mselMenu repeat this mapping, so a new multi-select has to
// be added in all three as well as in redrawBar.
QStringList &MBank::list(const QString &key)
{
    if (key == u"src")
        return f.src;
    if (key == u"status")
        return f.status;
    if (key == u"cls")
        return f.cls;
    return f.type;
}

BankOptions MBank::accountOptions() const
{
    // Empty until the accounts are known; mselMenu then shows a disabled line in place of options.
    // A label reads: name (kind), account number (currency), with ₪ for ILS and the code itself
    // for others, such as (USD).
    BankOptions out;
    for (const CashAccount &a : m->accounts().value_or(QList<CashAccount>())) {
        const QString kind = I18n::t(a.kind == u"personal" ? QStringLiteral("פרטי") : QStringLiteral("עסקי"));
        const QString cur = a.currency == u"ILS" ? QStringLiteral(" (₪)") : QStringLiteral(" (") + a.currency + u')';
        out.append({a.id, name(a) + QStringLiteral(" (") + kind + QStringLiteral("), ") + I18n::t(QStringLiteral("חשבון"))
                              + u' ' + cashAcctNo(a) + cur});
    }
    return out;
}

// Applies change to one list of a copy of the filters and passes the whole copy to setFilters, so
// one edit makes one filter change. change runs before this returns, which is why callers may
// capture locals by reference in it.
void MBank::editList(const QString &key, std::function<QStringList(QStringList)> change)
{
    BankFilters next = f;
    QStringList *target = key == u"src"      ? &next.src
                          : key == u"status" ? &next.status
                          : key == u"cls"    ? &next.cls
                                             : &next.type;
    *target = change(*target);
    setFilters(next);
}

QWidget *MBank::filterButton(const QString &key) const
{
    // Null for an unknown key, before the first redrawBar, and for "cls" while that filter is left
    // out of the bar.
    return filterBtns.value(key);
}

void MBank::redrawBar()
{
    if (!filtersRow)
        return;
    auto *row = static_cast<QHBoxLayout *>(filtersRow->layout());
    Kit::clearLayout(row);
    // Emptied together with the row, so that filterButton and openRange don't hand out a button of
    // the previous bar.
    filterBtns.clear();
    // "3m" is the resting period that resetPeriod returns to, so only another choice counts as
    // narrowing.
    auto *period = new BankFilterBtn(QStringLiteral("תקופה"), cashDateValue(f), f.date != u"3m");
    connect(period, &QAbstractButton::clicked, this, [this] { openRange(); });
    row->addWidget(period);
    filterBtns.insert(QStringLiteral("date"), period);
    msel(row, QStringLiteral("src"), QStringLiteral("מקור"), accountOptions());
    msel(row, QStringLiteral("status"), QStringLiteral("סטטוס"), CASH_STATUS());
    // Without a personal side there is nothing to tell apart by class, so the filter is left out.
    if (!m->allBusiness())
        msel(row, QStringLiteral("cls"), QStringLiteral("סיווג"), CASH_CLASS());
    msel(row, QStringLiteral("type"), QStringLiteral("סוג"), CASH_TYPE());

    if (csvBtn) {
        csvBtn->setBusy(m->exporting());
        const bool none = m->total() < 1;
        csvBtn->setEnabled(!none);
        // The effect on the button doubles as the record of whether it is dimmed, so repeated
        // redraws with the same state add nothing. With a total of 0 the button is disabled at
        // 0.45 opacity; once the total reaches 1, the effect is taken off, and Qt deletes it.
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(csvBtn->graphicsEffect());
        if (none && !fade) {
            fade = new QGraphicsOpacityEffect(csvBtn);
            fade->setOpacity(barStyle().disabledOpacity);
            csvBtn->setGraphicsEffect(fade);
        } else if (!none && fade) {
            csvBtn->setGraphicsEffect(nullptr);
        }
    }
}

void MBank::msel(QBoxLayout *row, const QString &key, const QString &title, const BankOptions &options)
{
    // narrows decides the button's strong value and stronger fill; it comes from the picked keys
    // weighed against the options on offer.
    const auto [value, narrows] = cashMselValue(list(key), options);
    auto *btn = new BankFilterBtn(title, value, narrows);
    connect(btn, &QAbstractButton::clicked, this, [this, key, btn] {
        QMenu *menu = mselMenu(key);
        // Set here and not in mselMenu, so a menu asked for directly stays with its caller, under
        // the page as parent. popup() returns at once, so the menu can't be deleted after it on
        // this path.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const bool rtl = Kit::rtlLang();
        menu->popup(btn->mapToGlobal(rtl ? btn->rect().bottomRight() : btn->rect().bottomLeft()));
    });
    row->addWidget(btn);
    filterBtns.insert(key, btn);
}

QMenu *MBank::mselMenu(const QString &key)
{
    const BankOptions options = key == u"src"      ? accountOptions()
                                : key == u"status" ? CASH_STATUS()
                                : key == u"cls"    ? CASH_CLASS()
                                                   : CASH_TYPE();
    auto *menu = new QMenu(this);
    menu->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
    if (options.isEmpty())
        menu->addAction(I18n::t(QStringLiteral("אין עדיין חשבונות")))->setEnabled(false);
    // Serves the ticks only. The handlers below work on the list as it is when an entry is
    // triggered.
    const QStringList picked = list(key);
    for (const BankOption &o : options) {
        QAction *a = menu->addAction(I18n::t(o.label));
        a->setCheckable(true);
        a->setChecked(picked.contains(o.key));
        // Lets a caller find an entry by its key, whatever the language of its label.
        a->setData(o.key);
        const QString optKey = o.key;
        // options is captured by value because the handler outlives this call. on is the state
        // after the click.
        connect(a, &QAction::triggered, this, [this, key, optKey, options](bool on) {
            // current is the list being edited, not the page's member of the same name. Keys that
            // match no option are dropped on the way, such as a saved account that is gone: with
            // options A, B, C and a saved list A, X, ticking C gives A, C, and unticking A then
            // gives C.
            editList(key, [&](QStringList current) {
                QStringList kept;
                for (const QString &v : current) {
                    const bool isOption = std::any_of(options.begin(), options.end(),
                                                      [&v](const BankOption &c) { return c.key == v; });
                    if (isOption)
                        kept.append(v);
                }
                if (on) {
                    if (!kept.contains(optKey))
                        kept.append(optKey);
                } else {
                    kept.removeAll(optKey);
                }
                return kept;
            });
        });
    }
    menu->addSeparator();
    connect(menu->addAction(I18n::t(QStringLiteral("איפוס"))), &QAction::triggered, this,
            [this, key] { editList(key, [](QStringList) { return QStringList(); }); });
    connect(menu->addAction(I18n::t(QStringLiteral("סימון הכול"))), &QAction::triggered, this, [this, key, options] {
        // Replaces the list with the keys in the options' order, dropping saved keys that are no
        // longer offered.
        editList(key, [&options](QStringList) {
            QStringList all;
            for (const BankOption &o : options)
                all.append(o.key);
            return all;
        });
    });
    return menu;
}

QWidget *MBank::openRange()
{
    // Has to come before popover is set below: closing the old one runs its callback at once, and
    // that clears popover.
    closeRange();
    // Looked up at each opening because redrawBar replaces the buttons. Without a bar there is
    // nothing to hang the popover on, and the result is null.
    QWidget *anchor = filterBtns.value(QStringLiteral("date"));
    if (!anchor)
        return nullptr;
    const BankBarStyle &st = barStyle();
    const QPointer<MBank> self(this);
    // The guarded pointer covers a popover that closes when the page is already gone.
    auto *pop = new BankPopover(this, [self] {
        if (self)
            self->popover = nullptr;
    });
    popover = pop;
    const bool rtl = Kit::rtlLang();
    pop->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *col = new QVBoxLayout(pop);
    const int pad = int(st.popPad);
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(st.popRowGap);
    QWidget *chosen = nullptr;
    for (const BankOption &o : CASH_DATES()) {
        auto *r = new BankPeriodRow(o.label, f.date == o.key);
        // The key as object name lets a row be found whatever its label's language.
        r->setObjectName(o.key);
        if (r->chosen())
            chosen = r;
        const QString key = o.key;
        connect(r, &QAbstractButton::clicked, this, [this, key] { pickPeriod(key); });
        col->addWidget(r);
    }
    // The date fields exist only while the period is "custom", which is why pickPeriod opens the
    // popover anew after that choice.
    if (f.date == u"custom") {
        auto *dates = new QHBoxLayout;
        dates->setSpacing(st.datesGap);
        dates->setContentsMargins(st.datesPad);
        auto *fromField = new MDateField(QStringLiteral("מתאריך"), st.fieldFill);
        fromField->setObjectName(QStringLiteral("from"));
        // Filled before setSet, while no setter is in place, so showing the saved date can't lead
        // to setCustom and another rebuild.
        fromField->setDate(LocalDate::parseOrNull(f.from));
        fromField->setSet([this](LocalDate d) { setCustom(QStringLiteral("from"), d); });
        auto *toField = new MDateField(QStringLiteral("עד תאריך"), st.fieldFill);
        toField->setObjectName(QStringLiteral("to"));
        toField->setDate(LocalDate::parseOrNull(f.to));
        toField->setSet([this](LocalDate d) { setCustom(QStringLiteral("to"), d); });
        dates->addWidget(fromField);
        dates->addWidget(toField);
        col->addLayout(dates);
    }
    col->addSpacing(st.resetAbove);
    col->addWidget(new MRowLine);
    auto *resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(st.resetPad);
    resetRow->addWidget(new MLinkWord(QStringLiteral("איפוס"), st.resetLink, Type::REGULAR, st.link, [this] { resetPeriod(); }));
    resetRow->addStretch();
    col->addLayout(resetRow);
    // The width is fixed first, so that adjustSize only has the height to find.
    pop->setFixedWidth(int(st.popWidth));
    pop->adjustSize();
    // Lines the popover up with the button's leading edge. Right to left, a button 120 wide has
    // its right edge at 119, so the popover starts at 119 - 300 = -181 from the button's left and
    // ends about level with it.
    const QPoint at = anchor->mapToGlobal(rtl ? anchor->rect().bottomRight() - QPoint(int(st.popWidth), 0)
                                              : anchor->rect().bottomLeft());
    pop->move(at + QPoint(0, 4));
    pop->show();
    // The keys work in the popover from its chosen period on, as a menu's do.
    if (chosen)
        chosen->setFocus(Qt::PopupFocusReason);
    return pop;
}

void MBank::closeRange()
{
    if (popover) {
        QWidget *p = popover;
        // Cleared before close(), so code that runs during the closing already finds no open
        // popover.
        popover = nullptr;
        p->close();
    }
}

void MBank::pickPeriod(const QString &key)
{
    // Taken from the old filters, before date changes: a first switch to "custom" then starts from
    // the days of the period shown until now.
    const auto [first, last] = cashRange(f, israelToday());
    BankFilters next = f;
    next.date = key;
    if (key == u"custom") {
        // Fills the dates only when both are empty. If one is set, both stay as they are, so
        // returning to "custom" brings back the earlier range.
        if (next.from.isEmpty() && next.to.isEmpty()) {
            next.from = first;
            next.to = last;
        }
        // Comes before openRange, which adds the date fields only if f already says "custom".
        setFilters(next);
        openRange(); // stays open, now with the two dates
        return;
    }
    closeRange();
    setFilters(next);
}

void MBank::resetPeriod()
{
    BankFilters next = f;
    next.date = QStringLiteral("3m");
    // This sets it apart from picking "3m" in the list, which keeps the custom dates. After a
    // reset, "custom" starts again from the period's own days.
    next.from.clear();
    next.to.clear();
    closeRange();
    setFilters(next);
}

void MBank::setCustom(const QString &which, const LocalDate &day)
{
    // A key other than "from" sets the end date. The day is stored as text, which openRange parses
    // back for the field.
    BankFilters next = f;
    (which == u"from" ? next.from : next.to) = day.toString();
    setFilters(next);
    // Rebuilds an open popover with the new date, but doesn't open one for a date set from
    // elsewhere.
    if (popover)
        openRange();
}

void MBank::exportCsv()
{
    // The method is public, so it checks for itself what the button's state already prevents: a
    // second export during one, and an export of an empty list.
    if (m->exporting() || m->total() < 1)
        return;
    // Built from the filters as they stand and from today's date in Israel, not from the request
    // that filled the table.
    const CashFilter filter = cashCoreFilter(f, m->accounts().value_or(QList<CashAccount>()), israelToday());
    m->exportCsv(filter, FilePanels::saver(this));
}
