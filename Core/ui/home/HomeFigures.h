#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/ui/home/HomeRules.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The home screen's figures over the months the user chose: income per month,
// revenue and output VAT of the period, what clients still owe, and (for a
// business that records expenses) expenses per month with the VAT claimed. Pure
// and exact: the same arguments give the same figures, nothing is rounded, and
// record dates are compared as texts.
//
//   HomeFigures f = HomeFigures::of(docs, expenses, 12, withVat, signs, today, patur, sample);
struct HomeFigures
{
    QList<YearMonth> months; // oldest first, the current month last
    QList<Doc> inPeriod;     // issued on or after the period start, input order
    QList<Decimal> monthly;  // income per month of `months`
    Decimal revenue;
    Decimal vat;
    QList<Doc> open; // documents with an open amount, input order
    Decimal openSum; // in shekels
    // All three present, or none (no recent expenses, not loaded, or the sample).
    std::optional<QList<Decimal>> expMonthly;
    std::optional<Decimal> expTotal;
    std::optional<Decimal> vatClaimed;

    // docs: the business's documents; expenses: the last twelve months' (absent
    // when not loaded or not visible); signs: document type key to income sign;
    // now: today (its month alone counts); patur: an exempt dealer; sample: the
    // documents are the sample mode's.
    static HomeFigures of(const QList<Doc> &docs, const std::optional<QList<Expense>> &expenses, qint64 period,
                          bool withVat, const QHash<QString, qint64> &signs, const LocalDate &now, bool patur,
                          bool sample);

    // The open documents by due date (else issue date), dateless ones first,
    // ties in their order.
    QList<Doc> openByDue() const;

    friend bool operator==(const HomeFigures &, const HomeFigures &) = default;
};

// The first day of the twelve-month expense window ending with the current
// month in Israel: on 2024-03-15, "2023-04-01".
QString homeExpensesFrom();
// The same for a given day.
QString homeExpensesFrom(const LocalDate &today);

// What clients owe by how long it is overdue: four (label, shekels) pairs, in the
// order "שוטף", "1–30 ימים", "31–60 ימים", "60+ ימים".
QList<std::pair<QString, Decimal>> homeAgeing(const QList<Doc> &docs, const LocalDate &now);

// One row of the main clients: a client (id absent for the rest row and for
// documents without a client id), its name and income in shekels.
struct HomeShare
{
    std::optional<QString> id;
    QString name;
    Decimal value;

    friend bool operator==(const HomeShare &, const HomeShare &) = default;
};
size_t qHash(const HomeShare &s, size_t seed = 0) noexcept;

// The clients ranked by the income of their documents: at most six rows, largest
// first, then one rest row for the others.
struct HomeShares
{
    QList<HomeShare> rows;
    Decimal total;  // of every remaining client, the rest included
    Decimal max = 1; // the largest value; 1 when no client remains
    bool isEmpty = true;

    // received: an exempt dealer (receipts by their paid total); otherwise the
    // signs rule on total (withVat) or subtotal.
    static HomeShares of(const QList<Doc> &docs, const QHash<QString, qint64> &signs, bool withVat, bool received);
    // The same over documents held elsewhere (none of them copied).
    static HomeShares of(const QList<const Doc *> &docs, const QHash<QString, qint64> &signs, bool withVat,
                         bool received);

    friend bool operator==(const HomeShares &, const HomeShares &) = default;
};

// The open documents of a list as the board counts them, which no choice of
// the overview changes: each one's amount left in shekels and the day its age
// counts from, their sum, and the first rows in charges-due order. Any thread.
struct HomeOpenDocs
{
    struct Open
    {
        Decimal left;
        std::optional<qint64> day; // the due date's epoch day, else the issue date's; none when neither reads
    };
    QList<Open> each; // in list order
    Decimal sum;
    QList<Doc> due; // the first dueRows in charges-due order

    static HomeOpenDocs of(const QList<Doc> &docs, qsizetype dueRows);
};

// What the home screen draws of its document figures, worked out in one pass
// without copying the documents: the values of HomeFigures::of over the same
// arguments, homeAgeing of its open documents, the first rows of its
// openByDue() and the main clients (HomeShares::of its period's documents,
// sharesWithVat and sharesReceived as that takes them).
//
//   HomeBoard b = HomeBoard::of(docs, 12, withVat, signs, today, patur, sample, 6, withVat, patur);
struct HomeBoard
{
    QList<YearMonth> months;
    QList<Decimal> monthly;
    Decimal revenue;
    Decimal vat;
    qsizetype openCount = 0;
    Decimal openSum;
    QList<std::pair<QString, Decimal>> ageing;
    QList<Doc> due; // the first dueRows of the open documents in charges-due order
    HomeShares shares;

    static HomeBoard of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                        const LocalDate &now, bool patur, bool sample, qsizetype dueRows, bool sharesWithVat,
                        bool sharesReceived);
    // The same from the list's open documents (`open` worked out from docs, its
    // due rows the board's).
    static HomeBoard of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                        const LocalDate &now, bool patur, bool sample, const HomeOpenDocs &open, bool sharesWithVat,
                        bool sharesReceived);

    friend bool operator==(const HomeBoard &, const HomeBoard &) = default;
};

// HomeFigures' expense figures alone (expMonthly, expTotal, vatClaimed): none when
// it has none.
struct HomeExpenses
{
    QList<Decimal> monthly;
    Decimal total;
    Decimal claimed;

    static std::optional<HomeExpenses> of(const std::optional<QList<Expense>> &expenses, qint64 period,
                                          bool withVat, const LocalDate &now, bool patur, bool sample);
};

// What a board reads of a list of documents that depends on no choice of the
// overview nor on the day: worked out once for a list where it is decoded and
// kept with its decoded rows (DocsApi::documentsWith), so that a board for the
// choices of a later opening works out only what depends on them. In a pool
// job that may spread (Core/Spread.h) its parts are worked out side by side.
// Any thread.
struct HomeDocsIndex
{
    QList<qsizetype> newest;   // HomeRules::newestFirst(docs)
    HomeClientDocs clientDocs; // HomeClientDocs::of(docs)
    HomeOpenDocs open;         // HomeOpenDocs::of(docs, HomeBoardFor::DUE_ROWS)

    static HomeDocsIndex of(const QList<Doc> &docs);
};

// The home screen's board with the choices it was worked out for, the documents
// held shared (never copied): whoever holds one tells by serves() whether it is
// the board of the choices of now. Any thread.
struct HomeBoardFor
{
    static constexpr qsizetype DUE_ROWS = 6; // the charges to collect the home lists

    QList<Doc> docs;
    qint64 period = 0;
    bool withVat = false;
    QHash<QString, qint64> signs;
    LocalDate today;
    bool patur = false;
    bool sample = false;
    HomeBoard board;
    QList<qsizetype> newest; // HomeRules::newestFirst(docs), the documents card's order
    HomeClientDocs clientDocs; // HomeClientDocs::of(docs), what the clients card reads of them
    HomeOpenDocs open;         // HomeOpenDocs::of(docs, DUE_ROWS), which the board's open figures read

    // The main clients count VAT as the overview does, and what an exempt dealer received.
    // In a pool job that may spread (Core/Spread.h) the board, the order and the
    // clients' documents are worked out side by side. What depends on no choice
    // (the order, the clients' documents, the open documents) is taken from
    // `kept` when it was worked out for the same list: other choices over the
    // list held work out only their own figures.
    static HomeBoardFor of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                           const LocalDate &today, bool patur, bool sample, const HomeBoardFor *kept);
    static HomeBoardFor of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                           const LocalDate &today, bool patur, bool sample);
    // The same from the list's index (`index` worked out from docs): its
    // choices' figures alone are worked out.
    static HomeBoardFor of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                           const LocalDate &today, bool patur, bool sample, const HomeDocsIndex &index);
    bool serves(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                const LocalDate &today, bool patur, bool sample) const;
};
