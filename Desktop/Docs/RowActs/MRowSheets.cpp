/*
 * Shows whichever sheet RowSheet holds and takes it down when that changes. The store is the one
 * source of truth: the close handlers only clear it, and follow, run by kindChanged, drops the old
 * sheet and builds the next. In the payments picker, presses change the set of picked line
 * numbers, and refreshPicks redraws the rows, the total and the continue button from that set. The
 * continue button runs go, which hands the chosen payments to RowActions and clears the store once
 * the invoice is made.
 */
#include "Desktop/Docs/RowActs/MRowSheets.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/rowacts/RowActsLogic.h"
#include "Core/ui/rowacts/RowSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Desktop/Screens/MRouter.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct RowSheetsStyle
{
    qreal previewWidth = 560;
    qreal pickerWidth = 440;
    int sheetActionsPad = 18; // the sheet's margin around its actions row
    int previewTop = 12;
    int actionsGap = 9;
    int headTop = 12;
    int headBottom = 6;
    int totalTop = 12;
    int rowPadV = 10;
    int rowGap = 12;
    int textGap = 2;
    qreal box = 20;
    qreal boxRadius = 5;
    qreal boxLine = 1.5;
    qreal mark = 14;
    qreal coveredOpacity = 0.5;
    Type::Face head = Type::callout;
    Type::Face payTitle = Type::callout.at(Type::SEMIBOLD);
    Type::Face payNote = Type::compact;
    Type::Face totalLabel = Type::body.at(Type::HEAVY);
    qreal payAmount = 14.3;
    qreal totalAmount = 15.5;
};
const RowSheetsStyle ST;

// The check box of a payment: blue with a tick when picked, an outline otherwise.
class PickBox : public QWidget
{
public:
    // The state is fixed for the widget's life, since the tick is a child made only here. A
    // changed pick is shown by building a new row, not by updating this box.
    PickBox(bool on, QWidget *parent) : QWidget(parent), on(on)
    {
        setFixedSize(int(ST.box), int(ST.box));
        if (on) {
            auto *box = new QHBoxLayout(this);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(new MIcon(Icons::Check(), ST.mark, W::c().white, false, this), 0, Qt::AlignCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r(rect());
        if (on)
            p.fillPath(Kit::rounded(r, ST.boxRadius), W::c().link.now());
        else
            Kit::strokeRounded(p, r, ST.boxRadius, ST.boxLine, W::c().stroke.now(), true);
    }

private:
    bool on;
};

// One payment of the receipt: its box, its label and note, its amount.
class PayRow : public MHandButton
{
public:
    // A covered payment is drawn unpicked whatever `picked` says, and the whole row is dimmed. The
    // row only shows its state; refreshPicks gives it an action when the payment is open.
    PayRow(const Payment &payment, bool picked, const QString &currency, QWidget *parent)
        : MHandButton(parent), covered(payment.covered)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, ST.rowPadV, 0, ST.rowPadV);
        line->setSpacing(ST.rowGap);
        line->addWidget(new PickBox(picked && !payment.covered, this), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(ST.textGap);
        texts->addWidget(Kit::text(payLabel(payment, true), ST.payTitle, W::c().ink, {.verbatim = true, .parent = this}));
        texts->addWidget(Kit::text(RowActsLogic::paymentNote(payment), ST.payNote, W::c().muted,
                                   {.verbatim = true, .parent = this}));
        line->addLayout(texts, 1);
        // A payment without an amount is shown as zero.
        line->addWidget(new MAmount(money(payment.amount.value_or(Decimal(0)), currency), ST.payAmount, Type::REGULAR,
                                    W::c().ink, this),
                        0, Qt::AlignVCenter);
        // Lets a press on the box, the texts or the amount reach the row, which is the button. It
        // has to come after all the children are added, because findChildren sees only those that
        // exist by now.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (covered) {
            auto *dim = new QGraphicsOpacityEffect(this);
            dim->setOpacity(ST.coveredOpacity);
            setGraphicsEffect(dim);
        }
        setAccessibleName(payLabel(payment, true));
    }

    const bool covered;

protected:
    // Empty on purpose: the base button's own painting is left out, and the children draw
    // everything that is seen.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

MRowSheets::MRowSheets(AppModel &model, MRouter &r, QWidget *parent) : QWidget(parent), app(model), router(r)
{
    hide();
    connect(&AppStores::of(app).feature<RowSheet>(), &RowSheet::kindChanged, this, &MRowSheets::follow);
    // Picks up a sheet that was already set before this layer was made, for which no signal will
    // come. With none set, it keeps the layer hidden.
    follow();
}

MRowSheets::~MRowSheets() = default;

void MRowSheets::resizeEvent(QResizeEvent *)
{
    if (shown)
        shown->setGeometry(rect());
}

// Rebuilds from nothing at each change. The plain pointers to the picker's parts are cleared along
// with the sheet that owns them, so refreshPicks, totalText and go's callback can test them for
// null. `working` is left alone, because a request may still be running.
void MRowSheets::follow()
{
    if (shown)
        Kit::dispose(shown.data());
    shown = nullptr;
    goBtn = nullptr;
    total = nullptr;
    payList = nullptr;
    payRows.clear();
    const auto &kind = AppStores::of(app).feature<RowSheet>().kind();
    if (!kind) {
        hide();
        return;
    }
    if (const auto *preview = std::get_if<RowSheet::Preview>(&*kind))
        showPreview(preview->title, preview->pdf);
    else
        showPays(std::get<DocDetail>(*kind));
    // The sheet is a child placed by hand, with no layout to size it. It gets its geometry here at
    // first and from resizeEvent later.
    shown->setGeometry(rect());
    show();
    raise();
    shown->show();
}

void MRowSheets::showPreview(const QString &title, const QByteArray &pdf)
{
    // Closing only clears the store; the sheet itself is removed by follow when the change is
    // signalled.
    shown = new MSheet(title, ST.previewWidth, [this] { AppStores::of(app).feature<RowSheet>().clear(); }, this);
    auto *top = new QWidget(shown);
    top->setFixedHeight(ST.previewTop);
    shown->addContent(top);
    auto *pages = new MPdfPages(shown);
    pages->setData(pdf);
    shown->addContent(pages);
}

void MRowSheets::showPays(const DocDetail &d)
{
    // A copy of its own: the presses, the total and go all work on this receipt after the call
    // that passed it in has returned.
    receipt = d;
    picks.clear();
    // Every open payment starts out picked. Picks are kept as line numbers, so they outlive the
    // row widgets, which are rebuilt at each press.
    for (const Payment &p : RowActsLogic::openPayments(receipt))
        picks.insert(p.lineNo);

    shown = new MSheet(QStringLiteral("חשבונית מס על"), ST.pickerWidth, [this] { AppStores::of(app).feature<RowSheet>().clear(); }, this);
    // The minimum is the picker's width less the margin on both sides: 440 − 2 × 18 = 404. The two
    // buttons then divide it evenly, each having stretch 1.
    auto *actions = new QWidget(shown);
    // The two buttons share the sheet's whole width.
    actions->setMinimumWidth(int(ST.pickerWidth) - 2 * ST.sheetActionsPad);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ST.actionsGap);
    goBtn = new MBtn(QStringLiteral("המשך לחשבונית"), MBtnKind::blue, [this] { go(); }, actions);
    goBtn->setWide(true);
    // A request started from an earlier picker may still be running, so the new button starts out
    // busy to match the guard in go.
    goBtn->setBusy(working);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { AppStores::of(app).feature<RowSheet>().clear(); }, actions);
    cancel->setWide(true);
    row->addWidget(goBtn, 1);
    row->addWidget(cancel, 1);
    shown->setActions(actions);

    auto *head = new QWidget(shown);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, ST.headTop, 0, ST.headBottom);
    headRow->addWidget(Kit::text(QStringLiteral("על אילו תשלומים בקבלה?"), ST.head, W::c().sub, {.parent = head}), 1);
    auto *all = new MBtn(QStringLiteral("בחירת הכול"), MBtnKind::link, head);
    all->setSmall(true);
    all->setAction([this] {
        // Adds to the set, so payments already picked are not doubled.
        for (const Payment &p : RowActsLogic::openPayments(receipt))
            picks.insert(p.lineNo);
        refreshPicks();
    });
    headRow->addWidget(all, 0, Qt::AlignVCenter);
    shown->addContent(head);

    payList = new QWidget(shown);
    auto *rows = new QVBoxLayout(payList);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    shown->addContent(payList);

    auto *sum = new QWidget(shown);
    auto *sumRow = new QHBoxLayout(sum);
    sumRow->setContentsMargins(0, ST.totalTop, 0, 0);
    sumRow->addWidget(Kit::text(QStringLiteral("סה״כ לחשבונית"), ST.totalLabel, W::c().ink, {.parent = sum}), 1);
    total = new MAmount(QString(), ST.totalAmount, Type::HEAVY, W::c().ink, sum);
    sumRow->addWidget(total, 0, Qt::AlignVCenter);
    shown->addContent(sum);
    // Comes last, as it fills payList, total and goBtn, which must all exist by now.
    refreshPicks();
}

void MRowSheets::refreshPicks()
{
    if (!shown || !total || !payList)
        return;
    QWidget *list = payList;
    Kit::clearLayout(list->layout());
    payRows.clear();
    // Goes through all payments, not just the open ones, so covered ones stay visible; those get
    // no action and cannot enter the picks.
    for (const Payment &p : receipt.payments) {
        auto *row = new PayRow(p, picks.contains(p.lineNo), receipt.doc.currency, list);
        const qint64 no = p.lineNo;
        if (!p.covered) {
            row->setAction([this, no] {
                // remove() returns false when the number was not in the set, so one press takes a
                // pick out and the next puts it back. The refresh comes last, since it replaces
                // the pressed row too.
                if (!picks.remove(no))
                    picks.insert(no);
                refreshPicks();
            });
        }
        list->layout()->addWidget(row);
        list->layout()->addWidget(new MRowLine(list));
        payRows.append(row);
    }
    // The total and the button follow from the same chosen list that go sends, so the sum shown
    // belongs to the payments invoiced. With nothing chosen the button is disabled.
    const QList<Payment> chosen = RowActsLogic::chosenPayments(receipt, picks);
    total->setText(money(RowActsLogic::invoiceTotal(receipt, chosen), receipt.doc.currency));
    goBtn->setDisabled(chosen.isEmpty());
}

QString MRowSheets::totalText() const
{
    return total ? total->text() : QString();
}

void MRowSheets::go()
{
    const QList<Payment> chosen = RowActsLogic::chosenPayments(receipt, picks);
    if (chosen.isEmpty() || working)
        return;
    working = true;
    goBtn->setBusy(true);
    const QPointer<MRowSheets> self(this);
    // The answer may come after this layer has gone. The store is cleared through the model
    // whatever became of the layer, and the members are touched only after the check of `self`.
    RowActions::invoiceReceipt(receipt, chosen, router, app, [self, model = &app](bool made) {
        if (made)
            AppStores::of(*model).feature<RowSheet>().clear();
        if (!self)
            return;
        self->working = false;
        // After a success, clear() may already have run follow and set goBtn to null. After a
        // failure the sheet is still up, and its button is freed for another try.
        if (self->goBtn)
            self->goBtn->setBusy(false);
    });
}
