/*
 * Works out what the case screens show from the records passed in, and stores nothing: which cases
 * a filter keeps, a case's tabs, hours, costs and sums, and the sheet a key opens. The lists of
 * hours and costs go through kept(), so they follow the order of the record. Money stays in
 * Decimal, and lwFraction() turns a ratio into a double. The keys read by caseSheetFor() are also
 * compared in CaseModel::sheetDone(), so a renamed key must change in both places.
 */
#include "Core/ui/cases/CaseRules.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/cases/CaseTexts.h"

#include <algorithm>

namespace {

// Copies the items that pass, in their original order; the source list is not changed.
template<class T, class Keep>
QList<T> kept(const QList<T> &list, Keep keep)
{
    QList<T> out;
    for (const T &x : list) {
        if (keep(x))
            out.append(x);
    }
    return out;
}

bool openOrDraft(const QString &state)
{
    return state == u"open" || state == u"draft";
}

// The filter's rule on a case's open flag: "all" keeps every case, "closed" the
// closed ones, anything else the open ones.
bool flagPasses(bool active, const QString &filter)
{
    return filter == u"all" || active != (filter == u"closed");
}

} // namespace

bool casePasses(const LegalCase &c, const QString &filter)
{
    return flagPasses(c.active, filter);
}

QList<LegalCase> casesFiltered(const QList<LegalCase> &cases, const QString &filter)
{
    if (filter == u"all")
        return cases;
    return kept(cases, [&filter](const LegalCase &c) { return casePasses(c, filter); });
}

qsizetype casesOpen(const QList<LegalCase> &cases)
{
    return std::count_if(cases.begin(), cases.end(), [](const LegalCase &c) { return c.active; });
}

namespace {

// The page's flags, or for a page made otherwise than by decoding (which has
// none) the same read from its cases.
QList<bool> openFlags(const CasesPage &page)
{
    return page.open.size() == page.cases.size() ? page.open : CasesPage::openOf(page.cases);
}

} // namespace

// Gives positions in page.cases, not cases. With open flags true, false, true the filter "closed"
// gives 1 and any filter other than "all" and "closed" gives 0 and 2.
QList<qsizetype> casesKeptAt(const CasesPage &page, const QString &filter)
{
    const QList<bool> open = openFlags(page);
    QList<qsizetype> at;
    at.reserve(open.size());
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (flagPasses(open[i], filter))
            at.append(i);
    }
    return at;
}

qsizetype casesOpen(const CasesPage &page)
{
    const QList<bool> open = openFlags(page);
    return std::count(open.begin(), open.end(), true);
}

QList<CaseSuggest> suggestShown(const QList<CaseSuggest> &all, bool showAll)
{
    // Up to five are shown whole; from six on, the first five. suggestMore() uses the same limits,
    // and the two must change together or its count no longer matches the hidden rows.
    return showAll || all.size() < 6 ? all : all.first(5);
}

std::optional<QString> suggestMore(qsizetype count, bool showAll)
{
    if (showAll || count < 6)
        return std::nullopt;
    // Counts the hidden ones: 6 suggestions give 1 and the singular wording, 8 give 3.
    return I18n::plural(count - 5, QStringLiteral("עוד לקוח אחד"), QStringLiteral("עוד {0} לקוחות"));
}

QString suggestWhat(const CaseSuggest &s)
{
    QStringList parts;
    if (!s.caseName.isEmpty())
        parts.append(s.caseName);
    // A fee kind other than these two adds no words, so the text may be the case name alone, or
    // empty when that is missing too.
    const QString kind = s.feeKind == u"hourly"     ? I18n::t(QStringLiteral("לפי שעה"))
                         : s.feeKind == u"retainer" ? I18n::t(QStringLiteral("ריטיינר"))
                                                    : QString();
    if (!kind.isEmpty())
        parts.append(kind);
    return parts.join(u" · ");
}

QString suggestDocs(const CaseSuggest &s)
{
    QString text = s.docsText();
    // A total of zero or less is left out instead of being shown as an amount.
    if (s.total > Decimal())
        text += u" · " + caseShek(s.total);
    return text;
}

QString suggestLead(qsizetype count)
{
    if (count == 1)
        return I18n::t(QStringLiteral(
            "ללקוח אחד יש מסמכים על שכר טרחה. פתיחה יוצרת את התיק עם הלקוח, השם וסוג שכר הטרחה."));
    return lwFill(QStringLiteral("ל-{0} לקוחות יש מסמכים על שכר טרחה. פתיחה יוצרת את התיק עם הלקוח, השם וסוג שכר "
                                 "הטרחה."),
                  QString::number(count));
}

std::optional<QString> caseHoursCell(const LegalCase &c)
{
    if (c.feeKind != u"retainer")
        return std::nullopt;
    return lwHours(c.hoursUsed) + u" / " + lwHours(c.retainerHours) + u' ' + I18n::t(QStringLiteral("ש׳"));
}

bool caseClocked(const LegalCase &c)
{
    // The other fee kinds are not charged by time.
    return c.feeKind == u"hourly" || c.feeKind == u"retainer";
}

QList<CaseTab> caseTabs(const LegalCase &c)
{
    QList<CaseTab> tabs{{QStringLiteral("work"), QStringLiteral("חיובים")},
                        {QStringLiteral("costs"), QStringLiteral("אגרות")}};
    // The trust tab exists only while trustOn is set. caseShownTab() looks tabs up in this list,
    // so a remembered "trust" falls back to "work" when it is off.
    if (c.trustOn)
        tabs.append({QStringLiteral("trust"), QStringLiteral("פיקדון")});
    tabs.append({QStringLiteral("case"), QStringLiteral("התיק")});
    return tabs;
}

QString caseShownTab(const LegalCase &c, const QString &asked)
{
    for (const CaseTab &t : caseTabs(c)) {
        if (t.id == asked)
            return asked;
    }
    return QStringLiteral("work");
}

QString caseClosedDate(const LegalCase &c)
{
    return heDate(c.closedOn);
}

QList<CaseTime> caseOpenHours(const LegalCase &c)
{
    return kept(c.time, [](const CaseTime &t) { return openOrDraft(t.state); });
}

QList<CaseCost> caseOfficeCosts(const LegalCase &c)
{
    // The counterpart of caseRefunds(): the same states, split by clientName, so an open or draft
    // cost lands in exactly one of the two lists.
    return kept(c.costsList, [](const CaseCost &x) { return !x.clientName && openOrDraft(x.state); });
}

QList<CaseCost> caseRefunds(const LegalCase &c)
{
    return kept(c.costsList, [](const CaseCost &x) { return x.clientName && openOrDraft(x.state); });
}

QList<CaseTime> caseEarlierHours(const LegalCase &c)
{
    QList<CaseTime> all = kept(c.time, [](const CaseTime &t) { return t.state == u"bank" || t.state == u"billed"; });
    // The check is needed because resize() would also lengthen a shorter list with blank entries.
    // The cut keeps the front of the list, so which hours remain depends on the record's order.
    if (all.size() > EARLIER_HOURS)
        all.resize(EARLIER_HOURS);
    return all;
}

// Part over whole, with 0 when the whole is zero, which avoids the division, or when the quotient
// does not read as a double. Nothing is clamped: 12 of 10 gives 1.2, so a caller must expect
// values above 1.
double lwFraction(const Decimal &part, const Decimal &whole)
{
    if (whole.isZero())
        return 0;
    bool ok = false;
    const double f = (part / whole).toString().toDouble(&ok);
    return ok ? f : 0;
}

std::optional<HourBank> caseHourBank(const LegalCase &c)
{
    // Without a positive number of hours there is no bank to measure against, so none is returned.
    if (c.feeKind != u"retainer" || !c.retainerHours || *c.retainerHours <= Decimal())
        return std::nullopt;
    HourBank bank;
    bank.used = lwFill(QStringLiteral("{0} / {1} שעות"), lwHours(c.hoursUsed), lwHours(c.retainerHours));
    bank.fraction = lwFraction(c.hoursUsed, *c.retainerHours);
    // Warns from four fifths of the bank upward: 8.5 of 10 hours gives 0.85 and warns, 7 of 10
    // does not.
    bank.warn = bank.fraction >= 0.8;
    const Decimal left = *c.retainerHours - c.hoursUsed;
    QString over = lwAmount(c.rate);
    if (!c.patur)
        over += u' ' + I18n::t(QStringLiteral("+ מע״מ"));
    // Overused hours read as 0 left, not as a negative number: with 12 used of 10 the text says 0
    // while the fraction goes on to 1.2.
    bank.left = lwFill(QStringLiteral("נותרו {0} שעות בבנק · חריגה ב-{1} לשעה"),
                       lwHours(left.isNegative() ? Decimal() : left), over);
    return bank;
}

// The vat argument is a fraction, not a percentage: 99.99 at 0.18 becomes 117.9882 and is rounded
// to 117.99. With patur set the amount comes back untouched, not even rounded.
Decimal caseGross(const LegalCase &c, const Decimal &vat, const Decimal &amount)
{
    if (c.patur)
        return amount;
    return (amount * (Decimal(1) + vat)).rounded(2, Decimal::Rounding::Plain);
}

StepSums caseStepSums(const LegalCase &c, const Decimal &vat)
{
    Decimal all;
    Decimal paid;
    for (const CaseStep &s : c.steps) {
        all += s.amount;
        if (s.state == u"paid")
            paid += s.amount;
    }
    // VAT is put on the sums and not on each step, so rounding happens once. Two steps of 10.03 at
    // 0.18 give 23.67; rounding each first would give 23.68.
    StepSums sums{caseGross(c, vat, all), caseGross(c, vat, paid), 0};
    sums.fraction = sums.total > Decimal() ? lwFraction(sums.paid, sums.total) : 0;
    return sums;
}

QList<CaseCost> caseClientCosts(const LegalCase &c)
{
    return kept(c.costsList, [](const CaseCost &x) { return x.clientName; });
}

QList<CaseCost> caseOfficeAll(const LegalCase &c)
{
    return kept(c.costsList, [](const CaseCost &x) { return !x.clientName; });
}

Decimal caseDeposited(const LegalCase &c)
{
    Decimal sum;
    for (const CaseMove &m : c.moves) {
        // The pending flag is not looked at for incoming movements, unlike in caseReleased().
        if (m.incoming())
            sum += m.amount;
    }
    return sum;
}

Decimal caseReleased(const LegalCase &c)
{
    Decimal sum;
    for (const CaseMove &m : c.moves) {
        if (!m.incoming() && !m.pending) // a set-off still waiting for its document has not left
            sum += m.amount;
    }
    return sum;
}

QList<Purpose> casePurposes(const LegalCase &c)
{
    QList<Purpose> out;
    // Walks the fixed list and not trustBy, so the purposes come in that list's order and a key it
    // lacks is left out.
    for (const LawWords::Entry &e : LawWords::PURPOSES) {
        if (c.trustBy.contains(e.key.toString()))
            out.append({e.key.toString(), e.label.toString()});
    }
    return out;
}

QString caseConflictLine(const CaseConflict &conflict)
{
    // Any other kind takes the second sentence, which needs caseName where the first needs name.
    if (conflict.kind == u"opposing_client")
        return lwFill(QStringLiteral("הצד שכנגד, {0}, הוא לקוח של המשרד"), conflict.name);
    return lwFill(QStringLiteral("הלקוח הוא צד שכנגד בתיק {0}"), conflict.caseName);
}

CaseSheet caseSheetFor(const QString &key, const LegalCase &c)
{
    using Kind = CaseSheet::Kind;
    // An unknown key matches no branch and returns this default value as it is.
    CaseSheet s;
    if (key == u"issue" || key == u"issue-demand") {
        s.kind = Kind::issue;
        if (key == u"issue-demand")
            s.mode0 = QStringLiteral("demand");
    } else if (key == u"hours") {
        s.kind = Kind::hours;
    } else if (key == u"cost") {
        s.kind = Kind::cost;
    } else if (key == u"deposit" || key == u"withdraw" || key == u"offset") {
        s.kind = Kind::trust;
        // True for "deposit" only; "withdraw" and "offset" both open the same trust sheet as money
        // going out, and "offset" also sets its starting kind.
        s.deposit = key == u"deposit";
        if (key == u"offset")
            s.kind0 = QStringLiteral("offset");
    } else if (key == u"settle") {
        s.kind = Kind::settle;
    } else if (key == u"page") {
        s.kind = Kind::page;
        // Fresh means the case has no link end date yet; a date of blanks only counts as none.
        s.fresh = c.rare().linkUntil.trimmed().isEmpty();
        s.until = c.rare().linkUntil;
    } else if (key == u"close") {
        s.kind = Kind::close;
    }
    return s;
}

CasePrefill settlePrefill(const LegalCase &c, const QString &amount)
{
    // Filled by position, so the order of these values must follow the fields of CasePrefill.
    return {QStringLiteral("refund"), QStringLiteral("compensation"), amount, c.clientName};
}

QString settleReportName(const LegalCase &c, const QString &fileId)
{
    // Used when the file has no usable name of its own, and also when the case lists no file with
    // this id; in that second case "report.pdf" stands behind it.
    const QString fallback = I18n::t(QStringLiteral("דו״ח התחשבנות")) + u".pdf";
    for (const CaseFile &f : c.files) {
        if (f.id == fileId)
            return safeFileName(f.name, fallback);
    }
    return safeFileName(fallback, u"report.pdf");
}
