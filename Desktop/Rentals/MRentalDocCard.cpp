/*
 * Draws the rent summary of one document and keeps it current. The model loads by document id and
 * status, and its changed signal runs redraw, which throws the old content away and builds new
 * content from the loaded card, or hides the widget when there is no card or no lease in it.
 * Changes to rentals or documents, a business change and a new status make the model load again.
 * The move sheet is built on demand from the same card, and a picked month goes back through the
 * model's move.
 */
#include "Desktop/Rentals/MRentalDocCard.h"

#include "Core/data/ApiChange.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/rentals/NextMonth.h"
#include "Core/ui/rentals/RentDocCard.h"
#include "Core/ui/rentals/RentDocLogic.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Rentals/LeaseStyle.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Desktop/Rentals/RentalCard.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct RentDocCardStyle
{
    int pad = 16;            // inside the card
    int headBelow = 8;       // between the head and the first rule
    int headGap = 10;        // between the head's tile, names and tag
    int namesGap = 1;        // between the title and the lease's line
    int valueGap = 10;       // the least room between a row's label and its value
    QMargins tagPad{9, 3, 9, 3};
    int footTop = 8;
    int moveGap = 8;         // between the move sheet's question and its buttons
    Type::Face tag{10.54, Type::SEMIBOLD};
    Type::Face what{10.625, Type::REGULAR}; // under the card's title
    int holderHeight = 38;
    int tileSide = 28; // the card's icon tile, a square
    qreal radius = 12;
    qreal tileRadius = 8;    // the head's tile and its icon
    qreal tileIcon = 17;
    qreal tenantLink = 14.3; // "לדף השוכר" (nominal)
};

const RentDocCardStyle DOC_CARD;

// The rule is above the line, not below it, so stacked rows are parted from the head and from one
// another while nothing is drawn after the last. The value is drawn verbatim because it arrives as
// finished text, such as a formatted amount.
QWidget *kvRow(const QString &label, const QString &value, bool bad)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *rule = new MFillBox(W::c().hairline, 0);
    rule->setFixedHeight(KitSizes::hairline);
    col->addWidget(rule);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget;
    holder->setMinimumHeight(DOC_CARD.holderHeight);
    holder->setLayout(line);
    line->addWidget(Kit::text(label, Type::callout, W::c().sub));
    // The stretch pushes the value to the far edge. The fixed spacing after it still holds 10
    // units between label and value when a long text has squeezed the stretch to nothing.
    line->addStretch(1);
    line->addSpacing(DOC_CARD.valueGap);
    line->addWidget(Kit::text(value, Type::callout.at(Type::SEMIBOLD), bad ? W::c().danger : W::c().ink, {.verbatim = true}));
    col->addWidget(holder);
    return w;
}

QWidget *tagOf(const DocCardTag &t)
{
    // Paid wins over late: a tag with both flags gets green ink on the green fill. Late without
    // paid changes the ink alone and keeps the soft fill.
    const Color ink = t.paid ? W::c().rentGreenInk : t.late ? W::c().danger : W::c().sub;
    const Color fill = t.paid ? W::c().rentGreenFill : W::c().soft;
    auto *pill = new MFillBox(fill, Kit::CAPSULE);
    pill->setObjectName(QStringLiteral("docTag"));
    auto *in = new QHBoxLayout(pill);
    in->setContentsMargins(DOC_CARD.tagPad);
    in->addWidget(Kit::text(t.text, DOC_CARD.tag, ink, {.verbatim = true}));
    return pill;
}

} // namespace

MRentalDocCard::MRentalDocCard(AppModel &app, MRouter &router, QString docId, QString status, QWidget *layer,
                               QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new RentDocCardModel(app, std::move(docId))),
      status(std::move(status)), layer(layer)
{
    setObjectName(QStringLiteral("MRentalDocCard"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(m.get(), &RentDocCardModel::changed, this, &MRentalDocCard::redraw);
    AppChanges::of(app).onChange(this, {ApiRoot::RENTALS, ApiRoot::DOCUMENTS}, [this] { m->load(this->status); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] { m->load(this->status); });
    // The parameter named status hides the member and was moved from in the initialiser list, so
    // this-> is needed to reach the real value. The callbacks above read the member when they run
    // and so use the status set last.
    m->load(this->status);
    // Puts the widget into its first state without waiting for a signal: with no card loaded yet
    // it is hidden.
    redraw();
}

MRentalDocCard::~MRentalDocCard()
{
    // Cut before the members go, so that nothing the model emits during destruction can reach
    // redraw. The sheet is shown on the layer or the window and not inside this widget, so it has
    // to be disposed of here.
    m->disconnect(this);
    Kit::dispose(sheet.data());
}

void MRentalDocCard::setStatus(const QString &value)
{
    // An equal status returns before the load, so a caller may pass the current one again and
    // again at no cost.
    if (value == status)
        return;
    status = value;
    m->load(status);
}

void MRentalDocCard::paintEvent(QPaintEvent *)
{
    if (!inner)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), DOC_CARD.radius), W::c().card.now());
}

void MRentalDocCard::redraw()
{
    // Content is replaced whole, so a pointer to a widget inside it does not outlive a redraw. The
    // member is cleared at once because paintEvent takes a non-null inner as the sign that there
    // is a card to paint.
    if (inner) {
        Kit::dispose(inner);
        inner = nullptr;
    }
    const auto &c = m->card();
    if (!c || !c->rental) {
        // Without a lease the month question has no subject, so an open move sheet goes too. A
        // redraw that still has a lease leaves the sheet open with the buttons it was built with.
        Kit::dispose(sheet.data());
        sheet = nullptr;
        setVisible(false);
        return;
    }
    inner = body(*c);
    layout()->addWidget(inner);
    setVisible(true);
    update();
}

QWidget *MRentalDocCard::body(const RentalDocCard &c)
{
    const Rental &x = *c.rental;
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(DOC_CARD.pad, DOC_CARD.pad, DOC_CARD.pad, DOC_CARD.pad);
    col->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, DOC_CARD.headBelow);
    head->setSpacing(DOC_CARD.headGap);
    auto *tile = new MFillBox(W::c().navRose, DOC_CARD.tileRadius);
    tile->setFixedSize(DOC_CARD.tileSide, DOC_CARD.tileSide);
    auto *tb = new QHBoxLayout(tile);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->addWidget(new MIcon(Icons::TitleRentals(), DOC_CARD.tileIcon, W::c().white), 0, Qt::AlignCenter);
    head->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(DOC_CARD.namesGap);
    auto *title = Kit::text(docCardTitle(c), Type::label.at(Type::BOLD), W::c().ink, {.verbatim = true});
    title->setObjectName(QStringLiteral("docCardTitle"));
    names->addWidget(title);
    names->addWidget(Kit::text(x.what(), DOC_CARD.what, W::c().muted, {.verbatim = true}));
    head->addLayout(names);
    head->addStretch(1);
    // When no month is found the head ends after the names. With a month, a tag from docCardTag
    // comes first, and the month chip is the fallback.
    if (const std::optional<RentalMonth> mo = docCardMonth(c)) {
        if (const std::optional<DocCardTag> t = docCardTag(*mo)) {
            head->addWidget(tagOf(*t));
        } else {
            auto *chip = new MRentChip;
            chip->setMonth(*mo);
            head->addWidget(chip);
        }
    }
    col->addLayout(head);
    // Only a balance above zero is marked as bad; zero and a negative balance keep the plain ink.
    col->addWidget(kvRow(QStringLiteral("יתרה פתוחה"), rtMoney(x.open), x.open.signum() > 0));
    col->addWidget(kvRow(QStringLiteral("החודש הבא"), mtNextMonth(x, c.period), false));
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(0, DOC_CARD.footTop, 0, 0);
    auto *link = new MLink(I18n::t(QStringLiteral("לדף השוכר")) + u" ›", DOC_CARD.tenantLink);
    link->setObjectName(QStringLiteral("toTenant"));
    // Copied because x refers into the model's card, which a later load may replace before the
    // link is clicked.
    const QString id = x.id;
    link->setAction([this, id] {
        // Read at click time, so the list is the current one. A page that is not loaded is passed
        // as nullopt, which keeps it apart from a loaded but empty list.
        const auto &page = AppStores::of(app).rentals().rentals();
        mOpenRentalCard(app, router, page ? std::optional<QList<Rental>>(page->rentals) : std::nullopt, id, QString(),
                        false);
    });
    foot->addWidget(link);
    foot->addStretch(1);
    if (c.counted && app.hasPermission(QStringLiteral("documents.draft"))) {
        auto *change = new MBtn(QStringLiteral("שינוי חודש"), MBtnKind::grey, [this] { openMove(); });
        change->setSmall(true);
        change->setObjectName(QStringLiteral("changeMonth"));
        foot->addWidget(change);
    }
    col->addLayout(foot);
    return w;
}

void MRentalDocCard::openMove()
{
    // An open sheet makes this a no-op, so a second click cannot stack two. The guarded pointer
    // turns null if the sheet is destroyed elsewhere, and the move can then be opened again.
    const auto &c = m->card();
    if (!c || !c->rental || sheet)
        return;
    const Rental &x = *c->rental;
    // The sheet and its buttons keep these callbacks and are not children of the card, so they
    // hold a guarded pointer and do nothing once the card is gone.
    const QPointer<MRentalDocCard> self(this);
    const auto close = [self] {
        if (!self)
            return;
        Kit::dispose(self->sheet.data());
        self->sheet = nullptr;
    };
    sheet = new MSheet(QStringLiteral("שינוי חודש"), leaseStyle().sheetWidth, close, layer ? layer.data() : window());
    sheet->setObjectName(QStringLiteral("moveSheet"));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, leaseStyle().sheetTop, 0, 0);
    col->setSpacing(DOC_CARD.moveGap);
    col->addWidget(Kit::text(QStringLiteral("על איזה חודש המסמך?"), Type::body, W::c().sub));
    // The month the document counts for now is blue and the others are grey: with a card period of
    // 2025-03, the 2025-03 button is blue and 2025-04 is grey. Ghost is tested first, so the entry
    // without a month is not compared.
    const auto pickButton = [&](const QString &title, const QString &period, bool ghost) {
        auto *b = new MBtn(title, ghost ? MBtnKind::ghost : period == c->period ? MBtnKind::blue : MBtnKind::grey,
                           [self, period, close] {
                               if (!self)
                                   return;
                               close();
                               self->m->move(period);
                           });
        b->setWide(true);
        b->setObjectName(u"move:" + period);
        col->addWidget(b);
    };
    // Stops at the first debt entry, so the sheet offers the debt at most once, ahead of the
    // ordinary months.
    for (const RentalMonth &mo : x.months) {
        if (mo.kind == u"debt") {
            pickButton(rentDebtTitle(x), mo.period, false);
            break;
        }
    }
    for (const QString &p : docMoveMonths(*c))
        pickButton(I18n::t(RentalWords::monthOnly(p)) + u' ' + p.left(4), p, false);
    // Offered only for a document that was moved; it sends an empty period in place of a month.
    if (c->moved)
        pickButton(QStringLiteral("לפי המסמך"), QString(), true);
    sheet->addContent(content);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, close);
    cancel->setWide(true);
    sheet->setActions(cancel);
    sheet->show();
    sheet->raise();
}
