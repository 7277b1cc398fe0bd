/*
 * Shows a lease's cheques by building all its widgets anew from the lease record. The receipt bar
 * and the sheets pass a changed lease to onRental and leave the pane's own copy alone; the pane
 * shows the new one when setRental() is called, which runs build() again. The sheets lie over the
 * window and outside the rebuilt body, so a rebuild doesn't close them. The writer given to
 * writeAs() is kept, because bars and sheets made later need it as well.
 */
#include "Desktop/Rentals/MChecksPane.h"
#include "Core/ui/AppModel.h"

#include "Core/ui/rentals/ChecksLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPlainButton.h"
#include "Desktop/Rentals/MCheckSheet.h"
#include "Desktop/Rentals/MChecksAddSheet.h"
#include "Desktop/Rentals/MChecksReceiptBar.h"
#include "Desktop/Rentals/MToneChip.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *paneFigure(const QString &label, int count, const Color &color)
{
    const ChecksStyle &st = checksStyle();
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.figGap);
    box->addWidget(Kit::text(label, st.figLabel, W::c().muted));
    box->addWidget(Kit::text(QString::number(count), st.figCount, color, {.verbatim = true}));
    return w;
}

} // namespace

MChecksPane::MChecksPane(AppModel &app, MRouter &router, const Rental &x, bool canEdit,
                         std::function<void(const Rental &)> onRental, QWidget *parent)
    : QWidget(parent), app(app), router(router), lease(x), canEdit(canEdit), onRental(std::move(onRental))
{
    setObjectName(QStringLiteral("checksPane"));
    // This layout lasts as long as the pane; build() replaces the one body widget inside it.
    stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    build();
}

// The sheets are laid over the window, so they would not go with the pane as its children do, and
// their callbacks hold `this`. They are deleted at once for that reason; a pointer that is already
// null does no harm.
MChecksPane::~MChecksPane()
{
    delete open.data();
    delete adding.data();
}

MCheckSheet *MChecksPane::checkSheet() const
{
    return open;
}

MChecksAddSheet *MChecksPane::addSheet() const
{
    return adding;
}

// Replaces the lease and rebuilds the list. A cheque sheet that is open is not told of the new
// lease.
void MChecksPane::setRental(const Rental &x)
{
    lease = x;
    build();
    // The lease read again after an add whose answer was lost holds its cheques:
    // the add was made, and its sheet is done.
    if (adding && adding->model().madeIn(x)) {
        // The receipt id is read before closeAdd(), which clears the pointer to the sheet whose
        // model knows it.
        const QString receipt = adding->model().receiptIn(x);
        closeAdd();
        app.toast(ChecksAddModel::endedToast(receipt));
        // The receipt the add made opens for review, as the add's answer opens it.
        if (!receipt.isEmpty())
            router.go(MScreen::doc(receipt));
    }
}

// Remembers the owner for the bar and sheets still to be made, and passes it to those that exist
// now. The bar is null while the lease has no cheques.
void MChecksPane::writeAs(const void *owner)
{
    writer = owner;
    if (bar)
        bar->model().writeAs(owner);
    if (open)
        open->writeAs(owner);
    if (adding)
        adding->model().writeAs(owner);
}

// Asked for at each opening and not stored, because a pane that has no parent yet is its own
// window.
QWidget *MChecksPane::layer() const
{
    return window();
}

void MChecksPane::build()
{
    // The rebuild can start from a control inside the old body, such as the "more" button, so
    // deleting it at once would destroy the caller in the middle of its action. Hiding it keeps
    // the old and new lists from showing together until then.
    if (body) {
        body->hide();
        body->deleteLater();
    }
    // These all describe or point into the old body. Not every build makes each widget again (a
    // lease without cheques has no bank line and no bar), so a pointer that wasn't reset would be
    // left dangling.
    figs.clear();
    rowButtons.clear();
    titles.clear();
    bank = nullptr;
    more = nullptr;
    add = nullptr;
    bar = nullptr;
    const ChecksStyle &st = checksStyle();
    body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(st.paneGap);
    stack->addWidget(body);

    if (lease.checks.isEmpty()) {
        auto *card = new MCard(st.cardPad);
        card->setObjectName(QStringLiteral("checksEmpty"));
        card->addWidget(Kit::text(QStringLiteral("עוד אין צ׳קים בשכירות הזאת. מוסיפים את כולם בבת אחת, ו-Pelvo מזכיר ביום של כל צ׳ק."),
                                  st.empty, W::c().muted, {.lines = 0}));
        column->addWidget(card);
    } else {
        const CheckRows r = checkRows(lease.checks, all);
        figs = {r.total, r.deposited, r.waiting};
        auto *summary = new MCard(st.cardPad);
        auto *figRow = new QWidget;
        auto *figBox = new QHBoxLayout(figRow);
        figBox->setContentsMargins(0, 0, 0, 0);
        figBox->addWidget(paneFigure(QStringLiteral("צ׳קים"), r.total, W::c().ink), 1, Qt::AlignTop);
        figBox->addWidget(paneFigure(QStringLiteral("הופקדו"), r.deposited, W::c().green), 1, Qt::AlignTop);
        figBox->addWidget(paneFigure(QStringLiteral("ממתינים"), r.waiting, W::c().ink), 1, Qt::AlignTop);
        summary->addWidget(figRow);
        summary->contentLayout()->addSpacing(st.bankTop);
        bank = Kit::text(checksBankLine(lease), st.bankLine, W::c().muted, {.verbatim = true});
        summary->addWidget(bank);
        column->addWidget(summary);

        bar = new MChecksReceiptBar(app, router, lease, canEdit, onRental);
        // Each build makes a new bar, which has to be told the writer again.
        bar->model().writeAs(writer);
        column->addWidget(bar);

        auto *list = new MCard(st.listPad);
        list->setObjectName(QStringLiteral("checksList"));
        for (int i = 0; i < r.rows.size(); ++i) {
            const RentalCheck &k = r.rows.at(i);
            // Lines go between rows and not around them: three rows get two lines.
            if (i > 0)
                list->addWidget(new MRowLine);
            auto *row = new MPlainButton;
            row->setObjectName(u"check-" + k.id);
            row->setMinimumHeight(st.rowMinH);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(st.rowPadH, 0, st.rowPadH, 0);
            line->setSpacing(st.rowGap);
            auto *words = new QVBoxLayout;
            words->setSpacing(st.lineGap);
            const QString title = checkRowTitle(k, i == r.next);
            words->addWidget(ChecksKit::passThrough(Kit::text(title, st.rowTitle, W::c().ink, {.verbatim = true})));
            words->addWidget(ChecksKit::passThrough(Kit::text(checkRowSub(k), st.rowSub, W::c().muted, {.verbatim = true})));
            line->addLayout(words, 1);
            line->addWidget(ChecksKit::cell(new MAmount(mtMoney(k.amount), st.rowAmount, Type::REGULAR, W::c().ink), st.amountCol));
            const ToneText chip = checkChip(k);
            line->addWidget(ChecksKit::cell(new MToneChip(chip.text, chip.tone), st.chipCol));
            row->setAccessibleName(title);
            // The cheque is captured by value, since `r` and its rows are gone by the time the row
            // is clicked.
            row->setAction([this, k] { openCheck(k); });
            list->addWidget(row);
            // Both lists grow in the order of the rows, so one index means the same cheque in
            // rowIds(), rows() and rowTitles().
            rowButtons.append({k.id, row});
            titles.append(title);
        }
        if (r.leftOut > 0) {
            more = new MPlainButton;
            more->setObjectName(QStringLiteral("checksMore"));
            auto *moreBox = new QHBoxLayout(more);
            moreBox->setContentsMargins(st.rowPadH, st.morePadV, st.rowPadH, st.morePadV);
            moreBox->addWidget(ChecksKit::passThrough(Kit::text(checksMoreText(r.leftOut), st.more, W::c().accent, {.verbatim = true})));
            more->setAccessibleName(checksMoreText(r.leftOut));
            more->setAction([this] {
                // Nothing sets this back, so later rebuilds of the same pane keep showing the full
                // list.
                all = true;
                build();
            });
            list->addWidget(more);
        }
        column->addWidget(list);
    }
    // Stands outside the branch above, so an empty lease gets the button too. It takes both the
    // right to edit and an active lease.
    if (canEdit && lease.active) {
        add = new MBtn(QStringLiteral("הוספת צ׳קים"), MBtnKind::grey, [this] { openAdd(); });
        add->setObjectName(QStringLiteral("checksAddButton"));
        add->setSmall(true);
        add->setIcon(Icons::Plus());
        column->addWidget(add, 0, Qt::AlignLeading);
    }
    column->addStretch(1);
}

QStringList MChecksPane::rowIds() const
{
    QStringList ids;
    for (const auto &[id, row] : rowButtons)
        ids.append(id);
    return ids;
}

QStringList MChecksPane::rowTitles() const
{
    return titles;
}

QList<MHandButton *> MChecksPane::rows() const
{
    QList<MHandButton *> out;
    for (const auto &[id, row] : rowButtons)
        out.append(row);
    return out;
}

// Closes the sheet that is open first, so there is one cheque sheet at a time.
void MChecksPane::openCheck(const RentalCheck &k)
{
    closeCheck();
    open = new MCheckSheet(
        app, router, lease, k, [this] { closeCheck(); },
        [this](const Rental &x) {
            // A follow-up screen (the receipt already issued, the minus receipt
            // just made) stays until its own buttons close it.
            if (open && !open->followUp())
                closeCheck();
            if (onRental)
                onRental(x);
        },
        layer());
    open->writeAs(writer);
}

void MChecksPane::openAdd()
{
    closeAdd();
    MRouter *nav = &router;
    adding = new MChecksAddSheet(
        app, lease, [this] { closeAdd(); },
        [this, nav](const Rental &x, const QString &docId) {
            // The sheet is closed before the lease is handed on. If onRental leads straight to
            // setRental(), `adding` is already null there, so the same add isn't announced and its
            // receipt opened a second time.
            closeAdd();
            if (onRental)
                onRental(x);
            if (!docId.isEmpty())
                nav->go(MScreen::doc(docId));
        },
        layer());
    adding->model().writeAs(writer);
    adding->raise();
}

// The sheet object is not a widget itself, so its frame, if it has one, is hidden to take it off
// the screen now. Deletion waits because this is also called from the sheet's own callbacks. The
// pointer is cleared at once, so that a sheet waiting for deletion no longer counts as open.
void MChecksPane::closeCheck()
{
    if (open) {
        if (open->frame())
            open->frame()->hide();
        open->deleteLater();
        open = nullptr;
    }
}

void MChecksPane::closeAdd()
{
    if (adding) {
        adding->hide();
        adding->deleteLater();
        adding = nullptr;
    }
}
