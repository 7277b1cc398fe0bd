// The recent-orders box of the store page: each order with its buyer, reference
// and amount, and what became of its document.

#include "Desktop/Integrations/MStoreAddon.h"

#include "Core/data/I18n.h"
#include "Core/ui/integrations/StoreAddonModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Sizes, faces and gaps shared by the orders box and its rows. The side margins come from
// KitSizes::boxSide instead, so the rows stay in line with the box.
struct OrdersStyle
{
    Type::Face buyer = Type::body.at(Type::SEMIBOLD);
    Type::Face line = Type::footnote;
    Type::Face state = Type::footnote.at(Type::SEMIBOLD);
    Type::Face empty = Type::callout;
    int emptyTop = 4;  // the empty line under its box's head
    int rowV = 12;
    int rowGap = 12;   // between an order's two sides
    int lines = 2;     // between a side's lines
    int stuckGap = 8;  // between a stuck order's note and its button
};

const OrdersStyle ORDERS;

} // namespace

// Builds a new box from the list on each call and keeps nothing between calls. An empty list gives
// one wrapped line of explanation and returns early; otherwise the orders follow in the list's own
// order.
QWidget *MStoreAddon::ordersBox(const QList<ShopifyOrder> &orders)
{
    auto *box = new MGroupBox(QStringLiteral("הזמנות אחרונות"), std::nullopt, Icons::BxBag(), MTint::green().tint,
                           MTint::green().wash);
    box->setObjectName(QStringLiteral("orders"));
    if (orders.isEmpty()) {
        auto *t = Kit::text(QStringLiteral("עוד אין הזמנות מאז החיבור. ההזמנה הבאה ששולמה תופיע כאן עם המסמך שלה."),
                            ORDERS.empty, W::c().muted, {.lines = 0});
        t->setContentsMargins(KitSizes::boxSide, ORDERS.emptyTop, KitSizes::boxSide, KitSizes::boxSide);
        box->addContent(t);
        return box;
    }
    // A rule goes in before each order, the first included, so it also parts the first order from
    // the box's head.
    for (const ShopifyOrder &o : orders) {
        auto *line = new MRowLine;
        line->setContentsMargins(KitSizes::boxSide, 0, KitSizes::boxSide, 0);
        box->addContent(line);
        box->addContent(orderRow(o));
    }
    return box;
}

// Puts the buyer and the reference line on the leading side, which takes the spare width, and the
// outcome on the trailing side. A document is tested before the status, so an order that has one
// shows it whatever its status says.
QWidget *MStoreAddon::orderRow(const ShopifyOrder &o)
{
    auto *w = new QWidget;
    // The id in the object name tells one order's row from another's, as the names of the parts
    // inside repeat in each row.
    w->setObjectName(QStringLiteral("order:") + o.id);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(KitSizes::boxSide, ORDERS.rowV, KitSizes::boxSide, ORDERS.rowV);
    row->setSpacing(ORDERS.rowGap);
    auto *start = new QVBoxLayout;
    start->setSpacing(ORDERS.lines);
    start->addWidget(Kit::text(o.buyer.isEmpty() ? QStringLiteral("—") : o.buyer, ORDERS.buyer, W::c().ink,
                               {.verbatim = true}));
    auto *details = Kit::text(StoreTexts::orderLine(o), ORDERS.line, W::c().muted, {.verbatim = true});
    details->setObjectName(QStringLiteral("details"));
    start->addWidget(details);
    row->addLayout(start, 1);
    auto *end = new QVBoxLayout;
    end->setSpacing(ORDERS.lines);
    // Adds one line to the trailing side. The verbatim flag decides two things: data such as an
    // error is shown as it came in the plain face, while the app's own words take the semibold
    // state face. Capturing by reference is fine because it is only called before this method
    // returns.
    const auto endText = [&](const QString &text, const Color &color, bool verbatim, const char *name) {
        auto *t = Kit::text(text, verbatim ? ORDERS.line : ORDERS.state, color, {.verbatim = verbatim, .lines = 0});
        t->setObjectName(QString::fromLatin1(name));
        end->addWidget(t, 0, Qt::AlignTrailing);
    };
    if (o.document) {
        // The id is copied for the click handler, which runs long after the reference to the order
        // may have ended.
        const QString docId = o.document->id;
        // The translated type comes first, then a space and the number if there is one: type
        // "Receipt" with number "1042" gives "Receipt 1042", and without a number just "Receipt".
        QString title = I18n::t(o.document->typeName);
        if (o.document->number)
            title += u' ' + *o.document->number;
        auto *open = new MBtn(title, MBtnKind::link, [this, docId] { router.go(MScreen::doc(docId)); });
        open->setObjectName(QStringLiteral("document"));
        end->addWidget(open, 0, Qt::AlignTrailing);
        if (o.document->emailed)
            endText(QStringLiteral("נשלח במייל"), W::c().muted, false, "state");
    } else if (o.status == u"failed") {
        auto *stuck = new QHBoxLayout;
        stuck->setSpacing(ORDERS.stuckGap);
        stuck->addWidget(Kit::text(QStringLiteral("נתקע"), ORDERS.state, W::c().danger));
        const QString id = o.id;
        auto *again = new MBtn(QStringLiteral("לנסות שוב"), MBtnKind::grey, [this, id] { model().retry(id); });
        again->setObjectName(QStringLiteral("retry"));
        // Each stuck order's button says "try again": a reader hears which order and why.
        QStringList heard{o.buyer, StoreTexts::orderLine(o)};
        if (o.error)
            heard.append(*o.error);
        // Drops empty parts so that no separator is left hanging: an empty buyer, the line "A" and
        // the error "B" are heard as "A · B".
        heard.removeAll(QString());
        again->setAccessibleDescription(heard.join(QStringLiteral(" · ")));
        again->setSmall(true);
        // Only the order whose id the model is busy with shows a busy button; the other stuck
        // orders keep theirs as they were.
        again->setBusy(model().busy() == id);
        stuck->addWidget(again);
        end->addLayout(stuck);
        if (o.error)
            endText(*o.error, W::c().danger, true, "error");
    } else if (o.status == u"waiting") {
        endText(QStringLiteral("מחכה לתשלום"), W::c().muted, false, "state");
    } else if (o.status == u"skipped") {
        // A skipped order is an outcome and not a failure, so its reason is muted where a failed
        // order's is in the danger colour.
        endText(QStringLiteral("בלי מסמך"), W::c().muted, false, "state");
        if (o.error)
            endText(*o.error, W::c().muted, true, "error");
    } else {
        // Any status not named above, an unknown one included, ends up here as still being
        // produced.
        endText(QStringLiteral("בהפקה"), W::c().muted, false, "state");
    }
    row->addLayout(end);
    return w;
}
