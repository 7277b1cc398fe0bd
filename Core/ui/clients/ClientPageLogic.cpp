/*
 * Works out what the client page shows: its tabs, the sorted and totalled documents, the picked
 * rows and the actions offered for them. ClientDocsView::of sorts once, then filters, sums and
 * groups from that sorted list. The pick functions take the picked set by value and return the
 * changed one, so the caller has to store the result. No state is kept between calls.
 */
#include "Core/ui/clients/ClientPageLogic.h"

#include "Core/data/Money.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <algorithm>

// The cheques tab depends on its own flag alone, so it can appear without the two lease tabs.
QList<ClientTab> clientTabs(bool hasLeaseOrDraft, bool chequeLease)
{
    QList<ClientTab> tabs{{QStringLiteral("docs"), QStringLiteral("מסמכים")}};
    if (hasLeaseOrDraft) {
        tabs.append({QStringLiteral("rent"), QStringLiteral("שכירות")});
        tabs.append({QStringLiteral("lease"), QStringLiteral("החוזה")});
    }
    if (chequeLease)
        tabs.append({QStringLiteral("checks"), QStringLiteral("צ׳קים")});
    tabs.append({QStringLiteral("contact"), QStringLiteral("פרטי התקשרות")});
    tabs.append({QStringLiteral("notes"), QStringLiteral("הערות")});
    tabs.append({QStringLiteral("overview"), QStringLiteral("מבט על")});
    return tabs;
}

Decimal inShekels(const Doc &doc, const Decimal &amount)
{
    return doc.currency == u"ILS" ? amount : amount * doc.rare().currencyRate;
}

// A document without an issue date counts as dated today, both in sorting and in its month. today
// must have the form of the issue dates, since the two are compared as text and cut to the same
// seven characters.
QString docDateKey(const Doc &doc, const QString &today)
{
    return doc.issueDate && !doc.issueDate->isEmpty() ? *doc.issueDate : today;
}

namespace {

// On the same date the higher number comes first; a document without a number counts as 0 and
// falls behind the numbered ones. Full ties keep their input order.
QList<Doc> newestFirst(QList<Doc> docs, const QString &today)
{
    std::stable_sort(docs.begin(), docs.end(), [&today](const Doc &a, const Doc &b) {
        const QString ka = docDateKey(a, today);
        const QString kb = docDateKey(b, today);
        if (ka != kb)
            return ka > kb;
        return a.number.value_or(0) > b.number.value_or(0);
    });
    return docs;
}

} // namespace

QList<Doc> clientPickRows(const QList<Doc> &docs, const QString &today)
{
    QList<Doc> rows;
    for (const Doc &d : docs) {
        if (d.status != u"draft")
            rows.append(d);
    }
    return newestFirst(rows, today);
}

ClientDocsView ClientDocsView::of(const QList<Doc> &docs, bool showDrafts, bool patur,
                                  const QHash<QString, int> &signs, const std::optional<Client> &client,
                                  const QString &today)
{
    ClientDocsView v;
    v.allDocs = newestFirst(docs, today);
    for (const Doc &d : v.allDocs) {
        if (d.status != u"draft")
            v.nonDraft.append(d);
    }
    v.hasDrafts = v.allDocs.size() != v.nonDraft.size();
    // showDrafts changes only the list and its month groups. The sums below run over nonDraft, so
    // they stay the same when drafts are shown or hidden.
    v.listDocs = v.hasDrafts && showDrafts ? v.allDocs : v.nonDraft;
    for (const Doc &d : v.nonDraft) {
        const bool issuedOrCancelled = d.status == u"issued" || d.status == u"cancelled";
        // A cancelled receipt still counts as money received, while other cancelled documents do
        // not.
        const bool counted = d.status == u"issued" || (d.type == u"receipt" && d.status == u"cancelled");
        if (counted) {
            const Decimal paid = inShekels(d, d.paidTotal);
            // An invoice's paidTotal is what the receipts issued against it brought in;
            // those receipts are the client's documents too and count the money themselves.
            if (!PAYABLE_TYPES().contains(d.type)) {
                v.received += paid;
                v.receivedByMonth[docDateKey(d, today).left(7)] += paid;
            }
            if (patur && (d.type == u"receipt" || d.type == u"tax_receipt") && issuedOrCancelled)
                v.income += paid;
        }
        // With sign 1 for an invoice of 500 and -1 for a credit note of 200, the income is 300.
        if (!patur && issuedOrCancelled) {
            const int sign = signs.value(d.type, 0);
            if (sign != 0)
                v.income += inShekels(d, d.total) * Decimal(sign);
        }
        // Only amounts above zero are added, so a negative one does not lower the debt of the
        // other documents.
        const Decimal open = openAmountOf(d);
        if (open > Decimal())
            v.open += inShekels(d, open);
    }
    // A missing openTotal counts as 0, but without a generalTotal no difference is set. An
    // openTotal of 300 against a generalTotal of 500 gives -200.
    if (client && client->generalTotal)
        v.diff = client->openTotal.value_or(Decimal()) - *client->generalTotal;
    for (const Doc &d : v.listDocs) {
        const QString month = docDateKey(d, today).left(7);
        // Groups are made when their month is first met; as listDocs is sorted, they run from the
        // newest month to the oldest.
        auto at = std::find_if(v.groups.begin(), v.groups.end(), [&](const auto &g) { return g.first == month; });
        if (at == v.groups.end())
            v.groups.append({month, {d}});
        else
            at->second.append(d);
    }
    return v;
}

PickLevel pickLevel(const QList<Doc> &docs, const QSet<QString> &picked)
{
    int in = 0;
    for (const Doc &d : docs)
        in += picked.contains(d.id) ? 1 : 0;
    // Tested before the comparison with the size, so an empty list is off and not on.
    if (in == 0)
        return PickLevel::off;
    return in == docs.size() ? PickLevel::on : PickLevel::some;
}

QSet<QString> pickGroupOf(const QList<Doc> &docs, QSet<QString> picked)
{
    // Read before the loop, which changes the set. With one of three documents picked, all three
    // become picked; the next call clears them.
    const bool all = pickLevel(docs, picked) == PickLevel::on;
    for (const Doc &d : docs) {
        if (all)
            picked.remove(d.id);
        else
            picked.insert(d.id);
    }
    return picked;
}

QSet<QString> pickOneOf(const QString &id, bool shift, const std::optional<QString> &anchor,
                        const QList<Doc> &rows, QSet<QString> picked)
{
    const bool was = picked.contains(id);
    // A shift press gives the whole range the opposite of the pressed row's earlier state, in
    // either direction. With the anchor on row 2 and an unpicked row 5 pressed, rows 2 to 5 become
    // picked. If either id is not in the rows, only the pressed one is toggled below.
    if (shift && anchor) {
        int from = -1;
        int to = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].id == *anchor)
                from = i;
            if (rows[i].id == id)
                to = i;
        }
        if (from >= 0 && to >= 0) {
            for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
                if (was)
                    picked.remove(rows[i].id);
                else
                    picked.insert(rows[i].id);
            }
            return picked;
        }
    }
    if (was)
        picked.remove(id);
    else
        picked.insert(id);
    return picked;
}

PickOffer pickOffer(const QList<Doc> &picked, const QSet<QString> &permissions, bool patur)
{
    PickOffer o;
    if (permissions.contains(QStringLiteral("payments.record")))
        o.linkText = DocRules::linkLabel(picked);
    // A link text takes precedence: receipts and credit are considered only without one, which
    // includes a user who lacks the payments permission.
    if (!o.linkText) {
        const bool draft = permissions.contains(QStringLiteral("documents.draft"));
        if (draft)
            o.receiptDocs = receiptable(picked);
        // For an exempt dealer the credit is also withheld when its type is among those closed to
        // such a dealer.
        o.creditOk = draft && creditable(picked) && !(patur && PATUR_NO_TYPES().contains(QStringLiteral("credit_invoice")));
    }
    o.download = permissions.contains(QStringLiteral("documents.send"));
    return o;
}

// Splits the formatted amount at its first dot: a text of "1234.50" gives "1234" and "50", and one
// without a dot gives a single piece. Empty parts are left out, so callers must check the size
// before reading the second piece.
QStringList statPieces(const Decimal &amount)
{
    const QString text = money(amount, u"ILS").remove(QChar(0x20AA));
    QStringList pieces;
    const qsizetype dot = text.indexOf(u'.');
    const QString big = dot < 0 ? text : text.left(dot);
    const QString small = dot < 0 ? QString() : text.mid(dot + 1);
    if (!big.isEmpty())
        pieces.append(big);
    if (!small.isEmpty())
        pieces.append(small);
    return pieces;
}
