#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Item.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppModel;
class ExpSuggestSheet;
class ItemsIndex;
class ItemsModel;
class MDeskTable;
class MItemSheet;
class MSheet;

// A row of the catalog's table: an item by its place in the index it was found
// in, whose kept sort keys the columns order it by.
struct ItemRow
{
    std::shared_ptr<const ItemsIndex> index;
    qsizetype at = 0;

    const Item &c() const;
};
QString deskRowId(const ItemRow &row);

// The catalog page: the business's items in a desk table under a bar (search,
// count, new item, suggestions for the field of activity, CSV export), with a side
// panel for the picked item. The items come from an ItemsModel made for the page
// and read once when it first shows; the sheets' callbacks and the ideas strip
// read them again. An item shows and sorts by its price with VAT when the server
// sent one, else by its price before VAT.
class MItems : public MDeskPage
{
    Q_OBJECT

public:
    MItems(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MItems() override;

    ItemsModel &model() const { return *m; }

    // Worked out afresh: the shown items, the picked ones among them, and the item
    // names the business's suggestions offer that the catalog lacks.
    QList<Item> shown() const;
    QList<Item> picked() const;
    QStringList ideas() const;

    // The price an item shows and sorts by.
    static Decimal displayPrice(const Item &item);
    // Suggested names not yet in the catalog (names compared trimmed, in any case).
    static QStringList newIdeas(const QList<Item> &all, const QStringList &candidates);
    // The table's columns (the benchmark draws them too).
    static QList<DeskCol<ItemRow>> columns();
    // The table's rows: the items of `index` at the positions given.
    static QList<ItemRow> rowsOf(const std::shared_ptr<const ItemsIndex> &index, const QList<qsizetype> &at);

    // The open sheets, for tests and pictures.
    MSheet *itemSheet() const;
    MItemSheet *itemForm() const { return form; }
    std::optional<Item> editing() const { return edit; }
    bool isNewOpen() const { return newOpen; }
    ExpSuggestSheet *suggestSheet() const { return suggest; }

    void openNew();
    void openEdit(const Item &item);
    void openSuggest();
    void exportCsv();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw() override;
    // The positions in the model's index of the shown items, and the picked ones
    // among those.
    QList<qsizetype> shownAt() const;
    QList<Item> pickedAmong(const QList<qsizetype> &shownAt) const;
    void fillPanel(const QList<Item> &picks);
    MDeskTable *makeTable();
    void closeSheet(bool reload);
    void closeSuggest(bool reload);

    AppModel &app;
    ModelPtr<ItemsModel> m;
    QWidget *ideasBtn = nullptr;
    MItemSheet *form = nullptr;
    ExpSuggestSheet *suggest = nullptr;
    std::optional<Item> edit;
    bool newOpen = false;
    QString footerKey;
};
