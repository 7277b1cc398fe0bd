#pragma once

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// Names in the order of the language shown, as the list pages sort them, with one
// collator made per language (main thread only).

// Name a comes before name b (for a comparison of two; a column sorts by ranks).
bool deskNameBefore(const QString &a, const QString &b);

// The place of each name in collated order: a smaller rank sorts first, and names
// the collator holds equal share a rank. Each distinct name is collated once, so
// sorting a long list compares small numbers instead of texts; the order is the
// one deskNameBefore gives, an empty name first.
std::vector<int> deskNameRanks(const QStringList &names);

// The language names are ordered in now: ranks made in another are not its order.
QString deskNameLanguage();

// Row positions put in the order of their ranks (rank[row], none below 0) in a
// pass or two, without comparing: rows of one rank keep their order in `order`
// either way, as a stable sort by the ranks keeps it.
void deskOrderByRank(const std::vector<int> &rank, bool ascending, std::vector<int> &order);

// The order of a desk table column of names (its `sort`): a column sorted by
// deskByName<Row>(name) ranks its rows with deskNameRanks instead of collating at
// every comparison, in the same order.
//
//     {QStringLiteral("sup"), QStringLiteral("ספק"), st.supWidth, false,
//      deskByName<ExpenseRow>([](const ExpenseRow &r) { return r.supplierName; }), …}
template<class Row>
struct DeskByName
{
    std::function<QString(const Row &)> name;

    bool operator()(const Row &a, const Row &b) const { return deskNameBefore(name(a), name(b)); }
};

template<class Row, class Name>
std::function<bool(const Row &, const Row &)> deskByName(Name name)
{
    return DeskByName<Row>{std::function<QString(const Row &)>(std::move(name))};
}
