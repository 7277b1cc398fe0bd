/*
 * Draws the add-on catalogue as chips over a grid of cards, both worked out afresh from Market and
 * the model's flags. A change in the model, the integrations or the user queues one redraw(),
 * which swaps the whole content, while picking a chip redraws at once. The two area cards are the
 * exception: they are made once and carried from one content to the next. The model is loaded at
 * each show, so the first drawing, done in the constructor, uses the flags it holds by then.
 */
#include "Desktop/Market/MMarket.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/market/Market.h"
#include "Core/ui/market/MarketModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFormCols.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Cases/MLawyersAddonCard.h"
#include "Desktop/Components/MAddonCard.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Integrations/MAddonMark.h"
#include "Desktop/Rentals/MTenantsAddonCard.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct MarketStyle
{
    qreal minColumn = 260;
    qreal gap = 12;
    int chipGap = 8;
    int chipsToGrid = 16;
    qreal markBox = 24;
};

const MarketStyle MARKET;

} // namespace

MMarket::MMarket(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), cat(screen.id()), m(new MarketModel(app))
{
    setObjectName(QStringLiteral("MMarket"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, Market::title(cat), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    // Several signals in one turn of the event loop give one redraw: the first sets the flag and
    // starts a zero timer, the others return. The flag is cleared before redraw(), so a change
    // signalled during the drawing queues another.
    const auto later = [this] {
        if (redrawQueued)
            return;
        redrawQueued = true;
        QTimer::singleShot(0, this, [this] {
            redrawQueued = false;
            redraw();
        });
    };
    connect(m.get(), &MarketModel::changed, this, later);
    IntegrationsStore &ints = AppStores::of(app).integrations();
    connect(&ints, &IntegrationsStore::shopifyChanged, this, later);
    connect(&ints, &IntegrationsStore::wooChanged, this, later);
    connect(&ints, &IntegrationsStore::wixChanged, this, later);
    connect(&ints, &IntegrationsStore::zapChanged, this, later);
    connect(&app, &AppModel::meChanged, this, later);
    redraw();
}

MMarket::~MMarket()
{
    // Cut first, so that no signal of the model reaches the page while its members are being
    // destroyed.
    m->disconnect(this);
}

void MMarket::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

QString MMarket::category() const
{
    return picked.value_or(cat);
}

void MMarket::pick(const QString &c)
{
    // An empty optional equals no string, so the first pick goes through even when it names the
    // route's own category.
    if (picked == c)
        return;
    picked = c;
    redraw();
}

void MMarket::redraw()
{
    page->setTitle(Market::title(category()));
    // The area cards keep their state (a switch under way) across redraws.
    for (QWidget *card : {static_cast<QWidget *>(rentals.data()), static_cast<QWidget *>(lawyers.data())}) {
        // Taken out of the old content before setContent() replaces it, so the cards do not share
        // its fate. They stay hidden unless content() puts them in the new grid.
        if (card) {
            card->hide();
            card->setParent(this);
        }
    }
    page->setContent(content());
}

QWidget *MMarket::chipRow()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("chips"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(MARKET.chipGap);
    const QList<MarketAddon> listed = Market::pool(app, m->flags());
    for (const MarketChip &c : Market::chips(app, listed)) {
        const QString id = c.id;
        auto *chip = new MChoiceChip(c.text, id == category(), [this, id] { pick(id); });
        chip->setObjectName(QStringLiteral("chip:") + id);
        row->addWidget(chip);
    }
    row->addStretch(1);
    return w;
}

QWidget *MMarket::content()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(MARKET.chipsToGrid);
    col->addWidget(chipRow());
    auto *grid = new MFormCols(MARKET.minColumn, MARKET.gap);
    grid->setObjectName(QStringLiteral("grid"));
    const QString shown = category();
    if (Market::areaCategory(shown)) {
        if (Market::rentalsCard(app)) {
            // Made on first need and then reused; the QPointer turns null if the card is deleted,
            // and a new one is made.
            if (!rentals)
                rentals = new MTenantsAddonCard(app, router);
            grid->addWidget(rentals);
            // redraw() hid the card explicitly, and a new parent does not undo that.
            rentals->show();
        }
        if (Market::lawyersCard(app)) {
            if (!lawyers)
                lawyers = new MLawyersAddonCard(app, router);
            grid->addWidget(lawyers);
            lawyers->show();
        }
    }
    for (const MarketAddon &a : Market::inCategory(Market::pool(app, m->flags()), shown)) {
        QWidget *mark = nullptr;
        // Other categories pass a null mark.
        if (a.cat == u"ecommerce")
            mark = new MAddonMark(a.id, MARKET.markBox, 0.6);
        auto *card = new MAddonCard({a.name, a.desc, a.isNew, a.on ? QStringLiteral("מחובר") : QStringLiteral("לא מחובר"),
                                      a.on, mark});
        card->setObjectName(QStringLiteral("addon:") + a.id);
        const QString id = a.id;
        auto *btn = new MBtn(a.on ? QStringLiteral("ניהול") : QStringLiteral("חיבור"), a.on ? MBtnKind::ghost : MBtnKind::grey,
                             [this, id] { router.go(MScreen::addon(id)); });
        btn->setObjectName(QStringLiteral("open"));
        card->setButton(btn);
        grid->addWidget(card);
    }
    col->addWidget(grid);
    col->addStretch(1);
    return w;
}
