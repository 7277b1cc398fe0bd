#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// A documents list with what its filter, its sums and its table's groups read of
// each document worked out once for the list, in one pass over the documents:
// the shown amount, in shekels too, the amount left open in shekels, the issue
// month's key, and, from the first search or period on, the
// searched texts lower-cased and joined, the amount's digits, the issue date's
// day and its written form; from the first filter by status, the status keys
// each document passes on the day it is filtered on. A keystroke in the list's
// search then only matches. The kept texts belong to the list they were made
// from (replacing the list makes them again); the status keys are made again
// when the day moves on. Main thread, as the list screens are.
//
//   DocsListIndex index(docs);
//   const QList<qsizetype> rows = index.filter(types, statuses, query, period, method, min, max);
//
// filter() gives exactly what filterDocIndexes() gives over docs() on the same day.
class DocsListIndex
{
    struct Amount; // a document's figures

public:
    DocsListIndex() = default;
    explicit DocsListIndex(QList<Doc> docs);

    const QList<Doc> &docs() const { return list; }
    // shownTotal() of the document at a position.
    const Decimal &shown(qsizetype at) const { return amounts[size_t(at)].shown; }
    // Its shown amount in shekels, a foreign one at its own rate.
    const Decimal &shekels(qsizetype at) const { return amounts[size_t(at)].shekels; }
    // openShekels() of the document at a position: the amount left open in shekels.
    const std::optional<Decimal> &openShekels(qsizetype at) const { return amounts[size_t(at)].open; }
    // Its issue date's first seven characters (year and month; empty without a
    // date), one text shared by every document of the month.
    const QString &month(qsizetype at) const { return months[size_t(amounts[size_t(at)].month)]; }
    // That month's number: the documents of one month share it, those of two
    // months have two (the order the months first come in the list).
    int monthNumber(qsizetype at) const { return int(amounts[size_t(at)].month); }
    // The shekels() added up, how many have an openShekels() and those added up.
    struct Sums
    {
        Decimal shekels;
        qsizetype open = 0;
        Decimal openShekels;
    };
    // Over every document of the list, made with it (where a long list is decoded).
    const Sums &sums() const { return total; }
    // Over the documents at these positions, each once (as filter() gives them):
    // the list's own sums when they are all of its documents.
    Sums sumsOf(const QList<qsizetype> &positions) const;
    // The positions of the documents passing every filter given, in order, on
    // today in Israel.
    QList<qsizetype> filter(const QSet<QString> &types, const QSet<QString> &statuses, const QString &query,
                            const std::optional<DocPeriod> &period, const QString &method,
                            const std::optional<Decimal> &minAmount, const std::optional<Decimal> &maxAmount) const;
    // Makes now what a first search, period or status filter on `day` would make.
    void prepare(const LocalDate &day);

    // What a first search, period or status filter on `day` makes of a list,
    // made apart from the list's index (in the thread pool, while the list is
    // shown) and taken by it (adopt()): the searched texts and the day's status
    // keys alone, with none of the figures the index has already.
    //   DocsListIndex::Prepared made(docs);
    //   made.prepare(day);
    //   index.adopt(std::move(made));
    class Prepared
    {
    public:
        Prepared() = default;
        explicit Prepared(QList<Doc> docs) : list(std::move(docs)) {}
        void prepare(const LocalDate &day);

    private:
        friend class DocsListIndex;
        struct Texts
        {
            DocSearch::Kept search; // what the search reads
            bool dated = false; // the issue date reads
            qint64 issueDay = 0;
        };
        // Each document's magnitude from `amounts` when given (the index's),
        // else worked out here.
        void makeTexts(const std::vector<Amount> *amounts);
        // The status keys each document passes on `day`, one bit per key.
        void keysFor(const LocalDate &day);

        QList<Doc> list;
        std::vector<Texts> texts; // empty until a search or a period
        std::optional<LocalDate> keysDay;
        std::vector<quint8> keys;
    };

    // Takes what `made` has made when it was made from this very list (the same
    // documents, not equal ones) and tells whether it was; made from a list this
    // one replaced, it gives nothing. What this index has made already stays.
    bool adopt(Prepared &&made);
    // Whether the searched texts are made (by a first search or adopted).
    bool textsMade() const { return !kept.texts.empty(); }

private:
    // The fewest documents a part of the figures' pass is worth spreading for.
    static constexpr qsizetype MIN_PER_PART = 1000;
    struct Amount
    {
        Decimal shown;
        Decimal size; // its magnitude
        Decimal shekels;
        std::optional<Decimal> open;
        qsizetype month = 0; // its text's place in months
    };
    static void addTo(Sums &sums, const Amount &amount);

    QList<Doc> list;
    std::vector<Amount> amounts;
    std::vector<QString> months;
    Sums total;
    mutable Prepared kept; // of `list`: its texts made by a first search or adopted
};
