#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Line.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What the page of one document and the documents list show about a document:
// the rows of its totals card, its status note, its related-document groups, the
// link action's label and the bodies of tax-invoice drafts made without the
// editor. Pure rules: no state, no server, no failures.
namespace DocRules {

// One row of the totals card.
struct TotalRow
{
    QString label; // already translated
    std::optional<Decimal> value; // absent only for the exchange-rate row
    QString currency;
    bool big = false;
    bool sep = false;
    bool due = false;
    bool ils = false;
    bool bold = false;

    friend bool operator==(const TotalRow &, const TotalRow &) = default;
};

// The status note of a document's page.
struct Note
{
    enum class Kind { decided, voided, waiting };
    Kind kind = Kind::waiting;
    bool approved = false;   // decided
    QString who;             // decided: who answered and when
    QString reason;          // voided
    QString confirmation;    // voided: the tax authority's confirmation, or empty

    static Note decided(bool approved, const QString &who) { return {Kind::decided, approved, who, {}, {}}; }
    static Note voided(const QString &reason, const QString &confirmation)
    {
        return {Kind::voided, false, {}, reason, confirmation};
    }
    static Note waiting() { return {}; }

    friend bool operator==(const Note &, const Note &) = default;
};

// A titled group of a document's links; the head is a source text the view translates.
struct LinkGroup
{
    QString head;
    QList<DocLink> links;

    friend bool operator==(const LinkGroup &, const LinkGroup &) = default;
};

// ---- Totals and notes ----

// The totals card's rows; `patur` for an exempt dealer, `now` today in Israel.
QList<TotalRow> totals(const DocDetail &detail, bool patur, const LocalDate &now);
// An exchange rate with at least four fraction digits (3.7 -> "3.7000").
QString rateText(const Decimal &rate);
std::optional<Note> note(const Doc &doc);

// ---- Drafts over a document's free lines and over delivery notes ----

// Types whose lines a later tax invoice can cover.
const QSet<QString> &coverSources();
bool canInvoiceLines(const Doc &doc, const std::optional<QString> &entityType, bool canDraft);
QList<Line> freeLines(const QList<Line> &lines);
QList<JObj> draftLines(const Doc &doc, const QList<Line> &lines, const std::optional<Business> &biz);
JObj invoiceLinesDraft(const Doc &doc, const QList<Line> &lines, const QString &type, const QString &typeName,
                       const std::optional<Business> &biz);
QString invoiceLinesToast(const Doc &doc, qsizetype count, const QString &typeName);
QList<OpenNote> notesInOrder(const QList<OpenNote> &notes);
QStringList months(const QList<OpenNote> &notes);
QSet<QString> monthlyStart(const QList<OpenNote> &notes, const Doc &current);
std::optional<JObj> monthlyDraft(const Doc &base, const QList<OpenNote> &notes, const std::optional<Business> &biz);
QString monthlyToast(qsizetype count);
// The trade name to carry to a draft: the document's, while the business still shows it.
std::optional<QString> brand(const Doc &doc, const std::optional<Business> &biz);

// ---- Related documents ----

QList<LinkGroup> linkGroups(const Doc &doc);
// The link action's label for the picked documents, or nothing when none is offered.
std::optional<QString> linkLabel(const QList<Doc> &picks);

} // namespace DocRules
