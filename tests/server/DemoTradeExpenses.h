#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The running costs of the demo's law office and landlord, made once when the demo
// installs, over the same two years back from its calendar's day as the first
// business's expenses, about four to eight a month and none dated after today:
//
//   the law office   its office rent, בזק, the electricity, its legal databases (a
//                    monthly subscription and a yearly one that needs an allocation
//                    number), the bar's yearly dues and court fees (no VAT), a courier,
//                    office supplies, the kitchen's shopping and its accountant;
//   the landlord     the management of one building and the house committee of the
//                    other (no VAT), the buildings' insurance and the municipal tax of
//                    its empty office (no VAT), the shared parts' electricity and water,
//                    the lifts' service, repairs by a plumber, an electrician and a
//                    locksmith, now and then a renovation, its lawyer's leases and its
//                    accountant.
//
// Each record has the shape of the first business's seeded expenses: its own id (a
// prefix per business), its supplier and dealer number, a class DemoDocs::className()
// names, its amounts, an allocation number where one is needed (a few lack it), and a
// document attached or, for a few, missing. A supplier whose latest bill waits among
// the business's received papers has none dated in the week before today: that bill
// is the paper. The same day always makes the same records.
namespace DemoTradeExpenses {

// The business's records, oldest first; none for a business other than those two.
QList<QJsonObject> of(const QString &business, const QDate &today);

} // namespace DemoTradeExpenses
