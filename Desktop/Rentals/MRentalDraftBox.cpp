/*
 * Shows one unfinished lease as a small block and leads from it to the rental form. The link is
 * added only with the documents.draft permission, and a click runs completeDraft, which leaves the
 * draft in the rentals store's hand-over and routes to the form with an empty id. The draft
 * therefore travels through the shared store and not through the route.
 */
#include "Desktop/Rentals/MRentalDraftBox.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MToneChip.h"
#include "Desktop/Rentals/LeaseStyle.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct DraftBoxStyle
{
    QMargins donePad{2, 6, 2, 6}; // around the complete-the-details link
    int bottom = 12;              // over the rule under the box
    int lineGap = 4;              // between the address, the missing details and the link
    int chipGap = 10;             // the least room between the address and the draft chip
    Type::Face address = Type::body.at(Type::SEMIBOLD);
    Type::Face missing{10.625, Type::REGULAR}; // what the draft still lacks
};

const DraftBoxStyle DRAFT_BOX;

// Looks like a link: the empty paintEvent drops the base class's own painting, so just the child
// text shows.
class DoneButton : public MHandButton
{
public:
    DoneButton()
    {
        auto *b = new QHBoxLayout(this);
        b->setContentsMargins(DRAFT_BOX.donePad);
        b->addWidget(Kit::text(I18n::t(QStringLiteral("השלמת הפרטים")) + u" ›", {11.9, Type::SEMIBOLD}, W::c().blue,
                               {.verbatim = true}));
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

void completeDraft(AppModel &app, MRouter &router, const RentalDraft &d)
{
    // The hand-over is filled before the route changes, because the form takes its starting values
    // from it when it opens. Clearing edit keeps a lease left there earlier from competing with
    // the draft.
    AppStores::of(app).rentals().handOver().draft = d;
    AppStores::of(app).rentals().handOver().edit.reset();
    router.go(MScreen::rentalForm(QString()));
}

QWidget *mDraftDone(AppModel &app, MRouter &router, const RentalDraft &d)
{
    auto *b = new DoneButton;
    b->setObjectName(QStringLiteral("draftDone"));
    // The draft is copied into the action, so the button does not depend on the caller's object.
    // The app and the router are held by reference and must outlive the button.
    b->setAction([&app, &router, d] { completeDraft(app, router, d); });
    return b;
}

MRentalDraftBox::MRentalDraftBox(AppModel &app, MRouter &router, const RentalDraft &d, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, DRAFT_BOX.bottom);
    col->setSpacing(DRAFT_BOX.lineGap);
    auto *head = new QHBoxLayout;
    head->addWidget(Kit::text(d.data.address.isEmpty() ? I18n::t(QStringLiteral("שכירות")) : d.data.address,
                              DRAFT_BOX.address, W::c().ink, {.verbatim = true}));
    head->addStretch(1);
    head->addSpacing(DRAFT_BOX.chipGap);
    head->addWidget(new MToneChip(I18n::t(QStringLiteral("טיוטה")), QStringLiteral("plain")));
    col->addLayout(head);
    col->addWidget(Kit::text(d.missText(), DRAFT_BOX.missing, W::c().muted, {.verbatim = true, .lines = 0}));
    if (app.hasPermission(QStringLiteral("documents.draft")))
        col->addWidget(mDraftDone(app, router, d), 0, Qt::AlignLeading);
}

void MRentalDraftBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawn on the bottom row of the widget, inside the layout's 12-unit bottom margin, so it does
    // not touch the link or the text above.
    p.fillRect(QRectF(0, height() - 1, width(), 1), W::c().hairline.now());
}
