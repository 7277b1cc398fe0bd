#include "Core/data/ClientNameOrder.h"

#include "Core/CollatedKeys.h"

#include <QCollator>
#include <QLocale>

std::vector<qsizetype> nameOrder(const QStringList &names)
{
    // A collator of its own: one collator is not for two threads at once.
    const QCollator collator{QLocale(QStringLiteral("he"))};
    return collatedOrder(names, collator);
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
