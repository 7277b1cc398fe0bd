/*
 * Works out what the case screens show and send: milestone chips, the running clock, the client's
 * page message, the request bodies for hours, costs and billing, and a preview of the documents
 * billing makes. The functions compute from their arguments and keep nothing between calls.
 * Billing is the longest path: issueMode picks a mode, issuePreview lays out its cards through
 * feeLines and costLines, and issueBody builds the request. Some texts come back translated and
 * others as the Hebrew source, so look at the function before translating its result.
 */
#include "Core/ui/cases/CaseWork.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"

#include <QDateTime>
#include <QHash>

namespace {

// In milliseconds, the unit of the stamps clockDue subtracts.
constexpr qint64 DUE_AFTER_MS = CaseTimer::CheckAfterSeconds * 1000;

// Strips spaces and tabs alone; line breaks at the ends stay, unlike with trimmed(). For a blank
// text the first loop runs to the end, and the result is empty.
QString trimSpaces(const QString &s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
        --b;
    return s.mid(a, b - a);
}

// Two is the least width, not a limit: 7 gives "07" and 125 gives "125".
QString pad2(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The amount of a preview line, through money() even when it is whole: 1180 shows its two decimals
// here, where lwAmount drops them.
QString line(const Decimal &amount)
{
    return money(amount, u"ILS");
}

} // namespace

std::optional<CaseChipText> caseStepChip(const CaseStep &s, bool edit)
{
    if (s.state == u"paid")
        return CaseChipText{I18n::t(QStringLiteral("שולם")), CaseTone::ok};
    if (s.state == u"billed")
        return CaseChipText{I18n::t(QStringLiteral("בדרישה")), CaseTone::plain};
    if (s.state == u"draft")
        return CaseChipText{I18n::t(QStringLiteral("בטיוטה")), CaseTone::plain};
    // While editing, a step not yet in a document has no chip; caseStepButton offers its action
    // for "ready" and "future" instead.
    if (edit)
        return std::nullopt;
    if (s.state == u"ready")
        return CaseChipText{I18n::t(QStringLiteral("מוכן לחיוב")), CaseTone::warn};
    return CaseChipText{I18n::t(QStringLiteral("עתידי")), CaseTone::plain};
}

// The label comes back as the Hebrew source, while caseStepChip and caseStepLine return translated
// text.
std::optional<QString> caseStepButton(const CaseStep &s, bool edit)
{
    if (!edit)
        return std::nullopt;
    if (s.state == u"ready")
        return QStringLiteral("חשבון עסקה");
    if (s.state == u"future")
        return QStringLiteral("הושלם");
    return std::nullopt;
}

QString caseStepLine(const CaseStep &s)
{
    if (s.state == u"ready")
        return I18n::t(QStringLiteral("מוכן לחיוב"));
    if (s.state == u"future")
        return I18n::t(QStringLiteral("טרם הגיע המועד"));
    return {};
}

QString clockHms(qint64 startMs, qint64 nowMs)
{
    // A start later than now counts as 0, so a device clock running behind shows 00:00:00 and no
    // negative time. Hours do not wrap at a day: 90,061 seconds give 25:01:01.
    const qint64 s = std::max<qint64>(0, (nowMs - startMs) / 1000);
    return pad2(s / 3600) + u':' + pad2((s % 3600) / 60) + u':' + pad2(s % 60);
}

QString clockElapsed(const CaseTimer &t, qint64 nowMs)
{
    // A start that cannot be read is taken as now, which shows 00:00:00.
    return clockHms(stampMillis(t.startedAt).value_or(nowMs), nowMs);
}

bool clockDue(const CaseTimer &t, qint64 nowMs)
{
    const auto start = stampMillis(t.startedAt);
    if (!start)
        return false;
    // The wait runs from the later of the start and the last confirmation, so confirming starts it
    // afresh. Without a readable confirmation the 0 loses to the start.
    const qint64 confirmed = stampMillis(t.checkedAt).value_or(0);
    return nowMs - std::max(*start, confirmed) >= DUE_AFTER_MS;
}

QString clockStampKey(const CaseTimer &t)
{
    // A confirmation takes the place of the start as the key, so the question asked after it has a
    // key of its own.
    return t.checkedAt.isEmpty() ? t.startedAt : t.checkedAt;
}

QString clockHm(qint64 ms)
{
    // Read in Israel's zone, whatever zone the device is set to.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, israelZone());
    return pad2(at.time().hour()) + u':' + pad2(at.time().minute());
}

// Brings a phone to international digits without a plus. A local number of ten digits starting
// with 0 becomes twelve: 972 and the other nine. A result of ten digits or fewer gives an empty
// text, which callers must take as no usable number.
QString lwWaPhone(const QString &phone)
{
    QString digits;
    for (const QChar ch : phone) {
        // isDigit() accepts digits of other scripts too; digitValue() rewrites them as ASCII.
        if (ch.isDigit())
            digits.append(QChar(u'0' + ch.digitValue()));
    }
    if (digits.startsWith(u'0'))
        digits = u"972" + digits.mid(1);
    return digits.size() > 10 ? digits : QString();
}

QString lwPageText(const LegalCase &c, const QString &link, const QString &office)
{
    // A name that already opens with the word for "office" gets just the prefix letter, so the
    // word is not said twice; a blank name leaves the whole phrase out.
    const QString name = trimSpaces(office);
    QString part;
    if (name.startsWith(u"משרד"))
        part = u" ב" + name;
    else if (!name.isEmpty())
        part = u" במשרד " + name;
    return u"שלום " + trimSpaces(c.clientName) + u", זה הקישור לדף שלך" + part + u": " + link;
}

QString lwOfficeName(const std::optional<Business> &business)
{
    if (!business)
        return {};
    // A trade name of blanks counts as none. The chosen name is returned untrimmed; lwPageText
    // trims it.
    return business->tradeName.trimmed().isEmpty() ? business->legalName : business->tradeName;
}

QString lwUntilDate(const QString &until)
{
    const auto d = parseIso(until);
    if (!d)
        return QStringLiteral("—");
    return pad2(d->dayOfMonth()) + u'/' + pad2(d->monthValue()) + u'/' + QString::number(d->year());
}

QString lwDay(const LocalDate &d)
{
    // The ISO form the request bodies carry, padded so that 7 March 2024 gives 2024-03-07.
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(pad2(d.monthValue()), pad2(d.dayOfMonth()));
}

JObj hoursBody(const QString &hours, const LocalDate &date, const QString &desc, int lawyers, const QString &who)
{
    // A worker is named only when the office has at least two lawyers and one was chosen;
    // otherwise workerId goes without a value, even if who is set.
    const bool named = lawyers >= 2 && !who.isEmpty();
    return obj({{"hours", amountText(hours)},
                {"date", lwDay(date)},
                {"description", trimSpaces(desc)},
                {"workerId", named ? JValue(who) : JValue(std::nullopt)}});
}

JObj costBody(const QString &kind, const QString &desc, const QString &amount, const LocalDate &date, bool client,
              const QString &voucher)
{
    // The field clientName is a yes or no here, whose name the receipt is in, as in CaseCost; in
    // LegalCase the same word is the client's name.
    return obj({{"kind", kind},
                {"description", trimSpaces(desc)},
                {"amount", amountText(amount)},
                {"spentOn", lwDay(date)},
                {"clientName", client},
                {"voucher", trimSpaces(voucher)}});
}

// Returns the cleaned text and not the parsed number, the same amountText form that hoursBody and
// costBody send. Text that is no strict decimal, zero and negatives give none.
std::optional<QString> lwPositive(const QString &typed)
{
    const QString text = amountText(typed);
    const auto value = Decimal::strict(text);
    if (!value || *value <= Decimal())
        return std::nullopt;
    return text;
}

// The bool of each pair is the client value that costExplain and costBody take. The labels are
// Hebrew sources, not yet looked up.
QList<QPair<bool, QString>> costSides(bool patur)
{
    return {{true, QStringLiteral("ע״ש הלקוח · קבלה בלבד")},
            {false, patur ? QStringLiteral("ע״ש המשרד") : QStringLiteral("ע״ש המשרד · + מע״מ")}};
}

QPair<QString, QString> costExplain(bool client, bool patur)
{
    if (client)
        return {QStringLiteral("ללא חשבונית מס וללא מע״מ"),
                QStringLiteral("יופרד משכר הטרחה ויוחזר בקבלה בלבד, או ישולם מהפיקדון.")};
    if (patur)
        return {QStringLiteral("הוצאת משרד שמחויבת ללקוח"),
                QStringLiteral("כשהקבלה המקורית על שם המשרד, ההוצאה מצטרפת לשכר הטרחה.")};
    return {QStringLiteral("הוצאת משרד שמחויבת ללקוח"),
            QStringLiteral("כשהקבלה המקורית על שם המשרד, החיוב מצטרף לשכר הטרחה בחשבונית המס, עם מע״מ.")};
}

bool costKindClient(const QString &kind)
{
    // A kind not named here, a new one included, starts on the client's side.
    return kind != u"courier" && kind != u"appraiser";
}

// Entries with no amount are left out as well. Both the fee lines and the hours report rest on
// this list, so a case whose open hours are all unpriced gets no report.
QList<CaseTime> issueOpenHours(const LegalCase &c)
{
    QList<CaseTime> out;
    for (const CaseTime &t : c.time) {
        // A "draft" entry is held by a draft already: billing it again would bill it twice.
        if (t.state == u"open" && t.amount > Decimal())
            out.append(t);
    }
    return out;
}

// The user's own choice wins, then the mode the sheet was opened with, then the state of the case.
// A fee to bill or a demand waiting comes before costs alone, and a case with none of them opens
// on a demand.
QString issueMode(const LegalCase &c, const QString &mode, const std::optional<QString> &mode0)
{
    if (!mode.isEmpty())
        return mode;
    if (mode0)
        return *mode0;
    if (c.unbilled > Decimal() || c.waiting > Decimal())
        return QStringLiteral("paid");
    if (c.costs > Decimal())
        return QStringLiteral("costs");
    return QStringLiteral("demand");
}

Decimal issueNetFee(const LegalCase &c, const Decimal &vat)
{
    if (c.patur)
        return c.unbilled;
    // The unbilled sum has its VAT inside, so it is divided out: 1180 at 0.18 gives 1000. The rate
    // must be a fraction, as caseVat returns it; 18 would divide by 19.
    return (c.unbilled / (Decimal(1) + vat)).rounded(2, Decimal::Rounding::Plain);
}

QString issueButton(const QString &mode)
{
    if (mode == u"demand")
        return QStringLiteral("פתיחת טיוטת דרישה");
    if (mode == u"costs")
        return QStringLiteral("פתיחת טיוטת קבלה");
    return QStringLiteral("פתיחת הטיוטות");
}

namespace {

// Together with officeCosts this splits the open costs by whose name they are in, so a cost is in
// one list at most and cannot be shown as both fee and refund.
QList<CaseCost> clientCosts(const LegalCase &c)
{
    QList<CaseCost> out;
    for (const CaseCost &x : c.costsList) {
        if (x.clientName && x.state == u"open")
            out.append(x);
    }
    return out;
}

// The office's own costs the fee document takes, each a line of its own: a cost
// is no fee.
QList<CaseCost> officeCosts(const LegalCase &c)
{
    QList<CaseCost> out;
    for (const CaseCost &x : c.costsList) {
        if (!x.clientName && x.state == u"open")
            out.append(x);
    }
    return out;
}

QString costLabel(const CaseCost &x)
{
    QString label = x.description;
    if (!x.voucher.isEmpty())
        label += u" · " + lwFill(QStringLiteral("שובר {0}"), x.voucher);
    return label;
}

// Splits the unbilled sum into fee, office costs and VAT. With 1180 unbilled at 0.18, office costs
// of 200, and two lawyers at 500 and 200, the net is 1000, the fee 800, and the lines are 500,
// 200, a rest of 100, costs 200 and VAT 180, which add up to 1180 again.
QList<QPair<QString, QString>> feeLines(const LegalCase &c, const Decimal &vat)
{
    const QList<CaseCost> costs = officeCosts(c);
    Decimal costsNet;
    for (const CaseCost &x : costs)
        costsNet += x.amount;
    const Decimal beforeVat = issueNetFee(c, vat);
    const Decimal net = beforeVat - costsNet;
    const QList<CaseTime> open = issueOpenHours(c);
    // QHash keeps no order, so this list holds the lawyers as they first appear. Grouping by id
    // keeps two lawyers of one name apart.
    QStringList order;
    QHash<QString, QList<CaseTime>> groups;
    for (const CaseTime &t : open) {
        if (!groups.contains(t.workerId))
            order.append(t.workerId);
        groups[t.workerId].append(t);
    }
    QList<QPair<QString, QString>> lines;
    // With one lawyer or none, a single line takes the whole fee, with the case's open hours in
    // its title when there are some.
    if (order.size() < 2) {
        const QString title = c.hoursOpen > Decimal() ? lwFill(QStringLiteral("שכר טרחה ({0} שעות)"), lwHours(c.hoursOpen))
                                                      : I18n::t(QStringLiteral("שכר טרחה"));
        lines.append({title, line(net)});
    } else {
        Decimal billed;
        for (const QString &id : order) {
            Decimal hours;
            Decimal amount;
            for (const CaseTime &t : groups[id]) {
                hours += t.hours;
                amount += t.amount;
            }
            billed += amount;
            // An id enters the order together with its first entry, so first() has one to return.
            const QString who = groups[id].first().worker;
            lines.append({(who.isEmpty() ? I18n::t(QStringLiteral("שכר טרחה")) : who) + u" · "
                              + lwFill(QStringLiteral("{0} שעות"), lwHours(hours)),
                          line(amount)});
        }
        // The part of the fee that no open hours account for; a rest of zero or less gets no line.
        if (net - billed > Decimal())
            lines.append({I18n::t(QStringLiteral("שכר טרחה")), line(net - billed)});
    }
    for (const CaseCost &x : costs)
        lines.append({costLabel(x), line(x.amount)});
    if (!c.patur) {
        const QString pct = lwHours(vat * Decimal(100));
        // VAT is what remains and is not worked out anew, so rounding loses nothing: 100 at 0.18
        // gives 84.75 net and 15.25 VAT.
        lines.append({lwFill(QStringLiteral("מע״מ ({0}%)"), pct), line(c.unbilled - beforeVat)});
    }
    return lines;
}

QList<QPair<QString, QString>> costLines(const QList<CaseCost> &costs)
{
    QList<QPair<QString, QString>> lines;
    for (const CaseCost &x : costs)
        lines.append({costLabel(x), line(x.amount)});
    // Ends the list even when there are no costs.
    lines.append({I18n::t(QStringLiteral("מע״מ")), I18n::t(QStringLiteral("ללא"))});
    return lines;
}

} // namespace

IssuePreview issuePreview(const LegalCase &c, const QString &mode, const Decimal &vat)
{
    const QList<CaseCost> costs = clientCosts(c);
    Decimal costsTotal;
    for (const CaseCost &x : costs)
        costsTotal += x.amount;
    const QString pct = lwHours(vat * Decimal(100));
    IssuePreview p;
    // Built before the mode is known because two modes use it: "paid" as it stands, the costs mode
    // as a copy with another title and foot.
    const IssueCard costsCard{I18n::t(QStringLiteral("2 · קבלה בלבד (ללא מס)")),
                              I18n::t(QStringLiteral("החזר הוצאות")),
                              CaseTone::pass,
                              costLines(costs),
                              costsTotal,
                              I18n::t(QStringLiteral("לא נכנס להכנסות או למע״מ · לא דורש חשבונית מס"))};
    if (mode == u"paid") {
        // The header's sum is that of the two cards below, each added only when its amount is
        // above zero.
        p.header = lwFill(QStringLiteral("תשלום אחד מהלקוח ({0}) מתפצל למסמכים נפרדים:"), lwAmount(c.unbilled + costsTotal));
        if (c.unbilled > Decimal())
            p.cards.append({I18n::t(c.patur ? QStringLiteral("1 · קבלה") : QStringLiteral("1 · חשבונית מס - קבלה")),
                            c.patur ? I18n::t(QStringLiteral("הכנסה")) : lwFill(QStringLiteral("הכנסה · {0}% מע״מ"), pct),
                            CaseTone::ok, feeLines(c, vat), c.unbilled,
                            I18n::t(QStringLiteral("נכנס לדוח הכנסות, רווח והפסד ודוח מע״מ"))});
        if (costsTotal > Decimal())
            p.cards.append(costsCard);
        // The payment takes what waits to be billed; a demand already issued is paid
        // on a receipt of its own, so it stays out of the payment's sum.
        if (c.waiting > Decimal())
            p.note = lwFill(QStringLiteral("הדרישה הפתוחה בתיק ({0}) לא בסכום הזה: את התשלום עליה רושמים בקבלה מהדרישה עצמה."),
                            lwAmount(c.waiting));
    } else if (mode == u"demand") {
        p.header = I18n::t(QStringLiteral("נשלחת דרישה מופרדת ללקוח, עוד בלי מסמך מס:"));
        // A patur case gets the transaction account even when its fee document is set to a tax
        // invoice.
        const bool tax = c.feeDoc == u"tax_invoice" && !c.patur;
        p.cards.append({I18n::t(tax ? QStringLiteral("1 · חשבונית מס") : QStringLiteral("1 · חשבון עסקה")),
                        I18n::t(c.patur ? QStringLiteral("שכר טרחה") : QStringLiteral("שכר טרחה · + מע״מ")), CaseTone::ok,
                        feeLines(c, vat), c.unbilled, I18n::t(QStringLiteral("עם קבלת התשלום: חשבונית מס - קבלה"))});
        if (costsTotal > Decimal())
            p.cards.append({I18n::t(QStringLiteral("2 · נספח החזר אגרות")), I18n::t(QStringLiteral("ללא מס")),
                            CaseTone::pass, costLines(costs), costsTotal,
                            I18n::t(QStringLiteral("בהערות של הדרישה. עם קבלת התשלום: קבלה בלבד"))});
    } else {
        // A mode other than "paid" and "demand" ends here, with the costs card alone.
        p.header = I18n::t(QStringLiteral("החזר הוצאות ששולמו בשם הלקוח בלבד (בלי שכר טרחה):"));
        IssueCard card = costsCard;
        card.title = I18n::t(QStringLiteral("קבלה בלבד (ללא חשבונית מס)"));
        card.foot = I18n::t(QStringLiteral("קבלה בלבד · אין השפעה על רווח והפסד ומע״מ"));
        p.cards.append(card);
    }
    return p;
}

JObj issueBody(const LegalCase &c, const QString &mode, const QString &method, const LocalDate &date, const QString &wh,
               const QString &comp, bool report)
{
    const QString withholding = amountText(wh);
    const QString compensation = amountText(comp);
    // The report goes along only when asked for, when the mode bills a fee, and when there are
    // priced open hours to list.
    const bool hours = report && mode != u"costs" && !issueOpenHours(c).isEmpty();
    // A blank withholding or compensation is sent without a value, not as an empty text or a zero.
    return obj({{"mode", mode},
                {"methodKey", method},
                {"paidDate", lwDay(date)},
                {"withholding", withholding.isEmpty() ? JValue(std::nullopt) : JValue(withholding)},
                {"compensation", compensation.isEmpty() ? JValue(std::nullopt) : JValue(compensation)},
                {"hoursReport", hours}});
}

QString issueReportName(const LocalDate &today)
{
    // Months count from 1 and the table from 0, so March reads entry 2.
    return u"פירוט שעות - " + MONTHS_LONG[size_t(today.monthValue() - 1)].toString() + u' '
           + QString::number(today.year()) + u".pdf";
}

QString issueDoneText(qsizetype docs)
{
    // Also covers a count of 0, so the plural below starts at two.
    if (docs < 2)
        return QStringLiteral("הטיוטה מוכנה להפקה");
    return I18n::plural(docs, QStringLiteral("נפתחה טיוטה אחת. מפיקים אותה"),
                        QStringLiteral("נפתחו {0} טיוטות. מפיקים אותן אחת אחרי השנייה"));
}
