#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// How document lists narrow what they hold (status filters, type, period,
// payment method, amount range, search text), the period menu, and the rules
// for several picked documents. Pure rules, main thread; "today" is the
// Israeli calendar day at the time of the call (israelToday()).

// An amount with exactly two decimals, halves away from zero, no grouping:
// 12 -> "12.00", -3.455 -> "-3.46".
QString fixed2(const Decimal &amount);

// A date range: the start day is inside, the end day (when there is one) not.
struct DocPeriod
{
    LocalDate start;
    std::optional<LocalDate> end;

    friend bool operator==(const DocPeriod &, const DocPeriod &) = default;
};

// Whether the document passes one status filter key ("open", "late",
// "closed", "waiting", "cancelled"; "" and unknown keys pass everything).
bool matchesStatus(const Doc &doc, const QString &filter, const LocalDate &today);
// The five keys at once, as matchesStatus() tells each, for a list that keeps
// them for every document: what the keys share (the open amount, the days
// late) worked out once.
struct DocStatusKeys
{
    bool open = false;
    bool late = false;
    bool closed = false;
    bool waiting = false;
    bool cancelled = false;
};
DocStatusKeys statusKeysOf(const Doc &doc, const LocalDate &today);

// The documents that pass every filter given, in their order: a type among
// types (empty: any), some status key of statuses (empty: any), an issue date
// within the period, the payment method among the document's, the shown
// amount's magnitude within [minAmount, maxAmount], and the search text.
QList<Doc> filterDocs(const QList<Doc> &docs, const QSet<QString> &types, const QSet<QString> &statuses,
                      const QString &query, const std::optional<DocPeriod> &period, const QString &method,
                      const std::optional<Decimal> &minAmount, const std::optional<Decimal> &maxAmount);
// The same filter giving the positions of the passing documents, in order: what a
// list that keeps its documents and sorts its rows uses on every keystroke, since
// a document is a large record to copy.
QList<qsizetype> filterDocIndexes(const QList<Doc> &docs, const QSet<QString> &types, const QSet<QString> &statuses,
                                  const QString &query, const std::optional<DocPeriod> &period,
                                  const QString &method, const std::optional<Decimal> &minAmount,
                                  const std::optional<Decimal> &maxAmount);

// Whether the search text finds the document: by client, number, title, type
// name or a line (also typed in the other keyboard layout), by amount digits
// ("1,200" finds 1200.00) or by date digits ("5/03" finds 15/03/2025).
bool docSearchHit(const Doc &doc, const QString &query);

// The search text read once, for a list: its lower-cased form, its other-layout
// form and its readings as amount and date digits, worked out when made rather
// than for every document the list holds. hits() answers as docSearchHit.
//
//   const DocSearch search(query);
//   for (const Doc &d : docs) if (search.hits(d)) …
class DocSearch
{
public:
    explicit DocSearch(const QString &query);
    bool hits(const Doc &doc) const;
    // What hits() reads of a document, made once for a list searched again on
    // every keystroke: its searched fields each lower-cased and joined by GAP,
    // fixed2 of its shown amount's magnitude, and heDate of its issue date
    // (empty without one).
    struct Kept
    {
        QString words;
        QString amount;
        QString date;
    };
    static constexpr QChar GAP = u'\0';
    // `size` is the magnitude of the document's shown total, which the caller has.
    static Kept kept(const Doc &doc, const Decimal &size);
    // The same answer as hits() from the document's kept texts.
    bool hitsKept(const Kept &texts) const;
    // Nothing to look for: every document is found.
    bool blank() const { return q.isEmpty(); }

private:
    bool finds(const QString &field) const;

    QString q;
    QString alt;
    QString amount; // empty unless the text reads as amount digits
    QString date;   // empty unless the text reads as date digits
};

// The period menu: (key, Hebrew label) pairs in menu order.
QList<std::pair<QString, QString>> docPeriods();
// The range of a period key; for "range" the typed from and to (inclusive)
// dates. Nothing for "" and unknown keys, and for a "range" whose start does
// not read.
std::optional<DocPeriod> docPeriodRange(const QString &key, const QString &from, const QString &to);

// ---- Picked documents (in picking order) ----

// One credit invoice may cover them all.
bool creditable(const QList<Doc> &docs);
// The documents one receipt may pay, in payment order (by issue date, then
// number); nothing when one receipt cannot cover them.
std::optional<QList<Doc>> receiptable(const QList<Doc> &docs);
// "קבלה עבור " and the picked documents grouped by type name.
QString receiptManyTitle(const QList<Doc> &docs);
// The documents may be linked together (invoices with their receipts).
bool linkable(const QList<Doc> &docs);
