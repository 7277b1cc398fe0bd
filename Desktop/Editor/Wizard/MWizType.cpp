/*
 * Builds the document-type step: the chosen client with a link back, a grid of type tiles, an
 * error text and a spinner. The connected signals of the model and of BusinessStore all run
 * redraw(), which refills the texts and replaces the tiles from the present state. Pressing a
 * type's tile goes to create(), which has the model make a draft and then puts the editor in this
 * step's place. Pressing the "other" tile goes to openOther(), which sets showAll, redraws and
 * spreads the remaining types out.
 */
#include "Desktop/Editor/Wizard/MWizType.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/ReduceMotion.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Editor/Wizard/MSteps.h"
#include "Desktop/Editor/Wizard/WizTile.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// who and name share the size 20.4 and differ in weight alone, so the label and the client's name
// read as one line.
struct WizTypeStyle
{
    qreal cardPad = 24;
    int cardGap = 10;
    Type::Face who{20.4, Type::REGULAR};
    Type::Face name{20.4, Type::HEAVY};
    qreal link = 15.4;
    Type::Face heading = Type::headline;
    int headingAbove = 26;
    int headingBelow = 16;
    Type::Face error = Type::callout;
    int errorAbove = 14;
};
const WizTypeStyle WTYPE;

} // namespace

// A screen that carries no client id gives the model the word "none" in its place.
MWizType::MWizType(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router),
      m(new WizTypeModel(app, screen.text().value_or(QStringLiteral("none")), this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new MPage(router, MScreen(MScreen::Kind::wtype).title(), this);
    outer->addWidget(page);
    page->setTop(new MSteps(router, 2));
    page->setShowNew(true);
    page->setBack(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *card = new MCard(WTYPE.cardPad);
    auto *row = new QWidget;
    auto *rowBox = new QHBoxLayout(row);
    rowBox->setContentsMargins(0, 0, 0, 0);
    rowBox->setSpacing(WTYPE.cardGap);
    auto *who = new MText(QStringLiteral("לקוח:"));
    who->setFont(WTYPE.who);
    who->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    rowBox->addWidget(who);
    clientName = new MText;
    clientName->setFont(WTYPE.name);
    clientName->setObjectName(QStringLiteral("wizClientName"));
    // Maximum lets the name shrink but not grow past its text, so the change link stays right
    // beside it and the stretch takes the rest.
    clientName->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    rowBox->addWidget(clientName);
    auto *change = new MLink(QStringLiteral("שינוי"), WTYPE.link);
    change->setObjectName(QStringLiteral("wizChange"));
    // this->router names the member; a bare router would mean the constructor's parameter, which
    // the lambda does not capture.
    change->setAction([this] { this->router.back(); });
    rowBox->addWidget(change, 0, Qt::AlignVCenter);
    rowBox->addStretch();
    card->addWidget(row);
    column->addWidget(card);

    column->addSpacing(WTYPE.headingAbove);
    auto *heading = new MText(QStringLiteral("סוג המסמך"));
    heading->setFont(WTYPE.heading);
    column->addWidget(heading);
    column->addSpacing(WTYPE.headingBelow);

    tiles = new WizTileGrid;
    column->addWidget(tiles);

    error = new MText;
    error->setObjectName(QStringLiteral("wizError"));
    error->setFont(WTYPE.error);
    error->setColor(W::c().danger);
    error->setMaxLines(0);
    KitAccess::markMessage(error); // a refused draft is told to a reader as it shows
    error->setContentsMargins(0, WTYPE.errorAbove, 0, 0);
    column->addSpacing(WTYPE.errorAbove);
    column->addWidget(error);
    spinner = new MSpinner(MSpinner::Size::Small);
    column->addSpacing(WTYPE.errorAbove);
    column->addWidget(spinner, 0, Qt::AlignLeading);
    column->addStretch();
    page->setContent(content);

    // All connections and a first redraw() come before load(), so the step has its waiting look at
    // once and no change made during load() is missed.
    connect(m, &WizTypeModel::clientChanged, this, &MWizType::redraw);
    connect(m, &WizTypeModel::errorChanged, this, &MWizType::redraw);
    connect(m, &WizTypeModel::busyChanged, this, &MWizType::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, &MWizType::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MWizType::redraw);
    redraw();
    m->load();
}

MWizType::~MWizType() = default;

QStringList MWizType::tileKeys() const
{
    QStringList keys;
    for (WizTile *t : tiles->tiles())
        keys.append(t->key());
    return keys;
}

WizTile *MWizType::tile(const QString &key) const
{
    return tiles->tile(key);
}

QString MWizType::clientText() const
{
    return clientName->shown();
}

QString MWizType::errorText() const
{
    // isVisibleTo(this) asks whether the error would show if the step did, so the answer is right
    // even while the step itself is hidden.
    return error->isVisibleTo(this) ? error->shown() : QString();
}

void MWizType::redraw()
{
    if (m->client()) {
        // A client's name is data and is shown as it stands; the placeholder below is interface
        // text, so the flag is switched back for it.
        clientName->setVerbatim(true);
        clientName->setText(m->client()->name);
    } else {
        clientName->setVerbatim(false);
        clientName->setText(QStringLiteral("עוד לא נבחר"));
    }
    error->setText(m->error().value_or(QString()));
    error->setVisible(m->error().has_value());
    spinner->setVisible(m->busy());

    // Stays empty while no business is loaded; the offered types and their split are then worked
    // out without an entity type.
    const std::optional<QString> entity =
        BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->entityType) : std::nullopt;
    const QList<DocType> offered = WizardSteps::offeredTypes(BusinessStore::of(app).catalog(), entity);
    const WizardSteps::TypeSplit split = WizardSteps::splitTypes(offered, entity);
    const bool busy = m->busy();
    QList<WizTile *> list;
    // The helper itself lives only during this call and may hold references, but the tile's action
    // copies t, since split is gone by the time of a press.
    const auto typeTile = [&](const DocType &t) {
        auto *tile = new WizTile(t.key, t.name, QString());
        // busyChanged runs redraw(), so the tiles are rebuilt disabled while a draft is being made
        // and a second press cannot start another.
        tile->setEnabled(!busy);
        tile->setAction([this, t] { create(t); });
        list.append(tile);
    };
    for (const DocType &t : split.primary)
        typeTile(t);
    // The place of the first tile after the primary ones. With 3 primary and 4 other types, the
    // "other" tile stands at 3, and once opened its types fill 3 to 6.
    const int from = int(split.primary.size());
    const int count = int(split.other.size());
    // Once opened, the other types stay spread out through later redraws. With none to offer, the
    // "other" tile is left out.
    if (showAll) {
        for (const DocType &t : split.other)
            typeTile(t);
    } else if (count > 0) {
        auto *other = new WizTile(QString::fromLatin1(WizardSteps::OTHER_KEY), QStringLiteral("אחר"),
                                  WizardSteps::otherSubtitle(count));
        other->setEnabled(!busy);
        other->setAction([this, from, count] { openOther(from, count); });
        list.append(other);
    }
    tiles->setTiles(list);
}

void MWizType::create(const DocType &type)
{
    // The draft's id may arrive after the step is gone, so the callback holds a QPointer and then
    // does nothing.
    const QPointer<MWizType> self(this);
    m->create(type, [self](const QString &id) {
        if (self)
            self->router.replace(MScreen::of(MScreen::Kind::editor, id));
    });
}

// The order matters: the ghost is copied from the "other" tile before redraw() replaces it,
// showAll is set before redraw() because it selects the full list, and the spread starts last,
// when the new tiles are in the grid.
void MWizType::openOther(int from, int count)
{
    if (showAll)
        return;
    WizardSteps::TypeSpread spread;
    spread.at = QDateTime::currentMSecsSinceEpoch();
    spread.from = from;
    spread.count = count;
    // Carries the reduced-motion setting as it stands at the press along with the spread.
    spread.reduce = ReduceMotion::on();
    spreadAt = spread;
    // The ghost is a still copy of the "other" tile, drawn only by the spread.
    const WizTile *other = tiles->tile(QString::fromLatin1(WizardSteps::OTHER_KEY));
    WizTile *ghost = other ? new WizTile(other->key(), other->title(), other->subtitle()) : nullptr;
    // Gives the ghost the same enabled state redraw() gives the real tiles, so the copy matches
    // the tile it stands for.
    if (ghost)
        ghost->setEnabled(!m->busy());
    showAll = true;
    redraw();
    tiles->spreadOut(spread, ghost);
}
