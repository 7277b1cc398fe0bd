/*
 * Turns a lease and its cheques into what the screens show and what the server is sent, keeping no
 * state beyond constant words and a bank list built once. A cheque's status, together with the
 * status of its linked receipt, own document and minus receipt, decides its chip, the actions
 * offered and the receipt bar. The add sheet starts from checkSeriesOf, may be overwritten field
 * by field by applyChecksRead, and leaves as JSON through checkSeriesBody. Counts, bank order and
 * cheque numbering read their text through chkWhole, so they agree on what a whole number is.
 */
#include "Core/ui/rentals/ChecksLogic.h"

#include "Core/Json.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/PaperLogic.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// These words are compared as raw text with the records, so they must not be translated. "wait" is
// also matched against a lease month's status, and "receipt" against a lease's or document's type.
const QString CHK_WAIT = QStringLiteral("wait");
const QString CHK_DEPOSITED = QStringLiteral("deposited");
const QString CHK_RETURNED = QStringLiteral("returned");
const QString CHK_DRAFT = QStringLiteral("draft");
const QString CHK_ISSUED = QStringLiteral("issued");
const QString CHK_RECEIPT = QStringLiteral("receipt");

// A missing document has no status, so callers can test a link without checking it first, and a
// true answer means the link may be dereferenced.
bool chkHasStatus(const std::optional<RentalDoc> &d, const QString &status)
{
    return d && d->status == status;
}

// A whole number: an optional sign and digits, within 64 bits.
std::optional<qint64> chkWhole(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    // The pattern does not limit length: twenty nines match it but overflow 64 bits, and only ok
    // tells that.
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

QString mtBankShort(const QString &code)
{
    // Leading zeros are cut for the lookup only, so "012" finds the bank keyed "12". A code made
    // of zeros alone is kept whole instead of becoming an empty key.
    qsizetype lead = 0;
    while (lead < code.size() && code.at(lead) == u'0')
        ++lead;
    const QString key = lead == code.size() ? code : code.mid(lead);
    QString name = BANK_NAMES().value(key);
    // The prefix is three letters and a space, hence the cut at 4.
    if (name.startsWith(u"בנק "))
        name = name.mid(4);
    return name.isEmpty() ? code : name;
}

QStringList mtBankOrder(const QStringList &codes)
{
    // Ordering by value puts "4" before "10", which a text sort would reverse. The stable sort
    // keeps codes of equal value, unreadable ones (0) included, in the order they came.
    QList<std::pair<qint64, QString>> keyed;
    for (const QString &code : codes)
        keyed.append({chkWhole(code).value_or(0), code});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &[n, code] : keyed)
        out.append(code);
    return out;
}

const QList<QPair<QString, QString>> &MT_BANK_OPTS()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<QPair<QString, QString>> opts = [] {
        QList<QPair<QString, QString>> out;
        for (const QString &code : mtBankOrder(BANK_NAMES().keys()))
            out.append({code, mtBankShort(code) + u" (" + code + u")"});
        return out;
    }();
    return opts;
}

QString mtMoney(const Decimal &amount)
{
    return rtMoney(amount);
}

QString mtSaveFailed()
{
    return I18n::t(QStringLiteral("לא נשמר. אפשר לנסות שוב."));
}

std::optional<QString> mtErr(std::exception_ptr failure)
{
    return userMessage(failure, mtSaveFailed());
}

QString mtCheckDocLabel(const RentalDoc &doc)
{
    const QString name = I18n::t(doc.typeName);
    if (!doc.number.isEmpty())
        return name + u" | " + doc.number;
    return name + u" · " + I18n::t(QStringLiteral("טיוטה"));
}

QStringList mtCheckDocRefs(const RentalCheck &k)
{
    QStringList out;
    QSet<QString> seen;
    // The set holds ids, so a document linked in two roles gives one label, at the place of its
    // first role.
    for (const auto *d : {&k.receiptDoc, &k.doc, &k.minusDoc}) {
        if (!*d || seen.contains((*d)->id))
            continue;
        seen.insert((*d)->id);
        out.append(mtCheckDocLabel(**d));
    }
    return out;
}

bool mtCheckDepositNeedsInvoice(const Rental &lease, const RentalCheck &k, bool patur)
{
    // Once the cheque has a document of its own the answer is false, since the deposit has nothing
    // left to prepare.
    return !patur && lease.kind != u"apartment" && lease.type != CHK_RECEIPT && k.receiptDoc && !k.doc;
}

ToneText checkChip(const RentalCheck &k)
{
    const QString on = RentalWords::dm(k.statusOn);
    // The draft cases come before the plain statuses: a deposited cheque whose document is a draft
    // must show "warn", and the general deposited test below would otherwise take it as "ok".
    if (k.status == CHK_WAIT && chkHasStatus(k.receiptDoc, CHK_DRAFT))
        return {I18n::t(QStringLiteral("קבלה בטיוטה")), QStringLiteral("warn")};
    if (k.status == CHK_DEPOSITED && chkHasStatus(k.doc, CHK_DRAFT))
        return {I18n::t(QStringLiteral("הופקד · טיוטה")), QStringLiteral("warn")};
    if (k.status == CHK_DEPOSITED)
        return {I18n::t(QStringLiteral("הופקד {0}"), {on}), QStringLiteral("ok")};
    if (k.status == CHK_RETURNED)
        return {I18n::t(QStringLiteral("חזר {0}"), {on}), QStringLiteral("crit")};
    // Waiting cheques end here, and so does a status that none of the tests above knows.
    return {I18n::t(QStringLiteral("ממתין")), QStringLiteral("plain")};
}

QString checkDate(const QString &date)
{
    const auto d = parseIso(date);
    if (!d)
        return QStringLiteral("—");
    // Day and month are padded to two digits and the year to four, so 2025-03-07 becomes
    // 07/03/2025.
    return QStringLiteral("%1/%2/%3")
        .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(d->year(), 4, 10, QLatin1Char('0'));
}

QString checkBankLine(const QString &bank, const QString &branch, const QString &account)
{
    return QStringList{mtBankShort(bank), I18n::t(QStringLiteral("סניף {0}"), {branch}),
                       I18n::t(QStringLiteral("חשבון {0}"), {account})}
        .join(u" · ");
}

QString checksBankLine(const Rental &x)
{
    if (x.checks.isEmpty())
        return {};
    const auto waiting = std::find_if(x.checks.cbegin(), x.checks.cend(), [](const RentalCheck &k) { return k.status == CHK_WAIT; });
    const RentalCheck &k = waiting != x.checks.cend() ? *waiting : x.checks.first();
    return checkBankLine(k.bank, k.branch, k.account);
}

CheckRows checkRows(const QList<RentalCheck> &checks, bool all)
{
    QList<RentalCheck> waiting, others;
    CheckRows out;
    for (const RentalCheck &k : checks) {
        (k.status == CHK_WAIT ? waiting : others).append(k);
        out.deposited += k.status == CHK_DEPOSITED ? 1 : 0;
    }
    out.total = int(checks.size());
    out.waiting = int(waiting.size());
    // With five waiting cheques, four others and all false, w is 3 and o is 2: five rows are
    // listed and leftOut is 2 + 2 = 4. The totals above still count the whole lease.
    const qsizetype w = all ? waiting.size() : std::min<qsizetype>(3, waiting.size());
    const qsizetype o = all ? others.size() : std::min<qsizetype>(2, others.size());
    out.rows = waiting.mid(0, w) + others.mid(0, o);
    // Waiting cheques lead the rows, so the next one, when there is one, is at index 0.
    out.next = w > 0 ? 0 : -1;
    out.leftOut = int(waiting.size() - w + others.size() - o);
    return out;
}

QString checkRowTitle(const RentalCheck &k, bool next)
{
    QString title = checkTitle(k);
    if (next)
        title += u" · " + I18n::t(QStringLiteral("הבא"));
    return title;
}

QString checkRowSub(const RentalCheck &k)
{
    return (QStringList{checkDate(k.date)} + mtCheckDocRefs(k)).join(u" · ");
}

QString checksMoreText(int leftOut)
{
    return I18n::plural(leftOut, QStringLiteral("עוד צ׳ק אחד"), QStringLiteral("עוד {0} צ׳קים"));
}

CheckSlots checkSlots(const Rental &x, const RentalCheck &k, bool mayDraft, bool patur)
{
    CheckSlots s;
    // Without the right to draft, the other slots keep their false defaults.
    if (!mayDraft) {
        s.closeOnly = true;
        return s;
    }
    const bool receiptDraft = chkHasStatus(k.receiptDoc, CHK_DRAFT);
    const bool anyIssued = chkHasStatus(k.receiptDoc, CHK_ISSUED) || chkHasStatus(k.doc, CHK_ISSUED);
    const bool minusIssued = chkHasStatus(k.minusDoc, CHK_ISSUED);
    // Opening the draft receipt and depositing exclude each other: while the receipt is a draft it
    // has to be issued first. Both apply to a returned cheque as well as a waiting one, so a
    // returned cheque can be deposited again.
    s.openReceipt = k.status != CHK_DEPOSITED && receiptDraft;
    s.deposit = k.status != CHK_DEPOSITED && !receiptDraft;
    s.depositTitle = mtCheckDepositNeedsInvoice(x, k, patur) ? QStringLiteral("הופקד והפקת חשבונית מס")
                                                              : QStringLiteral("הופקד");
    s.issueDoc = k.status == CHK_DEPOSITED && chkHasStatus(k.doc, CHK_DRAFT);
    if (s.issueDoc)
        s.issueTitle = I18n::t(QStringLiteral("הפקת {0}"), {I18n::t(k.doc->typeName)});
    s.returned = k.status != CHK_RETURNED;
    // An issued receipt or document fixes the cheque's details, so editing and deleting stop
    // there. For example, a deposited cheque with an issued receipt and a draft document can be
    // undone but not removed.
    s.edit = k.status == CHK_WAIT && !anyIssued;
    // Going back to waiting is refused once a minus receipt is issued, or when the deposit itself
    // has an issued document.
    s.undo = k.status != CHK_WAIT && !minusIssued && !(k.status == CHK_DEPOSITED && chkHasStatus(k.doc, CHK_ISSUED));
    s.remove = !anyIssued;
    return s;
}

bool onIssuedReceipt(const RentalCheck &k)
{
    return chkHasStatus(k.receiptDoc, CHK_ISSUED) || (chkHasStatus(k.doc, CHK_ISSUED) && k.doc->type == CHK_RECEIPT);
}

QString checkReminder(const Rental &x, const RentalCheck &k)
{
    return u"שלום " + RentalWords::trimBlanks(x.clientName) + u", הצ׳ק של " + RentalWords::monthOnly(k.period) + u" ("
           + mtMoney(k.amount) + u") חזר מהבנק. אפשר לסדר תשלום אחר? תודה!";
}

QString checkTitle(const RentalCheck &k)
{
    return I18n::t(QStringLiteral("צ׳ק {0}"), {k.number});
}

std::optional<RentalDoc> minusBase(const RentalCheck &k)
{
    // minusOthers takes its receipt from here too, so both speak of the same document.
    return k.receiptDoc ? k.receiptDoc : k.doc;
}

int minusOthers(const Rental &x, const RentalCheck &k)
{
    const auto base = minusBase(k);
    if (!base)
        return 0;
    // The cheque itself is left out by id because it may not be marked returned yet. With twelve
    // cheques on the receipt, one already returned, the answer for another is 10.
    return int(std::count_if(x.checks.cbegin(), x.checks.cend(), [&](const RentalCheck &c) {
        return c.receiptDoc && c.receiptDoc->id == base->id && c.status != CHK_RETURNED && c.id != k.id;
    }));
}

QString minusToast(const std::optional<Doc> &doc, bool sentByMail, bool sendAsked)
{
    const QString label = doc ? DraftText::numberText(*doc) : QString();
    // A number wins over the mail wording; the sent text needs both that sending was asked for and
    // that the mail went out.
    if (!label.isEmpty())
        return I18n::t(QStringLiteral("הופקה קבלה במינוס | {0}"), {label});
    if (sentByMail && sendAsked)
        return QStringLiteral("הקבלה במינוס הופקה ונשלחה לשוכר");
    return QStringLiteral("הקבלה במינוס הופקה");
}

QString minusDoneTitle(const Doc &doc)
{
    const QString no = DraftText::numberText(doc);
    if (no.isEmpty())
        return I18n::t(QStringLiteral("קבלה במינוס"));
    return I18n::t(QStringLiteral("קבלה במינוס | {0}"), {no});
}

QString nextCheckNumber(const QString &number)
{
    const auto v = chkWhole(number);
    // The largest 64-bit value has no successor, so it ends like unreadable text instead of
    // overflowing.
    if (!v || *v == std::numeric_limits<qint64>::max())
        return {};
    const QString next = QString::number(*v + 1);
    // Padding keeps the printed width: "0099" gives "100", one digit short, so "0100". "999"
    // simply grows to "1000".
    return next.size() >= number.size() ? next : QString(number.size() - next.size(), u'0') + next;
}

qint64 checkCount(const QString &count)
{
    const auto v = chkWhole(count);
    return v && *v >= 1 ? *v : 1;
}

QString checksAddTitle(const QString &count)
{
    const qint64 n = checkCount(count);
    return I18n::plural(n, QStringLiteral("הוספת צ׳ק אחד ופתיחת קבלה"), QStringLiteral("הוספת {0} צ׳קים ופתיחת קבלה"));
}

CheckSeries checkSeriesOf(const Rental &x, const LocalDate &today)
{
    CheckSeries s;
    const RentalCheck *latest = nullptr;
    for (const RentalCheck &k : x.checks) {
        // Dates are compared as text, which orders ISO dates correctly. On equal dates the first
        // cheque in the list stays the latest.
        if (!latest || k.date > latest->date)
            latest = &k;
    }
    if (latest) {
        s.bank = latest->bank;
        s.branch = latest->branch;
        s.account = latest->account;
        s.number = nextCheckNumber(latest->number);
    }
    // A payment interval below 2 counts as monthly, which also keeps the divisions below from
    // dividing by zero.
    const qint64 every = x.payEvery < 2 ? 1 : x.payEvery;
    const QString todayText = today.toString();
    if (latest && LocalDate::parseOrNull(latest->date)) {
        s.date = LocalDate::parseOrNull(latest->date)->plusMonths(every);
    } else {
        // Without a usable cheque date, the months are walked from the end of the list, and the
        // first waiting one that is not a debt and not yet overdue gives its due date; today is
        // the last resort.
        for (auto m = x.months.crbegin(); m != x.months.crend() && !s.date; ++m) {
            if (m->status == CHK_WAIT && m->kind != u"debt" && m->due >= todayText)
                s.date = LocalDate::parseOrNull(m->due).value_or(today);
        }
        if (!s.date)
            s.date = today;
    }
    qint64 count = 12 / every;
    const auto end = LocalDate::parseOrNull(x.endsOn);
    if (!x.endsOn.isEmpty() && !x.pastEnd && end) {
        // The last month counts too, hence the + 1: from March to December of one year is 9
        // months, and with a payment every 3 that makes 9 / 3 + 1 = 4 cheques. The clamp keeps the
        // proposal between 1 and 24.
        const qint64 months = (end->year() - s.date->year()) * 12 + (end->monthValue() - s.date->monthValue());
        count = std::clamp<qint64>(months / every + 1, 1, 24);
    }
    s.count = QString::number(count);
    // A former cheque already covers its whole interval, so only the monthly amount is multiplied:
    // 5000 every 2 months proposes 10000.
    const Decimal each = latest ? latest->amount : (x.monthAmount > Decimal(0) ? x.monthAmount : x.rent) * Decimal(every);
    s.amount = plainAmount(each, true);
    return s;
}

void applyChecksRead(CheckSeries &s, const JObj &a)
{
    // Empty answers are skipped so that a partial reading does not wipe what the form holds. The
    // bank loses its leading zeros, matching the codes of the picker.
    if (const QString bank = a.text("bank"); !bank.isEmpty()) {
        qsizetype lead = 0;
        while (lead < bank.size() && bank.at(lead) == u'0')
            ++lead;
        s.bank = lead == bank.size() ? bank : bank.mid(lead);
    }
    for (const auto &[key, field] : {std::pair{"branch", &s.branch}, {"account", &s.account}, {"number", &s.number}}) {
        if (const QString v = a.text(key); !v.isEmpty())
            *field = v;
    }
    if (const auto d = LocalDate::parseOrNull(a.text("date")))
        s.date = d;
    if (const Decimal amount = a.dec("amount").value_or(Decimal()); amount > Decimal(0))
        s.amount = amount.normalized().toString();
    // A count of 1 or none leaves the proposed count as it was.
    if (const qint64 count = a.dec("count").value_or(Decimal()).toLong(); count > 1)
        s.count = QString::number(count);
}

JObj checkSeriesBody(const CheckSeries &s)
{
    // An unset date goes out as empty text, and the count passes through checkCount, so it is at
    // least 1 whatever the field holds.
    return obj({{"bank", s.bank},
                {"branch", s.branch},
                {"account", s.account},
                {"firstNumber", s.number},
                {"firstDate", s.date ? s.date->toString() : QString()},
                {"count", checkCount(s.count)},
                {"amount", s.amount}});
}

JObj checkEditBody(const CheckSeries &s)
{
    return obj({{"bank", s.bank},
                {"branch", s.branch},
                {"account", s.account},
                {"number", s.number},
                {"date", s.date ? s.date->toString() : QString()},
                {"amount", s.amount}});
}

QString checksCountText(int n)
{
    return I18n::plural(n, QStringLiteral("צ׳ק אחד"), QStringLiteral("{0} צ׳קים"));
}

ReceiptBar receiptBar(const Rental &x)
{
    const auto firstWith = [&](const QString &status) -> std::optional<RentalDoc> {
        for (const RentalCheck &k : x.checks) {
            if (k.receiptDoc && k.receiptDoc->status == status)
                return k.receiptDoc;
        }
        return std::nullopt;
    };
    const int waiting = int(std::count_if(x.checks.cbegin(), x.checks.cend(),
                                          [](const RentalCheck &k) { return k.status == CHK_WAIT && !k.receiptDoc; }));
    ReceiptBar bar;
    // The order of the tests is the priority: a draft receipt hides waiting cheques without one,
    // and those hide an issued receipt.
    std::optional<RentalDoc> d = firstWith(CHK_DRAFT);
    if (d) {
        bar.kind = ReceiptBar::Draft;
    } else if (waiting > 0) {
        bar.kind = ReceiptBar::Waiting;
        bar.count = waiting;
        bar.first = I18n::plural(waiting, QStringLiteral("לצ׳ק ממתין אחד עוד אין קבלה"),
                                 QStringLiteral("ל-{0} צ׳קים ממתינים עוד אין קבלה"));
        bar.second = I18n::t(QStringLiteral("נוספו לפני העדכון"));
        return bar;
    } else if ((d = firstWith(CHK_ISSUED))) {
        bar.kind = ReceiptBar::Issued;
    } else {
        return bar;
    }
    bar.doc = *d;
    // Cheques are matched by the receipt's id whatever their own status, so twelve of 5000 on one
    // receipt give a count of 12 and a total of 60000.
    for (const RentalCheck &k : x.checks) {
        if (k.receiptDoc && k.receiptDoc->id == d->id) {
            ++bar.count;
            bar.total += k.amount;
        }
    }
    if (bar.kind == ReceiptBar::Draft) {
        bar.first = I18n::t(QStringLiteral("קבלת הצ׳קים עדיין בטיוטה"));
        bar.second = checksCountText(bar.count) + u" · " + mtMoney(bar.total);
    } else {
        bar.first = I18n::t(d->typeName) + u" | " + d->number + u" · " + checksCountText(bar.count);
        bar.second = I18n::t(QStringLiteral("הופקה בקליטת הצ׳קים")) + u" · " + mtMoney(bar.total);
    }
    return bar;
}
