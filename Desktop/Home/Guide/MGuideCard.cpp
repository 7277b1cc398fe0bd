/*
 * Draws the home's two ways into the guide: the full card with its question, paper preview and
 * shortcut rows, and the one-line row shown instead of it. The card reads the stored answers
 * through its own preview model, and the paper asks that model for its data at each paint.
 * Submitting the name or pressing the go button leads to open(), which merges the typed name into
 * the stored answers, saves them and only then calls the host. Putting the guide off goes to the
 * store alone. Wording that depends on the kind of document is chosen once, in the constructors.
 */
#include "Desktop/Home/Guide/MGuideCard.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/home/GuideModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/MGuidePaper.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Sizes shared by the card, its shortcut rows and the folded row, in pixels. The painting code and
// the layouts read the same values, so a change here moves the painted tile and the texts beside
// it together.
struct GuideCardStyle
{
    int gap = 18;                  // between the card and its shortcut rows
    QMargins boxPad{32, 28, 32, 28};
    int boxGap = 40;               // between the card's words and its paper
    int leadGap = 14;              // between the card's eyebrow, title, question and link
    int askGap = 12;               // between the name field and the go button
    int nameMin = 260;             // the name field's least width
    int askMax = 560;              // the name field and its button, at most
    int paperWidth = 300;
    int linksGap = 20;             // between the shortcut rows
    // A shortcut row: its tile at the leading edge and its chevron at the trailing
    // one are painted, so the texts keep clear of both.
    int linkEdge = 22;             // from the row's edge to its tile or chevron
    // With an edge of 22, a tile of 42 and a text gap of 14, the texts start 78 from the row's
    // edge; on the chevron's side the same sum is 22 + 18 + 14 = 54.
    int linkTile = 42;
    int linkChevron = 18;
    int linkTextGap = 14;          // between the tile or the chevron and the texts
    int linkPadV = 18;             // above and below the texts
    int linkLineGap = 2;           // between the title and its sub-line
    QMargins rowPad{22, 16, 22, 16}; // the folded guide's row
    int rowGap = 12;               // between the row's title and its link
    qreal cardRadius = 20;         // the card behind the guide's words and paper
    qreal linkRadius = 18;         // a shortcut row, and the folded guide's row
    qreal linkTileRadius = 12;
    qreal linkIconInset = 11;      // the icon inside its tile
    qreal paperBase = 11;   // the sample paper's unit
};
const GuideCardStyle GUIDE_CARD;

// A shortcut row of the card: icon tile, title over a sub-line, chevron.
class MGuideRowLink : public MHandButton
{
public:
    // The icon and both colours are kept as members because paintEvent draws them; only the two
    // texts are child widgets. The title is also what Kit::speak is given for the row.
    MGuideRowLink(const IconDef &icon, Color tile, Color tint, const QString &title, const QString &sub,
                  std::function<void()> action)
        : icon(icon), tile(std::move(tile)), tint(std::move(tint))
    {
        setAction(std::move(action));
        Kit::speak(this, title);
        auto *h = new QHBoxLayout(this);
        const GuideCardStyle &st = GUIDE_CARD;
        h->setContentsMargins(st.linkEdge + st.linkTile + st.linkTextGap, st.linkPadV,
                              st.linkEdge + st.linkChevron + st.linkTextGap, st.linkPadV);
        auto *v = new QVBoxLayout;
        v->setSpacing(st.linkLineGap);
        auto *t = new MText(title);
        t->setFont(GUIDE_FACES.rowTitle);
        t->setColor(W::c().ink);
        auto *s = new MText(sub);
        s->setFont(Type::compact);
        s->setColor(W::c().sub);
        v->addWidget(t);
        v->addWidget(s);
        h->addLayout(v, 1);
        // The labels cover much of the row. Letting the mouse through them sends hover and clicks
        // to the button underneath, so the whole row acts as one target.
        for (QWidget *w : {static_cast<QWidget *>(t), static_cast<QWidget *>(s)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The painted tile has no part in the layout's size, so its room is reserved by hand: 42 +
        // 2 * 18 = 78. Taller texts can still make the row grow.
        setMinimumHeight(st.linkTile + 2 * st.linkPadV);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Boxes are worked out for left-to-right and then passed through Kit::mirrored, so one set
        // of sums serves both directions. The colours are asked for again at each paint.
        QPainter p(this);
        Kit::HighQuality hq(p);
        const GuideCardStyle &st = GUIDE_CARD;
        p.fillPath(Kit::rounded(QRectF(rect()), st.linkRadius), hovered() ? MGD().wash.now() : W::c().card.now());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF tileBox = Kit::mirrored(QRectF(st.linkEdge, (height() - st.linkTile) / 2.0, st.linkTile, st.linkTile),
                                             width(), rtl);
        // The inset is taken from each side of the tile, which leaves an icon of 42 - 2 * 11 = 20.
        const qreal in = st.linkIconInset;
        p.fillPath(Kit::rounded(tileBox, st.linkTileRadius), tile.now());
        Kit::paintIcon(p, icon, tileBox.adjusted(in, in, -in, -in), tint.now(), false);
        const QRectF chev = Kit::mirrored(QRectF(width() - st.linkEdge - st.linkChevron, (height() - st.linkChevron) / 2.0,
                                                 st.linkChevron, st.linkChevron),
                                          width(), rtl);
        // Mirroring moves only the chevron's box, so the glyph itself is swapped as well to point
        // towards the trailing edge.
        Kit::paintIcon(p, rtl ? Icons::Chevron() : Icons::ChevronForward(), chev, W::c().muted.now(), false);
    }

private:
    IconDef icon;
    Color tile;
    Color tint;
};

} // namespace

// The router is captured by reference in the shortcut rows and the app is kept as a reference, so
// both must outlive the card. The name field starts from the name the preview model holds.
MGuideCard::MGuideCard(AppModel &app, MRouter &router, OnOpen onOpen, QWidget *parent)
    : QWidget(parent), app(app), onOpen(std::move(onOpen)), pv(new GuideModel(app, 1))
{
    // Read once: the title, the question and the field's label keep this wording for the life of
    // the card.
    const bool invoice = GuideStore::of(app).invoice();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(GUIDE_CARD.gap);

    box = new QWidget;
    box->setObjectName(QStringLiteral("guideCardBox"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(GUIDE_CARD.boxPad);
    row->setSpacing(GUIDE_CARD.boxGap);
    auto *lead = new QVBoxLayout;
    lead->setSpacing(GUIDE_CARD.leadGap);
    lead->addWidget(guideEyebrow(QStringLiteral("צעד ראשון")), 0, Qt::AlignLeading);
    lead->addWidget(guideText(invoice ? QStringLiteral("הפיקו את החשבונית הראשונה שלכם")
                                   : QStringLiteral("הפיקו את המסמך הראשון שלכם"),
                           GUIDE_FACES.doneTitle, W::c().ink));
    auto *ask = new QHBoxLayout;
    ask->setSpacing(GUIDE_CARD.askGap);
    nameBox = new GuideField(invoice ? QStringLiteral("למי החשבונית?") : QStringLiteral("למי המסמך?"), pv->st().name, false);
    nameBox->setPlaceholder(QStringLiteral("שם הלקוח או העסק"));
    // The same limit as the cut in open(); change the two together.
    nameBox->edit()->setMaxLength(200);
    nameBox->setMinimumWidth(GUIDE_CARD.nameMin);
    // Enter in the field and the go button share open(), so both save and hand over in the same
    // way.
    connect(nameBox, &GuideField::submitted, this, [this] { open(); });
    ask->addWidget(nameBox, 1, Qt::AlignBottom);
    auto *go = new GuideBtn(QStringLiteral("המשך"), false, [this] { open(); });
    go->setObjectName(QStringLiteral("guideGo"));
    ask->addWidget(go, 0, Qt::AlignBottom);
    // The field and its button sit in a host of their own because a maximum width can be set on a
    // widget but not on a layout.
    auto *askHost = new QWidget;
    askHost->setLayout(ask);
    askHost->setMaximumWidth(GUIDE_CARD.askMax);
    lead->addWidget(askHost, 0, Qt::AlignLeading);
    // Inside the lambda this-> is required: the local variable named later hides the method of the
    // same name.
    auto *later = new GuideLink(QStringLiteral("אחר כך"), W::c().sub, [this] { this->later(); });
    later->setObjectName(QStringLiteral("guideLater"));
    lead->addWidget(later, 0, Qt::AlignLeading);
    lead->addStretch(1);
    row->addLayout(lead, 1);
    // The business name is fixed while the card is built, and stays empty without a business, in
    // which case guidePaperData puts its own wording in. The other values are read from the model
    // at paint time.
    const QString biz = BusinessStore::of(app).business() ? BusinessStore::displayName(*BusinessStore::of(app).business()) : QString();
    // The paper borrows a raw pointer to the model, so pv has to stay in place for as long as the
    // paper can be painted.
    auto *paper = new MGuidePaper([model = pv.get(), biz] { return guidePaperData(*model, false, biz); }, GUIDE_CARD.paperBase);
    paper->setFixedWidth(GUIDE_CARD.paperWidth);
    row->addWidget(paper, 0, Qt::AlignTop);
    outer->addWidget(box);

    auto *links = new QHBoxLayout;
    links->setSpacing(GUIDE_CARD.linksGap);
    links->addWidget(new MGuideRowLink(Icons::ChevronForward(), MGD().greenSoft, MGD().greenInk,
                                       QStringLiteral("עוברים ממערכת אחרת?"), QStringLiteral("כל המסמכים והלקוחות, בלחיצה"),
                                       [&router] { router.go(MScreen(MScreen::Kind::importer)); }));
    links->addWidget(new MGuideRowLink(Icons::ChevronForward(), MGD().blueSoft, MGD().blueInk,
                                       QStringLiteral("עצבו את החשבונית"), QStringLiteral("לוגו, צבעים ופרטים"),
                                       [&router] { router.go(MScreen(MScreen::Kind::docsettings)); }));
    outer->addLayout(links);
    box->installEventFilter(this);
}

// Defined here, where GuideModel is a complete type; the header only declares it.
MGuideCard::~MGuideCard() = default;

// The background is painted by the card itself, underneath box, using box's geometry; the shortcut
// rows below stay outside it and paint their own.
void MGuideCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(box->geometry()), GUIDE_CARD.cardRadius), W::c().card.now());
}

// Starts from freshly loaded answers rather than the preview model's, so the save changes only the
// name and, where needed, the client link.
void MGuideCard::open()
{
    GuideState s = GuideStore::of(app).load();
    // The cut comes before the trim, so spaces at either end count towards the 200 characters.
    const QString typed = nameBox->edit()->text().left(200).trimmed();
    // A stored clientId belongs to the stored name. With "Blue" stored and linked, typing "Blue
    // Ltd" drops the link, or the document would go to the old client under a new name. The link
    // stays if the name is unchanged, if nothing was typed, or if clientMine is set.
    if (!typed.isEmpty() && !isBlank(s.name) && typed != s.name && !isBlank(s.clientId) && !s.clientMine)
        s.clientId.clear();
    // An empty field does not erase a name stored earlier.
    if (!typed.isEmpty())
        s.name = typed;
    // Saved before the host is called, so that a guide opened by the callback can find the new
    // answers.
    GuideModel::keep(app, s);
    if (onOpen) {
        // Without a typed name the guide opens at step 1 with the name field focused. With one it
        // resumes at the stored step and leaves the focus alone.
        if (typed.isEmpty())
            onOpen(1, true);
        else
            onOpen(s.step, false);
    }
}

void MGuideCard::later()
{
    // Nothing here hides the card; this only records the choice in the store.
    GuideStore::of(app).postpone();
}

// ---- MGuideRow ----

MGuideRow::MGuideRow(AppModel &app, std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), onOpen(std::move(onOpen))
{
    setCursor(Qt::PointingHandCursor);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(GUIDE_CARD.rowPad);
    h->setSpacing(GUIDE_CARD.rowGap);
    h->addWidget(guideText(GuideStore::of(app).invoice() ? QStringLiteral("החשבונית הראשונה") : QStringLiteral("המסמך הראשון"),
                        GUIDE_FACES.rowTitle, W::c().ink),
                 1);
    auto *more = guideText(QStringLiteral("להמשך"), Type::choice.at(Type::SEMIBOLD), W::c().accent);
    // A fixed width keeps the link at its own size, so the stretch given to the title takes up the
    // rest of the row.
    more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    h->addWidget(more);
    Kit::speak(this, QStringLiteral("להמשך"));
}

// Public, so the row can be opened without a mouse event; an empty callback is ignored.
void MGuideRow::click()
{
    if (onOpen)
        onOpen();
}

void MGuideRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release, and only inside the row, so pressing and then dragging off cancels the
    // click. Other buttons do nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void MGuideRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), GUIDE_CARD.linkRadius), W::c().card.now());
}
