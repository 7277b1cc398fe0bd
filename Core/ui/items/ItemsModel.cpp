#include "Core/ui/items/ItemsModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/UserMessage.h"
#include "Core/data/I18n.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/items/ItemsIndex.h"
#include "Core/ThreadPool.h"

#include <algorithm>
#include <utility>
#include <vector>

ItemsModel::ItemsModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // The names are ranked again in the new language when a sort next asks.
    connect(&app, &AppModel::langChanged, this, [this] {
        if (kept)
            kept->languageMoved();
    });
    // From the recent answers: a small catalog at once, before this returns; a
    // large one is parsed and decoded in the pool, and shown when it comes. A load
    // asked for meanwhile waits for it (load()).
    recalling = true;
    tasks.start("recall", [this]() -> Task<void> {
        auto reading = apiOf<ItemsApi>(this->app).recall([](ItemsApi &a) { return a.items(); });
        std::optional<QList<Item>> known = co_await std::move(reading);
        recalling = false;
        if (known && !items_ && !Async::isCancelled())
            setItems(std::move(known));
        // From the event loop: the catalog is painted first, and the fresh one's
        // decoding does not share the processor with that paint.
        if (std::exchange(loadAfterRecall, false))
            QMetaObject::invokeMethod(this, &ItemsModel::load, Qt::QueuedConnection);
    });
}

ItemsModel::~ItemsModel()
{
    // A catalog of thousands and what its index made of it take milliseconds to
    // free: not on the main thread.
    Async::releaseInPool(std::move(items_));
    if (kept)
        Async::releaseInPool(std::move(kept));
}

void ItemsModel::setItems(std::optional<QList<Item>> value)
{
    // An equal list (a read again) leaves the one held in place, and with it the
    // index made of it and the rows the page's table holds.
    if (value == items_) {
        Async::releaseInPool(std::move(value));
        return;
    }
    // The index follows the list before anyone hears of it; the list before is
    // freed in the pool once the views hold the new one.
    std::optional<QList<Item>> old = std::exchange(items_, std::move(value));
    keepIndex();
    Q_EMIT itemsChanged();
    Async::releaseInPool(std::move(old));
}

void ItemsModel::keepIndex()
{
    if (!items_) {
        if (kept)
            Async::releaseInPool(std::exchange(kept, nullptr));
        tasks.cancel("kept");
        return;
    }
    if (kept && kept->items().constData() == items_->constData())
        return;
    // The index before goes in the pool too, unless the page's table still holds it.
    if (std::shared_ptr<ItemsIndex> before = std::exchange(kept, std::make_shared<ItemsIndex>(*items_)))
        Async::releaseInPool(std::move(before));
    if (items_->isEmpty()) {
        tasks.cancel("kept");
        return;
    }
    // Until they come, a keystroke or a click makes what it reads itself. The
    // list handed on, not kept here as well: a task that ends after the catalog
    // was replaced would free its items on the main thread.
    tasks.start("kept", [this, list = *items_, lang = I18n::lang()]() mutable {
        return Async::preparedInPool<ItemsIndex>(std::move(list), lang, [this](ItemsIndex &made) {
            if (kept)
                kept->adopt(std::move(made));
        });
    });
}

void ItemsModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &ItemsModel::errorChanged);
}

void ItemsModel::load()
{
    // Beside a large remembered catalog decoded in the pool, the fresh one would
    // halve its speed on a small machine: it is asked for once that one is shown.
    if (recalling) {
        loadAfterRecall = true;
        return;
    }
    const qint64 mine = ++gen;
    tasks.start([this, mine]() { return loadTask(mine); });
}

Task<void> ItemsModel::loadTask(qint64 mine)
{
    setError(std::nullopt);
    try {
        auto reading = apiOf<ItemsApi>(app).items();
        QList<Item> list = co_await std::move(reading);
        if (mine == gen)
            setItems(std::move(list));
    } catch (const ApiException &e) {
        if (mine == gen)
            setError(userMessage(e));
    }
}

QList<Item> matching(const QList<Item> &items, const QString &query)
{
    const QStringList forms = searchQs(query);
    if (forms.isEmpty())
        return items;
    // The forms read once for the whole list, not once an item.
    std::vector<std::pair<SearchForm, QString>> looked;
    for (const QString &form : forms)
        looked.emplace_back(SearchForm(form, Qt::CaseInsensitive), form.toLower());
    QList<Item> kept;
    for (const Item &item : items) {
        const QString name = searchBare(item.name);
        const QString description = searchBare(item.description);
        const QString sku = searchBare(item.sku).toLower();
        for (const auto &[form, lower] : looked) {
            if (form.in(name) || form.in(description) || sku.startsWith(lower)) {
                kept.append(item);
                break;
            }
        }
    }
    return kept;
}

namespace ItemWrites {

Task<void> save(AppModel &app, std::optional<QString> id, Item item, std::function<void()> onSaved,
                std::function<void()> ended, std::shared_ptr<Opening> opening)
{
    if (!id && opening)
        id = opening->create.made();
    const bool creating = !id;
    if (opening)
        opening->failure.reset();
    try {
        ItemsApi *api = &apiOf<ItemsApi>(app);
        if (const std::optional<Item> owed = creating && opening ? opening->create.owedBefore(item) : std::nullopt) {
            auto again = api->createItem(*owed);
            const QString made = co_await std::move(again);
            opening->create.madeAs(made);
            id = made;
        }
        if (id) {
            auto call = api->updateItem(*id, item);
            co_await std::move(call);
        } else {
            auto call = api->createItem(item);
            const QString made = co_await std::move(call);
            if (opening)
                opening->create.madeAs(made);
        }
        auto refresh = BusinessStore::of(app).refreshCatalog();
        co_await std::move(refresh);
        app.toast(QStringLiteral("הפריט נשמר"));
        onSaved();
    } catch (const ApiException &e) {
        if (creating && opening)
            opening->create.failed(item, e.code == ErrorCode::OUTCOME_UNKNOWN);
        const QString text = userMessage(e);
        if (opening)
            opening->failure = text;
        app.toast(text);
    } catch (...) {
        // Cancelled, or a failure without words: the sheet stays as it is.
    }
    ended();
}

Task<void> remove(AppModel &app, QString id, std::function<void()> onDeleted)
{
    bool lost = false;
    try {
        auto call = apiOf<ItemsApi>(app).deleteItem(id);
        co_await std::move(call);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
        lost = e.code == ErrorCode::OUTCOME_UNKNOWN;
        if (!lost)
            co_return;
    } catch (...) {
        // Cancelled, or a failure without words: the sheet stays open.
        co_return;
    }
    if (lost) {
        // The answer lost: the catalogue read again tells whether the item is gone.
        std::optional<bool> held;
        try {
            auto reading = apiOf<ItemsApi>(app).items();
            const QList<Item> items = co_await std::move(reading);
            held = std::any_of(items.cbegin(), items.cend(), [&](const Item &i) { return i.id == id; });
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // Unread: the toast says the outcome is not known, and deleting again is harmless.
        }
        if (!held)
            co_return;
        if (*held) {
            app.toast(QStringLiteral("לא נמחק. אפשר לנסות שוב."));
            co_return;
        }
    }
    app.toast(QStringLiteral("הפריט נמחק"));
    onDeleted();
}

} // namespace ItemWrites
