/*
 * Turns the state that receiptBar() finds in a lease into a card with two lines and at most one
 * button. The state is read once, in the constructor, so a changed lease needs a new bar. A draft
 * or issued receipt is opened directly, while for waiting cheques the model first has a receipt
 * prepared and the bar opens it from the answer.
 */
#include "Desktop/Rentals/MChecksReceiptBar.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/ChecksStyle.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

MChecksReceiptBar::MChecksReceiptBar(AppModel &app, MRouter &router, const Rental &x, bool canEdit,
                                     std::function<void(const Rental &)> onRental, QWidget *parent)
    : QWidget(parent), m(new ChecksReceiptModel(app)), shown(receiptBar(x))
{
    setObjectName(QStringLiteral("checksReceiptBar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The text and button pointers stay null here, but the model exists already, so model() can be
    // used on a hidden bar.
    if (shown.kind == ReceiptBar::None) {
        hide();
        return;
    }
    const ChecksStyle &st = checksStyle();
    auto *card = new MCard(st.barPad);
    outer->addWidget(card);
    auto *rowWidget = new QWidget;
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.rowGap);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(st.lineGap);
    first = Kit::text(shown.first, st.barFirst, W::c().ink, {.verbatim = true});
    second = Kit::text(shown.second, st.barSecond, W::c().muted, {.verbatim = true});
    lines->addWidget(first);
    lines->addWidget(second);
    row->addLayout(lines, 1);
    MRouter *nav = &router;
    const QString docId = shown.doc.id;
    // Draft and Waiting need the right to edit; without it the card shows its two lines and no
    // button. An issued receipt can be opened by either kind of user.
    if (shown.kind == ReceiptBar::Draft && canEdit) {
        btn = new MBtn(QStringLiteral("הפקת קבלה"), MBtnKind::blue, [nav, docId] { nav->go(MScreen::doc(docId)); });
    } else if (shown.kind == ReceiptBar::Waiting && canEdit) {
        btn = new MBtn(QStringLiteral("הפקת קבלה"), MBtnKind::blue);
        ChecksReceiptModel *model = m.get();
        QPointer<MBtn> button(btn);
        const QString rentalId = x.id;
        btn->setAction([model, nav, rentalId, onRental] {
            // The callback holds copies and not `this`, because onRental can make the owner
            // replace this bar before the navigation below runs.
            model->issue(rentalId, [nav, onRental](const Rental &lease, const QString &documentId) {
                if (onRental)
                    onRental(lease);
                // With no document id the new lease has still been handed on, and no screen opens.
                if (!documentId.isEmpty())
                    nav->go(MScreen::doc(documentId));
            });
        });
        connect(model, &CheckWriteModel::busyChanged, btn, [button, model] {
            if (button)
                button->setBusy(model->busy());
        });
    } else if (shown.kind == ReceiptBar::Issued) {
        btn = new MBtn(QStringLiteral("פתיחה"), MBtnKind::grey, [nav, docId] { nav->go(MScreen::doc(docId)); });
    }
    if (btn) {
        btn->setObjectName(QStringLiteral("receiptBarButton"));
        btn->setSmall(true);
        row->addWidget(btn, 0, Qt::AlignVCenter);
    }
    card->addWidget(rowWidget);
}
