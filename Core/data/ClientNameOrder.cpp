#include "Core/data/ClientNameOrder.h"

#include "Core/CollatedKeys.h"
#include "Core/ThreadPool.h"

#include <QCollator>
#include <QLocale>

#include <memory>
#include <mutex>

namespace {

// The last order made and the names it was made from. The same clients come
// back again and again: the list opens from the recent answers and the server's
// answer follows with the same names, and it is read again after each change
// and while logos are looked for. Names the same, place by place, have the same
// order: collating thousands of names again was most of such a read's work.
struct LastOrder
{
    QStringList names;
    std::vector<qsizetype> order;
};

// Names below which an order is made afresh and not kept: a short list costs
// little to collate, and must not push a long one out.
constexpr qsizetype KEPT_FROM = 500;

std::mutex lastGuard;
std::shared_ptr<const LastOrder> lastOrder; // guarded by lastGuard

std::shared_ptr<const LastOrder> takenLast()
{
    const std::lock_guard<std::mutex> lock(lastGuard);
    return lastOrder;
}

} // namespace

std::vector<qsizetype> nameOrder(const QStringList &names, std::vector<std::shared_ptr<const void>> *spent)
{
    const auto collated = [&names, spent] {
        // A collator of its own: one collator is not for two threads at once.
        const QCollator collator{QLocale(QStringLiteral("he"))};
        return collatedOrder(names, collator, spent);
    };
    if (names.size() < KEPT_FROM)
        return collated();
    if (const std::shared_ptr<const LastOrder> last = takenLast(); last && last->names == names)
        return last->order;
    std::vector<qsizetype> order = collated();
    auto made = std::make_shared<const LastOrder>(LastOrder{names, order});
    std::shared_ptr<const LastOrder> replaced;
    {
        const std::lock_guard<std::mutex> lock(lastGuard);
        replaced = std::exchange(lastOrder, std::move(made));
    }
    // Thousands of names, when no list holds them any more, are freed in the pool.
    if (replaced && spent)
        spent->push_back(std::move(replaced));
    else if (replaced)
        Async::releaseInPool(std::move(replaced));
    return order;
}

QList<Client> inNameOrder(QList<Client> clients)
{
    QStringList names;
    names.reserve(clients.size());
    for (const Client &c : std::as_const(clients))
        names.append(c.name);
    const std::vector<qsizetype> order = nameOrder(names);
    // The rows are put in that order within the list itself, cycle by cycle of
    // the order: no second list of thousands of rows is made and the first freed.
    clients.detach();
    std::vector<bool> placed(order.size(), false);
    for (qsizetype start = 0; start < clients.size(); ++start) {
        if (placed[size_t(start)] || order[size_t(start)] == start)
            continue;
        Client held = std::move(clients[start]);
        qsizetype at = start;
        for (;;) {
            placed[size_t(at)] = true;
            const qsizetype from = order[size_t(at)];
            if (from == start) {
                clients[at] = std::move(held);
                break;
            }
            clients[at] = std::move(clients[from]);
            at = from;
        }
    }
    return clients;
}
