#pragma once

#include "Desktop/Desk/DeskCol.h"
#include "Desktop/Desk/DeskSort.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The desk table's rows and the page's functions over them, with the row type
// erased: the table itself works on row positions (indices into the page's list).
class DeskSource
{
public:
    virtual ~DeskSource() = default;

    virtual int count() const = 0;
    virtual QString id(int row) const = 0;
    virtual bool sortable(int col) const = 0;
    // Row a belongs before row b in the column's ascending order.
    virtual bool less(int col, int a, int b) const = 0;
    // A stable sort of row positions by a column; descending swaps the
    // comparator's arguments (ties keep their order both ways).
    virtual void sort(int col, bool ascending, std::vector<int> &order) const = 0;
    virtual bool grouped() const = 0;
    virtual QString groupKey(int row) const = 0;
    // Whether the groups are told apart by a number of each row as well
    // (MDeskTable::setGroup with a number), and those numbers in row order.
    virtual bool numbered() const = 0;
    virtual std::vector<int> groupNumbers() const = 0;
    virtual DeskCell cell(int col, int row, bool selected) const = 0;
    // The tooltip over a cell; empty for none.
    virtual QString tip(int col, int row) const = 0;
    virtual void open(int row, bool newTab) const = 0;
    virtual QList<DeskAct> menu(const QList<int> &rows) const = 0;
    virtual bool hasSpace() const = 0;
    virtual void space(int row) const = 0;
};

// The rows of one page, typed. The table keeps one; the typed setters of
// MDeskTable fill it. Callbacks get copies of the rows, so a page may replace the
// rows from inside them.
template<class Row>
class DeskTyped : public DeskSource
{
public:
    QList<Row> rows;
    QList<DeskCol<Row>> cols;
    std::function<QString(const Row &)> group;
    std::function<int(const Row &)> groupNumber; // empty: the groups are told apart by their keys
    std::function<void(const Row &, bool)> openRow;
    std::function<QList<DeskAct>(const QList<Row> &)> menuFor;
    std::function<void(const Row &)> spaceRow;

    // The ranks of a column of names, made by its last sort (see sort()); the
    // rows' or the columns' setter drops them.
    mutable std::vector<int> ranked;
    mutable int rankedCol = -1;
    mutable QString rankedLang;

    void dropRanks()
    {
        ranked = {};
        rankedCol = -1;
    }

    int count() const override { return int(rows.size()); }
    QString id(int row) const override { return deskRowId(rows.at(row)); }
    bool sortable(int col) const override
    {
        return col >= 0 && col < cols.size() && bool(cols.at(col).sort);
    }
    bool less(int col, int a, int b) const override { return cols.at(col).sort(rows.at(a), rows.at(b)); }
    void sort(int col, bool ascending, std::vector<int> &order) const override
    {
        const auto &before = cols.at(col).sort;
        // A column of names is ranked, each name collated once, and the rows
        // are put in the ranks' order without comparing. The ranks stay while
        // the rows, the columns and the language do: the column's next click
        // (the other way, or back to it after another column) collates nothing.
        if (const auto *byName = before.template target<DeskByName<Row>>()) {
            const QString lang = deskNameLanguage();
            if (rankedCol != col || rankedLang != lang) {
                QStringList names;
                names.reserve(rows.size());
                for (const Row &r : rows)
                    names.append(byName->name(r));
                ranked = deskNameRanks(names);
                rankedCol = col;
                rankedLang = lang;
            }
            deskOrderByRank(ranked, ascending, order);
            return;
        }
        const Row *data = rows.constData();
        if (ascending)
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return before(data[a], data[b]); });
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return before(data[b], data[a]); });
    }
    bool grouped() const override { return bool(group); }
    QString groupKey(int row) const override { return group(rows.at(row)); }
    bool numbered() const override { return bool(group) && bool(groupNumber); }
    std::vector<int> groupNumbers() const override
    {
        std::vector<int> out;
        out.reserve(size_t(rows.size()));
        for (const Row &r : rows)
            out.push_back(groupNumber(r));
        return out;
    }
    DeskCell cell(int col, int row, bool selected) const override
    {
        const auto &c = cols.at(col);
        return c.cell ? c.cell(rows.at(row), selected) : DeskCell{};
    }
    QString tip(int col, int row) const override
    {
        const auto &c = cols.at(col);
        return c.tip ? c.tip(rows.at(row)) : QString();
    }
    void open(int row, bool newTab) const override
    {
        if (!openRow)
            return;
        const auto run = openRow;
        const Row copy = rows.at(row);
        run(copy, newTab);
    }
    QList<DeskAct> menu(const QList<int> &which) const override
    {
        if (!menuFor)
            return {};
        const auto build = menuFor;
        QList<Row> picked;
        picked.reserve(which.size());
        for (int i : which)
            picked.append(rows.at(i));
        return build(picked);
    }
    bool hasSpace() const override { return bool(spaceRow); }
    void space(int row) const override
    {
        if (!spaceRow)
            return;
        const auto run = spaceRow;
        const Row copy = rows.at(row);
        run(copy);
    }
};
