#pragma once

#include "Core/data/records/Item.h"

#include <QList>
#include <QString>

#include <vector>

// The catalog's items with what its search and its table's sorts read of each
// item worked out once for the list: from the first search on, the name and
// description in the form the search compares them and the code lower-cased;
// from the first sort by a column, each item's rank in that column's order (the
// names collated in the interface's language, the codes as texts, the prices as
// numbers). A keystroke then only matches, and a header click sorts by small
// numbers. What is kept belongs to the list it was made from: a list replaced
// makes its own. Main thread, as the catalog's page is; an index made in the
// pool is taken with adopt().
//
//   ItemsIndex index(items);
//   for (const qsizetype at : index.matching(query)) ... index.items().at(at) ...
//
// matching() gives the positions of what ::matching() keeps of items().
class ItemsIndex
{
public:
    ItemsIndex() = default;
    explicit ItemsIndex(QList<Item> items);

    const QList<Item> &items() const { return list; }
    // The positions of the items the search keeps for the query, in order.
    QList<qsizetype> matching(const QString &query) const;

    // An item's rank (by position) in a column's ascending order: a smaller rank
    // sorts first, items the order holds equal share one. Names go by the
    // collator of the language they were ranked in (see languageMoved()).
    int nameRank(qsizetype at) const { return ranked(names, Column::name)[size_t(at)]; }
    int skuRank(qsizetype at) const { return ranked(skus, Column::sku)[size_t(at)]; }
    int priceRank(qsizetype at) const { return ranked(prices, Column::price)[size_t(at)]; }
    // The interface's language changed: the names are ranked again when a sort
    // next asks.
    void languageMoved();

    // Makes now what a first search and first sorts would make, the names ranked
    // in `lang`.
    void prepare(const QString &lang);
    // Takes what `made` has made when it was made from this very list (the same
    // items, not equal ones) and tells whether it was; made from a list this one
    // replaced, it gives nothing, and names ranked in another language than the
    // interface's now are not taken. What this index has made already stays.
    bool adopt(ItemsIndex &&made);
    // Whether the searched texts are made (by a first search or adopted).
    bool textsMade() const { return !texts.empty(); }

private:
    enum class Column { name, sku, price };
    struct Texts
    {
        QString name;        // the compared form of the name without quote marks
        QString description; // so too
        QString sku;         // without quote marks, lower-cased
    };
    void makeTexts() const;
    const std::vector<int> &ranked(std::vector<int> &ranks, Column column) const;
    void rankNames(const QString &lang) const;

    QList<Item> list;
    mutable std::vector<Texts> texts; // empty until a search
    mutable std::vector<int> names;   // empty until a sort by name
    mutable QString namesLang;        // the language the names were ranked in
    mutable std::vector<int> skus;
    mutable std::vector<int> prices;
};

// The price an item shows and sorts by: with VAT when the server sent one, else
// before VAT.
Decimal itemShownPrice(const Item &item);
