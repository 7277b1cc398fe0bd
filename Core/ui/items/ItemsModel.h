#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Item.h"
#include "Core/ui/LostCreate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class ItemsIndex;

// The catalog page's model: the business's items, taken from a recent answer at
// creation (no request; a large one decoded in the pool, shown when it comes)
// and read afresh by load(), which waits for that one. A failed load keeps
// the items and shows its message in `error`; the next load clears it when it
// starts. Only the latest load started applies its answer. What the page's
// search and sorts read of the items is made in the pool when the items come
// (index()). Main thread only.
class ItemsModel : public QObject
{
    Q_OBJECT

public:
    explicit ItemsModel(AppModel &app, QObject *parent = nullptr);
    ~ItemsModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<Item>> &items() const { return items_; }
    const std::optional<QString> &error() const { return error_; }
    // The items with what the search and the sorts read of them (null without
    // items): made for the very list items() holds, its kept parts taken from the
    // pool when they are ready (until then a search or a sort makes them itself).
    const std::shared_ptr<ItemsIndex> &index() const { return kept; }

    // Starts a load and returns at once.
    void load();

Q_SIGNALS:
    void itemsChanged();
    void errorChanged();

private:
    void setItems(std::optional<QList<Item>> value);
    void setError(std::optional<QString> value);
    Task<void> loadTask(qint64 mine);
    // A new index for items(), its kept parts made in the pool.
    void keepIndex();

    AppModel &app;
    std::optional<QList<Item>> items_;
    std::optional<QString> error_;
    std::shared_ptr<ItemsIndex> kept;
    qint64 gen = 0;
    bool recalling = false;       // the recent answer is being decoded
    bool loadAfterRecall = false; // a load asked for meanwhile
    TaskScope tasks;
};

// The catalog's text search: items whose name or description (without quote
// marks, any case) contains a search form of the query, or whose code begins
// with it; a form is also tried as typed on the other keyboard layout. A blank
// query keeps every item. Input order, nothing ranked.
QList<Item> matching(const QList<Item> &items, const QString &query);

// The item sheet's writes. They outlive the sheet that starts them: what they
// report goes through the callbacks, which check the sheet themselves.
namespace ItemWrites {

// What one opening of the item sheet keeps between its saves: its create whose
// answer was lost (LostCreate), and the words of the last save's failure (the
// server's refusal as it sent it, or that the outcome is unknown), for the sheet
// to show under its fields: a toast alone passes while the user is still looking
// at the sheet.
struct Opening
{
    LostCreate<Item> create;
    std::optional<QString> failure;
};

// Creates the item (no id) or updates it, refreshes the catalog, toasts "הפריט
// נשמר" and calls onSaved; a refusal is toasted, a cancel or a failure without
// words shows nothing. ended() comes last, whatever the outcome. An opening, when
// given, carries what the sheet's earlier saves left (see Opening).
Task<void> save(AppModel &app, std::optional<QString> id, Item item, std::function<void()> onSaved,
                std::function<void()> ended, std::shared_ptr<Opening> opening = {});
// Deletes the item, toasts "הפריט נמחק" and calls onDeleted; a refusal is toasted.
Task<void> remove(AppModel &app, QString id, std::function<void()> onDeleted);

} // namespace ItemWrites
