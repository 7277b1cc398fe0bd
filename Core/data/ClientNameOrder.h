#pragma once

#include "Core/data/records/Client.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

// The clients' Hebrew name order; clients whose names compare equal keep their
// order. Each name is collated once, or, where all are of plain letters, digits
// and punctuation, ranked by a table (Core/CollatedKeys.h); inside a pool job
// that may spread its work (an answer decoded in the pool, Core/Spread.h) a long
// list's names are keyed and put in order in parts on the pool's threads. The
// last order of a long list is kept with its names: the same names again, place
// by place (the list read once more), give it back without collating them. Any
// thread.

// The names' positions in that order.
//   const std::vector<qsizetype> order = nameOrder(names);
//   ... row i is the client named names[order[i]] ...
// What the ordering leaves to free (the names' keys, an order no longer kept)
// goes to `spent` when given, for the caller to free once its own work is done
// (collatedOrder()); otherwise it is freed in the pool at once.
std::vector<qsizetype> nameOrder(const QStringList &names, std::vector<std::shared_ptr<const void>> *spent = nullptr);

// The clients put in that order, within their own list: the rows are moved, not
// copied, when the list is their only holder.
//   QList<Client> shown = inNameOrder(std::move(decoded));
QList<Client> inNameOrder(QList<Client> clients);
