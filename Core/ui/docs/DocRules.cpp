/*
 * Turns a document record into what the screens show or send: totals rows, a status note, link
 * groups, a link label and the JSON of tax-invoice drafts. Each result is computed afresh from the
 * arguments; the only shared data are constant sets and one constant amount. The two draft
 * builders pass their lines through draftLines() and write a parallel coverLines list naming the
 * source document and line number of each. The monthly path sorts its notes first, and the
 * numbers, lines and basedOnId all follow that order.
 */
#include "Core/ui/docs/DocRules.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <algorithm>

namespace DocRules {

namespace {

// Amounts at or below half an agora count as nothing.
const Decimal &tolerance()
{
    // Built once, on first use. The parse result is dereferenced without a check, so the literal
    // has to stay a plain decimal number.
    static const Decimal t = *Decimal::strict(u"0.005");
    return t;
}

// Negative amounts fail as well, so a row guarded by this appears for positive sums only, from
// 0.01 upward when amounts are whole agorot.
bool counts(const Decimal &amount)
{
    return amount > tolerance();
}

// Membership decides two things in totals(): a VAT row is shown even when the VAT is zero, and the
// shekel rows may follow for a foreign currency.
const QSet<QString> &taxTypes()
{
    static const QSet<QString> types{QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"), QStringLiteral("credit_invoice")};
    return types;
}

// A currency without a name of its own gets the general word for rate followed by its code, so a
// new currency still reads sensibly.
QString rateName(const QString &currency)
{
    if (currency == u"USD")
        return I18n::t(QStringLiteral("שער הדולר"));
    if (currency == u"EUR")
        return I18n::t(QStringLiteral("שער האירו"));
    if (currency == u"GBP")
        return I18n::t(QStringLiteral("שער הליש״ט"));
    return I18n::t(QStringLiteral("שער")) + u' ' + currency;
}

// A date that parseIso() rejects becomes a dash. Day and month are padded to two digits, so
// 2024-03-05 gives 05/03/2024.
QString dayMonthYear(const QString &iso)
{
    const auto date = parseIso(iso);
    if (!date)
        return QStringLiteral("—");
    return QStringLiteral("%1/%2/%3").arg(date->dayOfMonth(), 2, 10, QChar(u'0'))
        .arg(date->monthValue(), 2, 10, QChar(u'0'))
        .arg(date->year(), 4, 10, QChar(u'0'));
}

// The rate is held as a fraction: 0.18 becomes 18 here, and the callers add the percent sign
// themselves.
QString ratePercent(const Decimal &rate)
{
    return plain(std::optional<Decimal>(rate * Decimal(100)));
}

// The stored text wins over the bare number, and a document with neither reads as a draft.
// DraftText::numberText() uses the same order; keep the two in step, or titles of one document
// will differ between drafts.
QString numberText(const Doc &doc)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

// Runs of digits compare by value (9 before 10), everything else by code unit.
int numericCompare(QStringView a, QStringView b)
{
    // Two cursors move through the texts together. For "12-9" and "12-10" the runs 12 match, the
    // dashes match, then 9 is a shorter run than 10, so the first sorts earlier.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView ra = a.mid(i, ei - i), rb = b.mid(j, ej - j);
            // Leading zeros go, but one digit is kept so that "000" still compares as "0". After
            // that a longer run is a larger value, and no integer conversion is needed that a long
            // number could overflow.
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            if (const int c = ra.compare(rb); c != 0)
                return c < 0 ? -1 : 1;
            // Jumps to the original ends of both runs, not by the stripped lengths, because the
            // two sides may have had different numbers of leading zeros.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out first, so the longer one sorts later. Texts that differ only in leading
    // zeros, such as "007" and "7", end here as equal.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// The document id travels with the line number because a monthly draft mixes lines from several
// notes, whose numbers can repeat.
JObj coverEntry(const QString &docId, qint64 lineNo)
{
    return obj({{"docId", docId}, {"lineNo", lineNo}});
}

// Clears the net and VAT amounts before writing each line, so the source's computed amounts do not
// enter the draft. The loop variable is a copy, which leaves the caller's lines untouched.
QList<JObj> linesAsDraft(const QList<Line> &lines)
{
    QList<JObj> out;
    out.reserve(lines.size());
    for (Line line : lines) {
        line.net.reset();
        line.vat.reset();
        out.append(line.toJson());
    }
    return out;
}

} // namespace

// ---- Totals and notes ----

QList<TotalRow> totals(const DocDetail &detail, bool patur, const LocalDate &now)
{
    const Doc &doc = detail.doc;
    QList<TotalRow> rows;
    // A zero paid sum falls back to the document total, so a receipt without a recorded paid sum
    // still shows an amount.
    const Decimal received = doc.paidTotal.isZero() ? doc.total : doc.paidTotal;
    // Both conditions are needed: a document of an exempt dealer that does carry VAT keeps its VAT
    // rows.
    const bool noVat = patur && doc.vatTotal.isZero();
    const bool tax = taxTypes().contains(doc.type);
    const QString vatWord = I18n::t(QStringLiteral("מע״מ"));

    // Three layouts: donation types get one row, receipts one or two, and the rest a breakdown
    // with an optional balance block.
    if (DONATION_TYPES().contains(doc.type)) {
        const QString label = doc.type == u"donation_receipt" ? QStringLiteral("סה״כ התקבל") : QStringLiteral("סה״כ");
        rows.append({I18n::t(label), received, doc.currency, true});
    } else if (doc.type == u"receipt") {
        rows.append({I18n::t(QStringLiteral("סה״כ התקבל")), received, doc.currency, true});
        if (doc.uninvoiced && counts(*doc.uninvoiced))
            rows.append({I18n::t(QStringLiteral("עוד בלי חשבונית מס")), doc.uninvoiced, doc.currency, false, true});
    } else {
        if (!noVat) {
            rows.append({I18n::t(I18n::inContext(u"title", QStringLiteral("לפני מע״מ"))), doc.subtotal, doc.currency});
            // A zero VAT row is left out for types such as a quote, but a tax document states it
            // even at zero.
            if (!doc.vatTotal.isZero() || tax)
                rows.append({vatWord + u' ' + ratePercent(doc.vatRate) + u'%', doc.vatTotal, doc.currency});
        }
        // The separator flag is set only when the before-VAT row precedes the total.
        rows.append({I18n::t(QStringLiteral("סה״כ")), doc.total, doc.currency, true, !noVat});
        if (PAYABLE_TYPES().contains(doc.type) && doc.status != u"cancelled") {
            // A recorded open amount takes precedence; total less paid is the fallback. An
            // overpaid document shows a balance of zero, not a negative one.
            Decimal balance = doc.openAmount ? *doc.openAmount : doc.total - doc.paidTotal;
            if (balance.isNegative())
                balance = Decimal();
            // Amounts are added without conversion, so a credit invoice in another currency has to
            // be skipped.
            Decimal credited;
            for (const RelDoc &rel : detail.related)
                if (rel.kind == u"credit" && rel.type == u"credit_invoice" && rel.currency == doc.currency)
                    credited += rel.total;
            // Only a proforma has this share: the net plus VAT of its lines that another document
            // already covers. A missing amount adds zero.
            Decimal invoiced;
            if (doc.type == u"proforma")
                for (const Line &line : detail.lines)
                    if (!line.coveredBy.isEmpty())
                        invoiced += line.net.value_or(Decimal()) + line.vat.value_or(Decimal());
            // Paid is what remains after the other parts, so the rows add up to the total unless
            // the clamp below applies. With a total of 1180, a balance of 300 and credits of 200,
            // paid is 680.
            Decimal paid = doc.total - balance - credited - invoiced;
            if (paid.isNegative())
                paid = Decimal();
            rows.append({I18n::t(QStringLiteral("שולם עד כה")), paid, doc.currency, false, true});
            if (counts(invoiced))
                rows.append({I18n::t(QStringLiteral("בחשבוניות מס")), invoiced, doc.currency});
            if (counts(credited))
                rows.append({I18n::t(QStringLiteral("זוכה")), credited, doc.currency});
            // Overdue starts the day after the reference date: a document due today is not
            // flagged. The issue date stands in when the due date does not parse, and with neither
            // the flag stays off.
            bool due = false;
            if (isOpen(doc)) {
                auto ref = parseIso(doc.dueDate);
                if (!ref)
                    ref = parseIso(doc.issueDate);
                due = ref && now.toEpochDay() - ref->toEpochDay() > 0;
            }
            // Added even at a zero balance, unlike the invoiced and credited rows, which need a
            // countable amount.
            rows.append({I18n::t(QStringLiteral("יתרה לתשלום")), balance, doc.currency, false, false, due});
        }
    }

    // The presence of totalIls is checked here because the rows below dereference it. Without a
    // positive rate or that total the whole shekel block is dropped.
    if (tax && doc.currency != u"ILS" && doc.rare().currencyRate > Decimal() && doc.rare().totalIls) {
        QString source;
        if (!doc.rare().rateDate.isEmpty())
            source = QStringLiteral(" (") + I18n::t(QStringLiteral("בנק ישראל")) + QStringLiteral(", ") + dayMonthYear(doc.rare().rateDate) + u')';
        // The rate is written into the label, so the value stays empty. The source in brackets
        // appears only when a rate date is recorded.
        rows.append({rateName(doc.currency) + QStringLiteral(": ") + rateText(doc.rare().currencyRate) + source, std::nullopt,
                     QStringLiteral("ILS"), false, true});
        // The amount before VAT is derived: 1180 in total with 180 VAT gives 1000. A missing
        // shekel VAT counts as zero, which makes the two amounts equal.
        const Decimal vatIls = doc.rare().vatTotalIls.value_or(Decimal());
        if (!noVat) {
            rows.append({I18n::t(QStringLiteral("לפני מע״מ בשקלים")), *doc.rare().totalIls - vatIls, QStringLiteral("ILS"), false, false, false,
                         true});
            rows.append({vatWord + u' ' + ratePercent(doc.vatRate) + QStringLiteral("% ") + I18n::t(QStringLiteral("בשקלים")), vatIls,
                         QStringLiteral("ILS"), false, false, false, true});
        }
        rows.append({I18n::t(QStringLiteral("סה״כ בשקלים")), doc.rare().totalIls, QStringLiteral("ILS"), false, false, false, true, true});
    }
    return rows;
}

// Pads but never rounds: "4" becomes "4." and then "4.0000", while 3.70125 keeps its five digits.
// The point has to be added first, since the digit count is taken from its position.
QString rateText(const Decimal &rate)
{
    QString text = rate.toString();
    if (!text.contains(u'.'))
        text += u'.';
    const qsizetype digits = text.size() - text.lastIndexOf(u'.') - 1;
    if (digits < 4)
        text += QString(4 - digits, u'0');
    return text;
}

std::optional<Note> note(const Doc &doc)
{
    // Tested before everything else, so an imported document has no note whatever its type or
    // status.
    if (doc.isImported())
        return std::nullopt;
    const QString reason = doc.rare().voidReason.value_or(QString());
    // A receipt cancelled by another document, with cancelledBy set, gets no note; a void one, or
    // one cancelled without such a reference, shows its reason.
    if (doc.type == u"receipt") {
        if (doc.status == u"void" || (doc.status == u"cancelled" && !doc.rare().cancelledBy))
            return Note::voided(reason, {});
        return std::nullopt;
    }
    if (doc.type == u"donation_receipt" && doc.status == u"cancelled")
        return Note::voided(reason, doc.rare().donation ? doc.rare().donation->confirmation : QString());
    // Only an issued quote has a decision note. An empty decision means the answer is still
    // awaited.
    if (doc.type == u"quote" && doc.status == u"issued") {
        if (doc.rare().decision.isEmpty())
            return Note::waiting();
        QStringList parts;
        if (!doc.rare().decidedName.isEmpty())
            parts.append(doc.rare().decidedName);
        // The two characters are Unicode left-to-right isolate marks; they keep the digits of the
        // date and time from being reordered inside right-to-left text.
        if (!doc.rare().decidedAt.isEmpty())
            parts.append(QChar(0x2066) + heDateTime(doc.rare().decidedAt) + QChar(0x2069));
        // Any recorded decision other than "approved" is shown as not approved. The name and the
        // time are each optional, so the text may be empty.
        return Note::decided(doc.rare().decision == u"approved", parts.join(QStringLiteral(" · ")));
    }
    return std::nullopt;
}

// ---- Drafts ----

const QSet<QString> &coverSources()
{
    static const QSet<QString> types{QStringLiteral("quote"), QStringLiteral("order"), QStringLiteral("delivery_note"), QStringLiteral("proforma")};
    return types;
}

// Checks run from type to status and permission, then the dealer's kind. A cancelled source passes
// the status check, but a proforma must also satisfy isOpen() at the end.
bool canInvoiceLines(const Doc &doc, const std::optional<QString> &entityType, bool canDraft)
{
    if (!coverSources().contains(doc.type))
        return false;
    if ((doc.status != u"issued" && doc.status != u"cancelled") || !canDraft)
        return false;
    // An absent entity type does not equal the literal, so an unknown kind of dealer is not
    // blocked here.
    if (entityType == QStringLiteral("osek_patur") && PATUR_NO_TYPES().contains(QStringLiteral("tax_invoice")))
        return false;
    if (doc.type != u"proforma")
        return true;
    return isOpen(doc) && FOLLOW_TYPES().contains(QStringLiteral("proforma"));
}

// A line with a non-empty coveredBy already belongs to another document. Order is kept, and the
// result may be empty.
QList<Line> freeLines(const QList<Line> &lines)
{
    QList<Line> out;
    for (const Line &line : lines)
        if (line.coveredBy.isEmpty())
            out.append(line);
    return out;
}

// The shared route for lines into a draft, also used by the copy, follow-on and credit builders.
// Imported lines are repriced first, then all of them lose their computed amounts.
QList<JObj> draftLines(const Doc &doc, const QList<Line> &lines, const std::optional<Business> &biz)
{
    return linesAsDraft(doc.isImported() ? importedLinesAsDefault(lines, biz) : lines);
}

std::optional<QString> brand(const Doc &doc, const std::optional<Business> &biz)
{
    if (!biz)
        return std::nullopt;
    for (const BrandName &name : biz->shownNames())
        if (name.id == doc.rare().brandId)
            return doc.rare().brandId;
    return std::nullopt;
}

// Writes lines and coverLines from the same list in the same order. Covered lines are not filtered
// out here, so the caller passes only those still free, as freeLines() returns them.
JObj invoiceLinesDraft(const Doc &doc, const QList<Line> &lines, const QString &type, const QString &typeName,
                       const std::optional<Business> &biz)
{
    QList<JObj> cover;
    for (const Line &line : lines)
        cover.append(coverEntry(doc.id, line.lineNo));
    return obj({
        {"type", type},
        {"clientId", doc.clientId},
        {"basedOnId", doc.id},
        {"currency", doc.currency},
        {"currencyRate", doc.rare().currencyRate},
        {"lang", doc.rare().lang},
        {"title", QString(typeName + QStringLiteral(" עבור ") + doc.typeName + QStringLiteral(" | ") + numberText(doc))},
        {"roundAgorot", doc.roundAgorot},
        {"lines", draftLines(doc, lines, biz)},
        {"coverLines", cover},
        {"brandId", brand(doc, biz)},
    });
}

// A count of one uses a definite noun without a numeral. A proforma speaks of items, the other
// types of rows.
QString invoiceLinesToast(const Doc &doc, qsizetype count, const QString &typeName)
{
    const bool proforma = doc.type == u"proforma";
    const QString part = count == 1 ? (proforma ? QStringLiteral("הפריט") : QStringLiteral("השורה"))
                                    : QString::number(count) + u' ' + (proforma ? QStringLiteral("פריטים") : QStringLiteral("שורות"));
    return typeName + QStringLiteral(" על ") + part + QStringLiteral(" מתוך ") + doc.typeName + QStringLiteral(" | ") + numberText(doc);
}

QList<OpenNote> notesInOrder(const QList<OpenNote> &notes)
{
    QList<OpenNote> out = notes;
    // Dates compare as text, which is chronological for year-first dates. Notes equal in date and
    // number keep their incoming order because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const OpenNote &a, const OpenNote &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return numericCompare(a.number, b.number) < 0;
    });
    return out;
}

// The first seven characters of 2024-03-15 give the month 2024-03. Months come out in order of
// first appearance, so sorted notes are needed for a chronological list.
QStringList months(const QList<OpenNote> &notes)
{
    QStringList out;
    for (const OpenNote &note : notes) {
        const QString month = note.date.left(7);
        if (!out.contains(month))
            out.append(month);
    }
    return out;
}

QSet<QString> monthlyStart(const QList<OpenNote> &notes, const Doc &current)
{
    // The issue date is only the fallback; if the current document is among the notes, the date
    // recorded there decides the month.
    QString month = current.issueDate.value_or(QString()).left(7);
    for (const OpenNote &note : notes)
        if (note.id == current.id) {
            month = note.date.left(7);
            break;
        }
    QSet<QString> ids;
    // For a current note of 2024-03-10 this picks every March note and leaves April out. Only ids
    // found in the list are returned, so a current document missing from it is not added.
    for (const OpenNote &note : notes)
        if (note.id == current.id || note.date.left(7) == month)
            ids.insert(note.id);
    return ids;
}

// The base document supplies client, currency, rate, language, rounding and brand for the whole
// draft, and decides whether lines are repriced as imported, so the notes have to belong with it.
// No notes means no draft.
std::optional<JObj> monthlyDraft(const Doc &base, const QList<OpenNote> &notes, const std::optional<Business> &biz)
{
    const QList<OpenNote> sorted = notesInOrder(notes);
    if (sorted.isEmpty())
        return std::nullopt;
    QStringList numbers;
    QList<JObj> lines, cover;
    for (const OpenNote &note : sorted) {
        numbers.append(note.number);
        lines.append(draftLines(base, note.lines, biz));
        for (const Line &line : note.lines)
            cover.append(coverEntry(note.id, line.lineNo));
    }
    const QString text = QStringLiteral("לפי ") + (sorted.size() == 1 ? QStringLiteral("תעודת משלוח") : QStringLiteral("תעודות משלוח")) + u' ' +
                         numbers.join(QStringLiteral(", "));
    // basedOnId is the earliest note after sorting, which need not be the base document.
    return obj({
        {"type", QStringLiteral("tax_invoice")},
        {"clientId", base.clientId},
        {"basedOnId", sorted.first().id},
        {"currency", base.currency},
        {"currencyRate", base.rare().currencyRate},
        {"lang", base.rare().lang},
        {"notes", text},
        {"roundAgorot", base.roundAgorot},
        {"lines", lines},
        {"coverLines", cover},
        {"brandId", brand(base, biz)},
    });
}

QString monthlyToast(qsizetype count)
{
    const QString part = count == 1 ? QStringLiteral("תעודת משלוח אחת") : QString::number(count) + QStringLiteral(" תעודות משלוח");
    return QStringLiteral("חשבונית מס על ") + part + QStringLiteral(". בדקו והפיקו");
}

// ---- Related documents ----

QList<LinkGroup> linkGroups(const Doc &doc)
{
    QList<LinkGroup> groups;
    if (doc.status == u"draft")
        return groups;
    // The paired receipt is turned into a link of its own. A receipt with a negative paid total is
    // the one that reverses; otherwise the heading says this document was cancelled by the other.
    if (const auto pair = doc.minusPair()) {
        DocLink link;
        link.id = pair->id;
        link.type = QStringLiteral("receipt");
        link.typeName = pair->typeName;
        link.number = pair->number;
        link.amount = pair->amount;
        link.currency = doc.currency;
        link.kind = QStringLiteral("minus");
        const bool reverses = doc.type == u"receipt" && doc.paidTotal.isNegative();
        groups.append({reverses ? QStringLiteral("מבטלת את") : QStringLiteral("בוטלה בקבלה"), {link}});
    }
    // Gathers both directions of a relation. The heading is then chosen from the first link's
    // kind, so one group speaks for one direction.
    const auto of = [&doc](QStringView a, QStringView b) {
        QList<DocLink> out;
        for (const DocLink &link : doc.links)
            if (link.kind == a || link.kind == b)
                out.append(link);
        return out;
    };
    // The proforma wording differs because its Hebrew name takes another grammatical gender than
    // the other payable types.
    if (const QList<DocLink> pay = of(u"paidBy", u"pays"); !pay.isEmpty()) {
        QString head;
        if (pay.first().kind == u"pays")
            head = QStringLiteral("שילמה את");
        else if (doc.type == u"proforma")
            head = pay.size() == 1 ? QStringLiteral("שולם בקבלה") : QStringLiteral("שולם בקבלות");
        else
            head = pay.size() == 1 ? QStringLiteral("שולמה בקבלה") : QStringLiteral("שולמה בקבלות");
        groups.append({head, pay});
    }
    if (const QList<DocLink> close = of(u"closedBy", u"closes"); !close.isEmpty()) {
        QString head;
        if (close.first().kind == u"closes")
            head = QStringLiteral("סגרה את");
        else if (close.size() == 1)
            head = close.first().type == u"tax_receipt" ? QStringLiteral("נסגר בחשבונית מס - קבלה") : QStringLiteral("נסגר בחשבונית מס");
        else
            head = QStringLiteral("נסגר בחשבוניות");
        groups.append({head, close});
    }
    if (const QList<DocLink> inv = of(u"invoicedBy", u"invoices"); !inv.isEmpty()) {
        QString head;
        if (inv.first().kind == u"invoices")
            head = QStringLiteral("הפיקה חשבונית מס על"); // the active form, as "שילמה את" and "סגרה את"
        else
            head = inv.size() == 1 ? QStringLiteral("הופקה עליה חשבונית מס") : QStringLiteral("הופקו עליה חשבוניות מס");
        groups.append({head, inv});
    }
    return groups;
}

std::optional<QString> linkLabel(const QList<Doc> &picks)
{
    if (!linkable(picks))
        return std::nullopt;
    QList<Doc> invoices, receipts;
    for (const Doc &doc : picks) {
        if (doc.linkRole == u"invoice")
            invoices.append(doc);
        else if (doc.linkRole == u"receipt")
            receipts.append(doc);
    }
    const bool hasProforma =
        std::any_of(invoices.cbegin(), invoices.cend(), [](const Doc &d) { return d.type == u"proforma"; });
    const bool hasTax = std::any_of(picks.cbegin(), picks.cend(),
                                    [](const Doc &d) { return d.type == u"tax_invoice" || d.type == u"tax_receipt"; });
    // A proforma picked with a tax document is to be closed by it. It then leaves the invoice
    // list, so its open amount does not distort the comparison with the receipts.
    const bool closing = hasProforma && hasTax;
    if (closing)
        invoices.removeIf([](const Doc &d) { return d.type == u"proforma"; });
    // Open amounts of 500 and 300 against 800 not yet invoiced match, so the label offers linking
    // and closing. Against 750 it offers linking only.
    if (!invoices.isEmpty() && !receipts.isEmpty()) {
        Decimal open, uninvoiced;
        for (const Doc &d : invoices)
            open += d.openAmount.value_or(Decimal());
        for (const Doc &d : receipts)
            uninvoiced += d.uninvoiced.value_or(Decimal());
        return (open - uninvoiced).abs() < tolerance() ? QStringLiteral("קישור וסגירה") : QStringLiteral("קישור");
    }
    // Reached when one side is empty, for example a proforma and a tax invoice picked without any
    // receipt.
    if (closing)
        return QStringLiteral("קישור וסגירה");
    return std::nullopt;
}

} // namespace DocRules
