#pragma once

#include <QList>
#include <QString>

class AppModel;

// The catalogue of the business's add-ons: one row per integration the signed-in
// user may see (Drive backup, the three online stores, the own accountant, API
// keys, AI apps, Zapier and Make), in a fixed order, each with its category and
// whether it is connected. Names and descriptions are Hebrew source texts (or
// brand names), translated where they are drawn.
struct MarketAddon
{
    QString id;   // also the payload of the add-on's route
    QString cat;  // category id
    QString name;
    QString desc;
    bool on = false;    // connected
    bool isNew = false; // draws the "new" badge

    friend bool operator==(const MarketAddon &, const MarketAddon &) = default;
};

// One category of the chips row.
struct MarketCat
{
    QString id;
    QString label;
};

// A chip as the row shows it: its category, its text ("label · count") and count.
struct MarketChip
{
    QString id;
    QString text;
    int count = 0;

    friend bool operator==(const MarketChip &, const MarketChip &) = default;
};

namespace Market {

// The categories in chip order: all, payments, ecommerce, accounting, general.
const QList<MarketCat> &cats();

// The four yes/no facts the catalogue reads itself, apart from the model's state.
struct Flags
{
    bool aiOn = false;    // an AI app is connected
    bool accountantOn = false;   // the business has an accountant
    bool apiOn = false;   // an API key is active
    bool driveOn = false; // the Drive backup is active
};

// The add-ons the signed-in user may see, in catalogue order. Without a user only
// the Drive backup; a store or the automations only once their state is loaded
// and offered to the business.
QList<MarketAddon> pool(const AppModel &app, Flags flags = {});

// Whether the rentals (lawyers) area card is shown in the "all" and "general"
// categories: the area is offered to the user, who may view documents.
bool rentalsCard(const AppModel &app);
bool lawyersCard(const AppModel &app);

// The page title of a category, as a source text for the page frame to translate:
// its label ("all" for an unknown id; a title key of its own for "payments" outside
// Hebrew, where the word differs as a title).
QString title(const QString &cat);

// The chips shown for the listed add-ons: "all" always, another category when an
// add-on of it is listed; the counts of "all" and "general" take in the area cards.
QList<MarketChip> chips(const AppModel &app, const QList<MarketAddon> &listed);

// The add-ons of a category ("all": every one); none for an unknown category.
QList<MarketAddon> inCategory(const QList<MarketAddon> &listed, const QString &cat);

// Whether the category shows the area cards ("all" and "general").
bool areaCategory(const QString &cat);

} // namespace Market
