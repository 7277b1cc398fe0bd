// The lease pane's rent block: the figures, the year box, the month's action,
// the notices and the months table.

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/rentals/LeaseActions.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MChargeRows.h"
#include "Desktop/Rentals/LeaseStyle.h"
#include "Desktop/Rentals/MLeaseFig.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Desktop/Rentals/MRentYearBox.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Shared/Icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives inner its own outer margins by wrapping it in a bare widget, so each block can have its
// own spacing while the column that holds the blocks keeps zero margins and zero spacing. The
// layout makes inner a child of the wrapper, and the wrapper has no parent until the caller adds
// it to a layout.
QWidget *padded(QWidget *inner, const QMargins &m)
{
    auto *w = new QWidget;
    auto *b = new QVBoxLayout(w);
    b->setContentsMargins(m);
    b->addWidget(inner);
    return w;
}

// A figure: the amount (its sign and agorot drawn small, heard whole), the title under it.
QWidget *fig(const QString &title, const Decimal &amount)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.figLineGap);
    // The leading alignment keeps the figure at its own width, over the start of its title in
    // either reading direction, instead of stretching it across the column.
    col->addWidget(new MLeaseFig(amount, {st.figBig, st.figSmall, st.figLineH}, Type::REGULAR, W::c().ink), 0,
                   Qt::AlignLeading);
    col->addWidget(Kit::text(title, st.figTitle, W::c().sub));
    return w;
}

// A plain text button in the accent colour (a document link, the add-charge link).
class LinkButton : public MHandButton
{
public:
    // Callers hand over finished text, either already put through I18n::t or built by
    // leaseDocLabel, so the label takes it verbatim. The button carries the same text as its
    // accessible name because the visible words belong to a child widget. A caller whose text is
    // too short to stand alone can set another name afterwards, as the mark link in monthRow does.
    LinkButton(const QString &text, const Type::Face &face)
    {
        auto *b = new QHBoxLayout(this);
        b->setContentsMargins(0, 0, 0, 0);
        label = Kit::text(text, face, W::c().accent, {.verbatim = true});
        b->addWidget(label);
        setAccessibleName(text);
    }
    // The label's own hint fits exactly because the layout around it has zero margins. Giving the
    // layout margins would mean adding them here too.
    QSize sizeHint() const override { return label->sizeHint(); }

protected:
    // Paints nothing: the label is a child widget and draws itself, so the link has no fill or
    // frame.
    void paintEvent(QPaintEvent *) override {}

private:
    // Owned by the button as its child. The pointer is kept so that sizeHint can ask it.
    MText *label;
};

} // namespace

// Puts the block together from top to bottom out of x. Nothing in it is updated in place, so a
// changed lease needs a new call. Spacing is zero because each part brings its own margins, and a
// part that is left out therefore leaves no gap.
QWidget *MRentalPane::rent(const Rental &x)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("rentBlock"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Worked out once, from the lease and the rights the model holds, and passed down, so that the
    // year box, the buttons, the notices and the months table all go by the same set of offers.
    const LeaseOffers o = lpOffers(x, m->rights());
    col->addWidget(figures(x));
    if (!x.year.isEmpty()) {
        std::function<void(const QString &)> onMark;
        // onMark stays an empty function when marking is not offered. The months table gets the
        // same flag, so the year box and the rows agree on whether months can be marked.
        if (o.markMonth)
            onMark = [this](const QString &p) {
                // A sheet is opened by handing m->sheet a change to the LeasePaneModel. This one
                // sets marking to the pressed period, the same field that the mark link in a
                // month's row sets.
                m->sheet([p](LeasePaneModel &mm) { mm.marking = p; });
            };
        auto *year = new MRentYearBox(x, onMark, [this](const QString &p) {
            // The row is looked up at the press, not now: monthRows gets this lease's rows only
            // when months() runs further down. A period without a row gives null, and then nothing
            // scrolls, as when no scroller is set.
            if (QWidget *row = monthRows.value(p); row && scroller)
                scroller(row);
        });
        col->addWidget(padded(year, QMargins(st.padH, 0, st.padH, st.yearBottom)));
    }
    col->addWidget(actionLine(x, o));
    col->addWidget(notices(x, o));
    col->addWidget(months(x, o));
    return w;
}

// Three columns side by side. The first two are amounts and go through fig; the third is built by
// hand because it holds a date that may be missing, not a Decimal.
QWidget *MRentalPane::figures(const Rental &x)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("rentFigs"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(st.padH, st.figTop, st.padH, st.figBottom);
    row->setSpacing(st.figGap);
    row->addWidget(fig(QStringLiteral("שכר דירה בחודש"), x.monthAmount));
    row->addWidget(fig(QStringLiteral("יתרה פתוחה"), x.open));
    auto *next = new QWidget;
    auto *col = new QVBoxLayout(next);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.figLineGap);
    // A lease with no next due date shows a dash, so the column keeps its place and its title.
    const std::optional<QString> due = rtNextDue(x);
    auto *date = Kit::text(due ? leaseDate(*due) : QStringLiteral("—"), {st.figBig, Type::REGULAR}, W::c().ink,
                           {.verbatim = true});
    date->setObjectName(QStringLiteral("nextDue"));
    // The date gets the same line height that fig gives the amounts, so that the three titles
    // under the figures stay level.
    date->setFixedHeight(st.figLineH);
    col->addWidget(date);
    col->addWidget(Kit::text(QStringLiteral("התשלום הבא"), st.figTitle, W::c().sub));
    row->addWidget(next);
    row->addStretch(1);
    return w;
}

// Lays out the month's action, the reminder and a building button, then the lease's description at
// the far edge. The action and the reminder each need two things: the lease has one, and the
// offers allow it. If either is missing the button is left out and the next one moves up to the
// start.
QWidget *MRentalPane::actionLine(const Rental &x, const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("actLine"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(st.padH, 0, st.padH, st.actBottom);
    row->setSpacing(st.actGap);
    if (const std::optional<MonthAction> act = monthAction(x); act && o.monthAction) {
        auto *b = new MBtn(act->title, MBtnKind::blue);
        b->setSmall(true);
        b->setObjectName(QStringLiteral("monthAct"));
        // Copies, not references: the button is pressed long after this call has returned, when
        // act is gone and x may be too.
        const MonthAction a = *act;
        const QString clientId = x.clientId;
        if (a.kind == MonthAction::Kind::deposit) {
            // One press deposits once: presses while the deposit runs are ignored.
            b->setBusy(m->depositing(a.id));
            b->setAction([this, a] { m->deposit(a.id); });
        } else if (a.kind == MonthAction::Kind::receipt) {
            // One press makes one receipt: presses while it is made are ignored.
            b->setBusy(m->receipting());
            b->setAction([this, a] { m->receiptFor(a.id); });
        } else if (a.kind == MonthAction::Kind::openDoc) {
            // What a.id refers to depends on the kind: it goes to deposit, to receiptFor or, here,
            // to the document screen. It must not be read without checking the kind first.
            b->setAction([this, a] { router.go(MScreen::doc(a.id)); });
        } else {
            // Every kind not named above lands here and uses the client's id instead of a.id. A
            // kind added to MonthAction later would open this screen too until it gets its own
            // branch.
            b->setAction([this, clientId] { router.go(MScreen::wtype(clientId)); });
        }
        row->addWidget(b);
    }
    if (const std::optional<Reminder> rem = leaseReminder(x); rem && o.reminder) {
        auto *b = new MBtn(QStringLiteral("תזכורת"), MBtnKind::grey);
        b->setSmall(true);
        b->setObjectName(QStringLiteral("remind"));
        const Reminder what = *rem;
        b->setAction([this, what] {
            // A reminder that has a document leads to it. One without has only its text, which
            // goes to the clipboard for the user to paste; nothing is sent from here.
            if (!what.docId.isEmpty()) {
                router.go(MScreen::doc(what.docId));
                return;
            }
            QClipboard *board = QGuiApplication::clipboard();
            board->clear();
            board->setText(what.text);
            app.toast(QStringLiteral("נוסח התזכורת הועתק. מדביקים בוואטסאפ או במייל לשוכר."));
        });
        row->addWidget(b);
    }
    // The two building buttons exclude each other, and the existing building wins: with both
    // offers set, only the link to the building is drawn.
    if (o.building) {
        const QString bid = x.buildingId;
        auto *b = new MBtn(x.buildingName, MBtnKind::grey, [this, bid] { router.go(MScreen::rentalBuilding(bid)); });
        b->setSmall(true);
        b->setIcon(Icons::Building());
        b->setObjectName(QStringLiteral("building"));
        row->addWidget(b);
    } else if (o.makeBuilding) {
        auto *b = new MBtn(QStringLiteral("הגדרה כבניין"), MBtnKind::grey,
                           [this] { m->sheet([](LeasePaneModel &mm) { mm.making = true; }); });
        b->setSmall(true);
        b->setIcon(Icons::Building());
        b->setObjectName(QStringLiteral("makeBuilding"));
        row->addWidget(b);
    }
    row->addStretch(1);
    // The fixed gap comes on top of the stretch. When the buttons fill the row the stretch shrinks
    // to nothing, and this gap still keeps the text off the last button.
    row->addSpacing(st.whatGap);
    row->addWidget(Kit::text(x.whatEvery(), st.what, W::c().sub, {.verbatim = true}));
    return w;
}

// Stacks up to three independent parts: the ended notice, the past-end notice with its buttons,
// and the add-charge link. A widget comes back even when none applies, so rent() can add it
// without a check. Each part carries its own bottom margin, so one that is absent leaves no gap.
QWidget *MRentalPane::notices(const Rental &x, const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!x.active) {
        auto *pill = new MFillBox(W::c().rentAmberFill, Kit::CAPSULE);
        pill->setObjectName(QStringLiteral("endedNotice"));
        auto *in = new QHBoxLayout(pill);
        in->setContentsMargins(st.noticePadH, st.noticePadV, st.noticePadH, st.noticePadV);
        in->addWidget(Kit::text(leaseEndedText(x), st.notice, W::c().rentAmberInk, {.verbatim = true}));
        auto *wrap = new QWidget;
        auto *b = new QHBoxLayout(wrap);
        b->setContentsMargins(st.padH, 0, st.padH, st.noticeBottom);
        b->addWidget(pill);
        // The stretch keeps the pill as wide as its text. The past-end box below does the
        // opposite: it takes the full width and lets its longer text wrap.
        b->addStretch(1);
        col->addWidget(wrap);
    }
    // Tested apart from active, so neither flag is taken to rule out the other; a lease with both
    // conditions shows both notices.
    if (x.pastEnd) {
        auto *wrap = new QWidget;
        wrap->setObjectName(QStringLiteral("pastEnd"));
        auto *b = new QVBoxLayout(wrap);
        b->setContentsMargins(st.padH, 0, st.padH, st.noticeBottom);
        b->setSpacing(st.pastGap);
        auto *boxFill = new MFillBox(W::c().rentAmberFill, st.pastRadius);
        auto *in = new QHBoxLayout(boxFill);
        in->setContentsMargins(st.noticePadH, st.pastPadV, st.noticePadH, st.pastPadV);
        in->addWidget(Kit::text(leasePastEndText(x), st.notice, W::c().rentAmberInk, {.verbatim = true, .lines = 0}), 1);
        b->addWidget(boxFill);
        // The notice depends on the lease alone and the buttons on the offer, so a user who may
        // not act still reads that the end date has passed.
        if (o.pastEnd) {
            auto *btns = new QHBoxLayout;
            btns->setSpacing(st.pastButtonGap);
            // Neither button changes the lease itself: each sets one flag in the model, renewing
            // or ending, and the sheet takes over from there.
            auto *renew = new MBtn(QStringLiteral("חידוש החוזה"), MBtnKind::blue,
                                   [this] { m->sheet([](LeasePaneModel &mm) { mm.renewing = true; }); });
            renew->setSmall(true);
            renew->setObjectName(QStringLiteral("renew"));
            auto *end = new MBtn(QStringLiteral("סיום השכירות"), MBtnKind::grey,
                                 [this] { m->sheet([](LeasePaneModel &mm) { mm.ending = true; }); });
            end->setSmall(true);
            end->setObjectName(QStringLiteral("endPast"));
            btns->addWidget(renew);
            btns->addWidget(end);
            btns->addStretch(1);
            b->addLayout(btns);
        }
        col->addWidget(wrap);
    }
    if (o.addCharge) {
        // The plus sign is joined on after the translation, so the key looked up is the bare
        // phrase.
        auto *link = new LinkButton(u"+ " + I18n::t(QStringLiteral("חיוב נוסף")), st.addCharge);
        link->setObjectName(QStringLiteral("addCharge"));
        link->setAction([this] { m->sheet([](LeasePaneModel &mm) { mm.charging = true; }); });
        auto *wrap = new QWidget;
        auto *b = new QHBoxLayout(wrap);
        b->setContentsMargins(st.padH, 0, st.padH, st.noticeBottom);
        b->addWidget(link);
        // Without the stretch the link would be laid out across the whole row, and a press on the
        // empty space beside its words would count.
        b->addStretch(1);
        col->addWidget(wrap);
    }
    return w;
}

// Draws a hairline, then either a header with one row for each month or, with no months yet, a
// single line naming the first one. The counted-from line at the foot depends only on countFrom,
// so it can appear under either.
QWidget *MRentalPane::months(const Rental &x, const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("monthsTable"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *rule = new MFillBox(W::c().hairline, 0);
    rule->setFixedHeight(KitSizes::hairline);
    col->addWidget(rule);
    if (x.months.isEmpty()) {
        // countFrom wins over startsOn when it is set. A lease that starts on 1 January but is
        // counted from 1 March names March here.
        auto *first = Kit::text(
            I18n::t(QStringLiteral("החודש הראשון: {0}"), {leaseDate(x.countFrom.isEmpty() ? x.startsOn : x.countFrom)}),
            st.firstLine, W::c().muted, {.verbatim = true});
        first->setObjectName(QStringLiteral("firstMonth"));
        col->addWidget(padded(first, QMargins(st.padH, st.firstPadV, st.padH, st.firstPadV)));
    } else {
        auto *head = new QWidget;
        head->setFixedHeight(st.headH);
        auto *h = new QHBoxLayout(head);
        h->setContentsMargins(st.padH, 0, st.padH, 0);
        h->setSpacing(st.colGap);
        // A width above zero fixes the column; zero marks the one that takes the remaining room,
        // the documents. monthRow repeats the same order, widths, side padding and column gap, so
        // a change to one has to be made in both or the headings no longer stand over their cells.
        const auto th = [&](const QString &t, int width) {
            auto *c = Kit::text(t, st.head, W::c().muted);
            if (width > 0)
                c->setFixedWidth(width);
            h->addWidget(c, width > 0 ? 0 : 1);
        };
        th(QStringLiteral("חודש"), st.colMonth);
        th(QStringLiteral("שכר דירה"), st.colRent);
        th(QStringLiteral("מסמך"), 0);
        th(QStringLiteral("מצב"), st.colStatus);
        if (o.markMonth)
            th(QString(), st.colMark); // over the rows' mark links
        col->addWidget(head);
        // The first row gets no rule above it, so three months are parted by two rules. The
        // markMonth offer goes along as canMark, so the header and the rows gain the last column
        // together.
        for (qsizetype i = 0; i < x.months.size(); ++i)
            col->addWidget(monthRow(x, x.months.at(i), i == 0, o.markMonth));
    }
    if (!x.countFrom.isEmpty()) {
        auto *counted = Kit::text(I18n::t(QStringLiteral("נספר מ-{0}"), {leaseDate(x.countFrom)}), st.counted,
                                  W::c().muted, {.verbatim = true});
        counted->setObjectName(QStringLiteral("countedFrom"));
        auto *wrap = new QWidget;
        auto *b = new QHBoxLayout(wrap);
        b->setContentsMargins(0, st.countedPadV, 0, st.countedPadV);
        b->addStretch(1);
        b->addWidget(counted);
        b->addStretch(1);
        col->addWidget(wrap);
    }
    return w;
}

// Builds one month: a rule above unless it is the first, the line of cells, and the month's
// charges below. The line, not the outer widget, is what gets the object name and is remembered
// for scrolling.
QWidget *MRentalPane::monthRow(const Rental &x, const RentalMonth &mo, bool first, bool canMark)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!first)
        col->addWidget(padded(new MRowLine, QMargins(st.rulePad, 0, st.rulePad, 0)));
    auto *line = new QWidget;
    line->setObjectName(u"month:" + mo.period);
    line->setMinimumHeight(st.rowMinH);
    // The first row built for a period is the one kept. A second row with the same period is still
    // drawn, but the year box scrolls to the first.
    if (!monthRows.contains(mo.period))
        monthRows.insert(mo.period, line);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(st.padH, 0, st.padH, 0);
    row->setSpacing(st.colGap);
    auto *name = Kit::text(leaseMonthName(x, mo), st.monthName, W::c().ink, {.verbatim = true});
    name->setFixedWidth(st.colMonth);
    row->addWidget(name);
    auto *amount = new MAmount(rtMoney(mo.amount), st.rentAmount, Type::REGULAR, W::c().ink);
    // The fixed width belongs to this cell and not to the amount, which keeps its natural size at
    // the leading edge while the column stays aligned with its heading.
    auto *amountCell = new QWidget;
    amountCell->setFixedWidth(st.colRent);
    auto *ab = new QHBoxLayout(amountCell);
    ab->setContentsMargins(0, 0, 0, 0);
    ab->addWidget(amount);
    ab->addStretch(1);
    row->addWidget(amountCell);
    auto *docs = new QHBoxLayout;
    docs->setSpacing(st.docGap);
    if (const QString note = leaseMonthNote(mo); !note.isEmpty())
        docs->addWidget(Kit::text(note, st.docLink, W::c().muted));
    for (const RentalDoc &d : leaseMonthDocs(mo)) {
        auto *link = new LinkButton(leaseDocLabel(d), st.docLink);
        link->setObjectName(u"doc:" + d.id);
        // Tab reaches the month's documents alone of its row: each tells a reader the
        // month, its rent and its state, which its row shows beside it.
        Kit::followLang(link, [link, x, mo] {
            // x and mo are captured by copy, since the description has to be put together again
            // for a new language after this call has returned.
            link->setAccessibleDescription(leaseMonthName(x, mo) + QStringLiteral(" · ") + rtMoney(mo.amount)
                                           + QStringLiteral(" · ") + rentChip(mo).text);
        });
        const QString id = d.id;
        link->setAction([this, id] { router.go(MScreen::doc(id)); });
        docs->addWidget(link);
    }
    docs->addStretch(1);
    row->addLayout(docs, 1);
    auto *status = new QWidget;
    status->setFixedWidth(st.colStatus);
    auto *sb = new QVBoxLayout(status);
    sb->setContentsMargins(0, 0, 0, 0);
    sb->setSpacing(st.statusGap);
    auto *chip = new MRentChip;
    chip->setMonth(mo);
    sb->addWidget(chip, 0, Qt::AlignLeading);
    // Only a part payment gets this line. Of 1000 due, 400 received shows it; 0, the full 1000 and
    // an overpayment of 1200 do not.
    if (mo.paid.signum() > 0 && mo.paid < mo.amount)
        sb->addWidget(Kit::text(I18n::t(QStringLiteral("התקבלו {0}"), {rtMoney(mo.paid)}), st.received, W::c().muted,
                                {.verbatim = true}));
    row->addWidget(status);
    if (canMark) {
        // Marked paid or not paid by hand, without a document, from its own row.
        auto *cell = new QWidget;
        // The cell is added even when the month has no mark key, so that the status column stays
        // in line with the rows that do have a link.
        cell->setFixedWidth(st.colMark);
        auto *mb = new QHBoxLayout(cell);
        mb->setContentsMargins(0, 0, 0, 0);
        if (const std::optional<QString> markKey = leaseMarkKey(x, mo)) {
            auto *mark = new LinkButton(I18n::t(QStringLiteral("סימון")), st.docLink);
            mark->setObjectName(u"mark:" + mo.period);
            // The sheet opens on the key leaseMarkKey returned, not on mo.period, which here only
            // names the widget.
            const QString key = *markKey;
            // The visible word is the same in every row, so the spoken name and the tooltip add
            // what is being marked. This replaces the accessible name that LinkButton's
            // constructor set.
            const QString spoken = I18n::t(QStringLiteral("סימון {0}"), {markView(x, key).title});
            mark->setAccessibleName(spoken);
            mark->setToolTip(spoken);
            mark->setAction([this, key] { m->sheet([key](LeasePaneModel &mm) { mm.marking = key; }); });
            mb->addWidget(mark);
        }
        mb->addStretch(1);
        row->addWidget(cell);
    }
    col->addWidget(line);
    // The callback holds the pane through a QPointer, so a charge pressed after the pane is
    // destroyed does nothing instead of reaching through a dangling this.
    const QPointer<MRentalPane> self(this);
    auto *charges = new MChargeRows(x, mo.charges, leaseMonthName(x, mo), [self](const RentalCharge &g) {
        if (self)
            self->m->sheet([g](LeasePaneModel &mm) { mm.chargeOpen = g; });
    });
    // The charge rows are added even when the month has none; the margin below then drops to zero,
    // so such a month gets no extra space.
    col->addWidget(padded(charges, QMargins(0, 0, 0, mo.charges.isEmpty() ? 0 : st.chargesBelow)));
    return w;
}
