#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MarketModel;
class MAreaAddonCard;
class MPage;
class MRouter;
class MScreen;

// The catalogue of the business's add-ons (the route market(category)): a row of
// category chips with their counts, then a grid of cards of at least 260 wide,
// 12 apart: the rentals and lawyers area cards in "all" and "general" for a user
// offered them, then one card per add-on of the category, each saying whether it
// is connected and leading to its page. A chip picks the category on the page
// without changing the route.
class MMarket : public QWidget
{
    Q_OBJECT

public:
    MMarket(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MMarket() override;

    MarketModel &model() const { return *m; }
    // The category shown: the one picked with a chip, else the route's.
    QString category() const;
    void pick(const QString &cat);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *chipRow();

    AppModel &app;
    MRouter &router;
    QString cat;
    std::optional<QString> picked;
    ModelPtr<MarketModel> m;
    MPage *page;
    QPointer<MAreaAddonCard> rentals;
    QPointer<MAreaAddonCard> lawyers;
    bool redrawQueued = false;
};
