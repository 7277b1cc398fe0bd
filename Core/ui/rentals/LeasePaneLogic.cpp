/*
 * Turns a lease record into the texts, actions and request bodies of the lease pane, keeping no
 * state between calls. Months travel as "yyyy-MM" text and days as "yyyy-MM-dd", so comparing the
 * strings compares the dates, and a month's text is also the key rentAt() takes. monthAction() and
 * leaseReminder() both start from rtActMonth() of a running lease, so the button and the reminder
 * speak of the same month. The sheet functions work in pairs: renewStart() fills what renewBody()
 * sends, and leaseMarkKey() picks the period markView() describes. The day counts as a parameter,
 * except in leaseContractRows(), which reads the clock when the first rent step's month does not
 * parse.
 */
#include "Core/ui/rentals/LeasePaneLogic.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/rentals/RentDocLogic.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QTimeZone>

#include <algorithm>

namespace {

QString ymd(const LocalDate &d)
{
    return d.toString();
}

// The month key of a day: 2025-03-14 gives "2025-03".
QString ym(const LocalDate &d)
{
    return d.toString().left(7);
}

// Sorts a copy, so the lease keeps its own order; the sort is stable, so steps with the same start
// stay in the order they came.
QList<RentStep> sortedSteps(const Rental &x)
{
    QList<RentStep> steps = x.rents;
    std::stable_sort(steps.begin(), steps.end(), [](const RentStep &a, const RentStep &b) { return a.from < b.from; });
    return steps;
}

// The rent of a contract row, with " + מע״מ" where the rent is before VAT on a
// document that carries it. A flat's rent carries no VAT whatever its document:
// its months bill the rent alone.
QString rentValue(const Rental &x, const Decimal &rent, bool patur)
{
    static const QStringList VAT_TYPES{QStringLiteral("tax_invoice"), QStringLiteral("proforma"),
                                       QStringLiteral("tax_receipt")};
    // All four conditions must hold: a lease billed by "receipt", an exempt dealer, a rent that
    // already includes VAT or an apartment each leave the plain amount.
    const bool suffix = VAT_TYPES.contains(x.type) && !patur && !x.rentIncludesVat && x.kind != u"apartment";
    return rtMoney(rent) + (suffix ? u' ' + I18n::t(QStringLiteral("+ מע״מ")) : QString());
}

// The month names its cheque by id; the full record comes from the lease's own list. A cheque
// missing from that list counts as none, and monthAction() then goes on to the documents.
std::optional<RentalCheck> monthCheck(const Rental &x, const std::optional<RentalMonth> &m)
{
    if (!m || !m->check)
        return std::nullopt;
    for (const RentalCheck &c : x.checks) {
        if (c.id == m->check->id)
            return c;
    }
    return std::nullopt;
}

} // namespace

QString leaseDate(QStringView iso)
{
    const std::optional<LocalDate> d = parseIso(iso);
    if (!d)
        return QStringLiteral("—");
    return QString::asprintf("%02lld/%02lld/%04lld", static_cast<long long>(d->dayOfMonth()),
                             static_cast<long long>(d->monthValue()), static_cast<long long>(d->year()));
}

// Commas go wherever they stand, so "5,200.50" reads as 5200.50, but "5,2" reads as 52 and not
// 5.2.
std::optional<Decimal> readRent(QStringView typed)
{
    QString text = withoutDirectionMarks(typed);
    text.remove(u',');
    return Decimal::strict(RentalWords::trimBlanks(text));
}

QString plainAmount(const Decimal &value, bool zeroEmpty)
{
    if (zeroEmpty && value.isZero())
        return {};
    return value.normalized().toString();
}

// A named lease wins even when it has ended and another one runs; the running one is looked for
// only when no id matches.
QString leaseFirst(const QString &named, const QList<Rental> &rents)
{
    for (const Rental &r : rents) {
        if (r.id == named)
            return r.id;
    }
    for (const Rental &r : rents) {
        if (r.active)
            return r.id;
    }
    return rents.isEmpty() ? QString() : rents.first().id;
}

LeaseFig leaseFig(const Decimal &amount)
{
    QString text = money(amount, u"ILS");
    text.remove(QStringLiteral("₪"));
    // Splits the money text at its first point: "5,200.50" gives "5,200" and ".50"; a text without
    // a point is all whole part.
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return {text, QString()};
    const QString whole = text.left(dot);
    const QString rest = text.mid(dot + 1);
    return {whole.isEmpty() ? text : whole, rest.isEmpty() ? QString() : u'.' + rest};
}

// The checks run in order of priority and the first that fits returns: the month's cheque, then
// its open bill, then its document, then a new document.
std::optional<MonthAction> monthAction(const Rental &x)
{
    const std::optional<RentalMonth> m = x.active ? rtActMonth(x) : std::nullopt;
    if (!m)
        return std::nullopt;
    const QString span = RentalWords::spanShort(m->period, m->until);
    const std::optional<RentalCheck> chk = monthCheck(x, m);
    using K = MonthAction::Kind;
    // A waiting cheque settles the action here, whatever bills the month has. A receipt still in
    // draft for it is opened first; deposit is offered only when there is no such draft.
    if (chk && chk->status == u"wait") {
        if (chk->receiptDoc && chk->receiptDoc->status == u"draft")
            return MonthAction{K::openDoc, I18n::t(QStringLiteral("הפקת קבלה לצ׳קים")), chk->receiptDoc->id};
        return MonthAction{K::deposit, I18n::t(QStringLiteral("הצ׳ק של {0} הופקד"), {span}), chk->id};
    }
    if (chk && chk->status == u"deposited" && chk->doc && chk->doc->status == u"draft")
        return MonthAction{K::openDoc, I18n::t(QStringLiteral("הפקת {0} ל{1}"), {I18n::t(chk->doc->typeName), span}),
                           chk->doc->id};
    const std::optional<RentalDoc> doc = rtMonthDoc(x, m);
    // A month billed and still owing is paid by a receipt made from its bill (a
    // draft of its own document is issued first).
    if (const std::optional<RentalDoc> bill = rtMonthBill(m); bill && !(doc && doc->status == u"draft"))
        return MonthAction{K::receipt, I18n::t(QStringLiteral("קבלה על {0}"), {span}), bill->id};
    QString title;
    // Only the wording is chosen here; what opens depends on `doc` alone. An issued document other
    // than a tax receipt asks for a receipt, and without such a document or a draft the lease's
    // own document type names the action.
    if (doc && doc->status == u"draft")
        title = I18n::t(QStringLiteral("הפקת {0} ל{1}"), {I18n::t(doc->typeName), span});
    else if (doc && doc->status == u"issued" && doc->type != u"tax_receipt")
        title = I18n::t(QStringLiteral("קבלה על {0}"), {span});
    else if (x.type == u"tax_receipt")
        title = I18n::t(QStringLiteral("חשבונית מס קבלה על {0}"), {span});
    else if (x.type == u"receipt")
        title = I18n::t(QStringLiteral("קבלה על {0}"), {span});
    else
        title = I18n::t(QStringLiteral("חשבונית על {0}"), {span});
    if (doc)
        return MonthAction{K::openDoc, title, doc->id};
    // For newDoc the id is the client's, since there is no document yet to point to.
    return MonthAction{K::newDoc, title, x.clientId};
}

// Starts from the fields followDraft() makes for a receipt on this bill and adds a single payment
// of the open amount: a bill of 5,000 with 2,000 already paid gets a payment of 3,000.
JObj leaseBillReceipt(const DocDetail &bill, const QString &methodKey, const LocalDate &today,
                      const std::optional<Business> &business)
{
    QList<std::pair<QString, Json>> fields = followDraft(bill, QStringLiteral("receipt"), business).entries();
    const JObj payment = obj({{"methodKey", methodKey},
                              {"amount", openAmountOf(bill.doc)},
                              {"paidDate", today.toString()}});
    fields.append({QStringLiteral("payments"), Json(JArr(QList<Json>{payment}))});
    return JObj(fields);
}

QString leaseReceiptMethod(const Rental &x, const std::optional<Catalog> &catalog)
{
    // The lease calls the means "checks" while the receipt method's key is "cheque"; other values
    // pass through unchanged for receiptMethod() to match against the catalog.
    const QString own = x.payMethod == u"checks" ? QStringLiteral("cheque") : x.payMethod;
    return DocsListActions::receiptMethod(own, catalog);
}

std::optional<Reminder> leaseReminder(const Rental &x)
{
    const std::optional<RentalMonth> m = x.active ? rtActMonth(x) : std::nullopt;
    if (!m || m->status != u"late")
        return std::nullopt;
    const std::optional<RentalDoc> doc = rtMonthDoc(x, m);
    // Only an issued document is opened; with a draft or no document the text is written instead,
    // so exactly one of the two fields is filled.
    if (doc && doc->status == u"issued")
        return Reminder{doc->id, QString()};
    QString text = u"שלום " + x.clientName.trimmed() + u", תזכורת: שכר הדירה ל" + RentalWords::monthOnly(m->period);
    if (!m->until.isEmpty())
        text += u"–" + RentalWords::monthOnly(m->until);
    // What is still owed, never below zero: 5,000 with 2,000 paid asks for 3,000.
    const Decimal left = std::max(m->amount - m->paid, Decimal());
    text += u" (" + rtMoney(left) + u") עוד לא התקבל. תודה!";
    return Reminder{QString(), text};
}

QString leaseEndedText(const Rental &x)
{
    // A lease without a recorded day of ending is told to have ended on its contract's end.
    return I18n::t(QStringLiteral("השכירות הסתיימה ב-{0}"), {leaseDate(x.endedOn.isEmpty() ? x.endsOn : x.endedOn)});
}

QString leasePastEndText(const Rental &x)
{
    return I18n::t(QStringLiteral("החוזה הסתיים ב-{0}. השכירות ממשיכה מחודש לחודש."), {leaseDate(x.endsOn)});
}

QString leaseMonthName(const Rental &x, const RentalMonth &m)
{
    if (m.kind != u"debt")
        return RentalWords::spanLong(m.period, m.until);
    return rentDebtTitle(x);
}

QList<RentalDoc> leaseMonthDocs(const RentalMonth &m)
{
    QList<RentalDoc> all = m.docs;
    if (m.check && m.check->receiptDoc)
        all.append(*m.check->receiptDoc);
    if (m.check && m.check->minusDoc)
        all.append(*m.check->minusDoc);
    // The cheque's receipts may already stand among the month's documents; the first one with an
    // id is kept, so the month's own entry wins.
    QList<RentalDoc> once;
    QStringList seen;
    for (const RentalDoc &d : all) {
        if (seen.contains(d.id))
            continue;
        seen.append(d.id);
        once.append(d);
    }
    return once;
}

QString leaseDocLabel(const RentalDoc &d)
{
    // The missing number is what marks a draft here; the status is not looked at.
    if (d.number.isEmpty())
        return I18n::t(d.typeName) + u" · " + I18n::t(QStringLiteral("טיוטה"));
    return I18n::t(d.typeName) + u" | " + d.number;
}

QString leaseMonthNote(const RentalMonth &m)
{
    if (m.marked)
        return QStringLiteral("שולם לפני Pelvo");
    if (leaseMonthDocs(m).isEmpty())
        return QStringLiteral("אין מסמך");
    return {};
}

bool leaseHasGuarantee(const Rental &x)
{
    // A guarantee needs a kind or an amount above zero; an expiry date alone makes no row.
    // leaseContractRows() asks the same question, so the two agree on whether the last row is the
    // guarantee.
    return !x.guaranteeKind.isEmpty() || (x.guaranteeAmount && x.guaranteeAmount->signum() > 0);
}

QList<LeaseRow> leaseContractRows(const Rental &x, bool patur)
{
    QList<LeaseRow> rows;
    const QString start = x.termStartsOn.isEmpty() ? x.startsOn : x.termStartsOn;
    // An ended lease ran until the day it was ended, not to the end its contract named.
    const bool ended = !x.active && !x.endedOn.isEmpty();
    const QString period = ended ? I18n::t(QStringLiteral("{0} עד {1}"), {leaseDate(start), leaseDate(x.endedOn)})
                           : x.endsOn.isEmpty()
                               ? I18n::t(QStringLiteral("מ-{0}"), {leaseDate(start)})
                               : I18n::t(QStringLiteral("{0} עד {1}"), {leaseDate(start), leaseDate(x.endsOn)});
    rows.append({QStringLiteral("תקופה"), period, QString()});
    QList<RentStep> steps = sortedSteps(x);
    // An ended lease bills no month after its end: a change of rent dated later
    // never takes effect, and is not listed.
    if (ended)
        steps.removeIf([&x](const RentStep &s) { return s.from.left(7) > x.endedOn.left(7); });
    if (steps.isEmpty()) {
        rows.append({QStringLiteral("שכר דירה"), rentValue(x, x.rent, patur), QString()});
    } else {
        // The month the base rent starts to count from: the first billed month if given, else the
        // month of countFrom, else the month the lease started.
        const QString first = !x.firstMonth.isEmpty() ? x.firstMonth
                              : !x.countFrom.isEmpty() ? x.countFrom.left(7)
                                                       : x.startsOn.left(7);
        if (first < steps.first().from) {
            // The base rent lasts until the day before the first step's month: a step in 2025-06
            // gives day1 as 2025-06-01 and the text 31/05/2025. A month that does not parse falls
            // back to the current one.
            const std::optional<YearMonth> stepMonth = YearMonth::parseOrNull(steps.first().from.left(7));
            const LocalDate today = LocalDate::of(currentInstant(), QTimeZone::systemTimeZone());
            const LocalDate day1 = stepMonth ? LocalDate(stepMonth->year(), stepMonth->monthValue(), 1)
                                             : LocalDate(today.year(), today.monthValue(), 1);
            rows.append({QStringLiteral("שכר דירה"), rentValue(x, x.rent, patur),
                         I18n::t(QStringLiteral("עד {0}"), {leaseDate(ymd(day1.plusDays(-1)))})});
        }
        // Each step is shown from the first of its month, whatever day it holds: "2025-06-15"
        // shows as 01/06/2025.
        for (const RentStep &s : steps)
            rows.append({QStringLiteral("שכר דירה"), rentValue(x, s.rent, patur),
                         I18n::t(QStringLiteral("מ-{0}"), {leaseDate(QString(s.from.left(7) + u"-01"))})});
    }
    rows.append({QStringLiteral("מועד תשלום"), I18n::t(QStringLiteral("ב-{0} בכל חודש"), {QString::number(x.payDay)}),
                 QString()});
    rows.append({QStringLiteral("אמצעי תשלום"), I18n::t(RentalWords::method(x.payMethod)), QString()});
    rows.append({QStringLiteral("המסמך של כל חודש"), I18n::t(x.typeName), QString()});
    if (leaseHasGuarantee(x)) {
        // Either part may be missing; a guarantee with only a kind gives a row with an empty
        // value.
        QStringList parts;
        if (x.guaranteeAmount && x.guaranteeAmount->signum() > 0)
            parts.append(rtMoney(*x.guaranteeAmount));
        if (!x.guaranteeUntil.isEmpty())
            parts.append(I18n::t(QStringLiteral("עד {0}"), {leaseDate(x.guaranteeUntil)}));
        rows.append({x.guaranteeKind.isEmpty() ? QStringLiteral("ערבות או פיקדון") : x.guaranteeKind,
                     parts.join(QStringLiteral(" · ")), QString()});
    }
    return rows;
}

QString leaseFileType(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the name's ending is read, in any case: "Scan.PDF" is a pdf. A name with another ending
    // or none is sent as jpeg.
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toString().toLower();
    if (ext == u"pdf")
        return QStringLiteral("application/pdf");
    if (ext == u"png")
        return QStringLiteral("image/png");
    return QStringLiteral("image/jpeg");
}

LocalDate renewTo(const LocalDate &from)
{
    // From 2025-03-01, twelve months on is 2026-03-01, and the day before is 2026-02-28, so the
    // next renewal can start on the same date.
    return from.plusMonths(12).plusDays(-1);
}

RenewStart renewStart(const Rental &x, const LocalDate &today)
{
    // A lease ending 2025-12-31 renews from 2026-01-01 to 2026-12-31; one without a readable end
    // starts today. The rent offered is the one in force in today's month.
    const std::optional<LocalDate> end = LocalDate::parseOrNull(x.endsOn);
    const LocalDate from = end ? end->plusDays(1) : today;
    return {from, renewTo(from), plainAmount(x.rentAt(ym(today)), true)};
}

JObj renewBody(const Rental &x, const LocalDate &from, const std::optional<LocalDate> &to, const Decimal &rent,
               const LocalDate &rentFrom)
{
    // Compared as numbers, so 5000 and 5000.00 are the same rent. The rent and its start are sent
    // together or are both null, while an open end goes as an empty string.
    const bool changes = rent != x.rentAt(ym(rentFrom));
    return obj({{"startsOn", ymd(from)},
                {"endsOn", to ? ymd(*to) : QString()},
                {"rent", changes ? JValue(plainAmount(rent)) : JValue(Json::null())},
                {"rentFrom", changes ? JValue(ymd(rentFrom)) : JValue(Json::null())}});
}

LocalDate stepStart(const LocalDate &today)
{
    // Goes to the first before adding the month, so the day's length of month plays no part:
    // 2025-12-10 gives 2026-01-01.
    return LocalDate(today.year(), today.monthValue(), 1).plusMonths(1);
}

QString rentFieldAt(const Rental &x, const LocalDate &day)
{
    return plainAmount(x.rentAt(ym(day)), true);
}

QString rentHint(const Rental &x, QStringView typed, const std::optional<LocalDate> &from)
{
    const std::optional<Decimal> rent = readRent(typed);
    if (!rent || !from)
        return {};
    // The old rent is that of the month before the change, since the change counts for its whole
    // month: from 2025-06-15 compares with "2025-05" and says until 31/05/2025.
    const QString before = mtAddMonth(ym(*from), -1);
    const Decimal old = x.rentAt(before);
    if (rent->signum() <= 0 || old.signum() <= 0 || *rent == old)
        return {};
    const LocalDate lastDay = LocalDate(from->year(), from->monthValue(), 1).plusDays(-1);
    return I18n::t(QStringLiteral("עד {0} נשאר {1}"), {leaseDate(ymd(lastDay)), rtMoney(old)});
}

QString markPayDate(const Rental &x, QStringView p)
{
    if (p.size() < 7)
        return {};
    bool okYear = false;
    bool okMonth = false;
    const int year = p.left(4).toInt(&okYear);
    const int month = p.mid(5, 2).toInt(&okMonth);
    if (!okYear || !okMonth)
        return {};
    // Clamps the pay day into the month: pay day 31 in "2025-02" gives 28/02/2025, and a pay day
    // below 1 counts as 1. daysIn() is asked only for months 1 to 12.
    const qint64 days = month >= 1 && month <= 12 ? LocalDate::daysIn(year, month) : 28;
    const qint64 day = std::min(std::max<qint64>(x.payDay, 1), days);
    return QString::asprintf("%02lld/%02d/%04d", static_cast<long long>(day), month, year);
}

MarkView markView(const Rental &x, const QString &p)
{
    MarkView v;
    // `year`, `yearPay` and `yearMarked` are read by one shared index. The period is looked up as
    // a month first, then as a pay key; with no match i stays -1 and the mark stays empty.
    qsizetype i = -1;
    for (qsizetype k = 0; k < x.year.size(); ++k) {
        if (x.year.at(k).first == p) {
            i = k;
            break;
        }
    }
    if (i < 0)
        i = x.yearPay.indexOf(p);
    if (i >= 0 && i < x.yearMarked.size())
        v.mark = x.yearMarked.at(i);
    std::optional<RentalMonth> month;
    for (const RentalMonth &m : x.months) {
        // The opening debt is skipped, so its amount cannot stand in for the month's.
        if (m.kind != u"debt" && m.period == p) {
            month = m;
            break;
        }
    }
    // A manual mark decides the state. Without one, a listed month not flagged as marked counts as
    // open, and otherwise the state stays empty.
    if (v.mark == u"paid")
        v.cur = QStringLiteral("paid");
    else if (v.mark == u"open")
        v.cur = QStringLiteral("open");
    else if (month && !month->marked)
        v.cur = QStringLiteral("open");
    // A period with no listed month is priced from the rent: 5,000 paid every 3 months gives
    // 15,000, and the title then spans "2025-01" to "2025-03".
    v.amount = month ? month->amount : x.rentAt(p) * Decimal(x.payEvery);
    if (x.payEvery < 2)
        v.title = I18n::t(RentalWords::monthOnly(p)) + u' ' + p.left(4);
    else
        v.title = RentalWords::spanLong(p, mtAddMonth(p, x.payEvery - 1));
    v.payDate = markPayDate(x, p);
    return v;
}

std::optional<QString> leaseMarkKey(const Rental &x, const RentalMonth &m)
{
    QString key = m.period;
    // A month inside a longer payment takes that payment's key: in a quarterly lease the row
    // "2025-02" may give "2025-01". The bound on both lists keeps the shared index in range.
    for (qsizetype k = 0; k < x.year.size() && k < x.yearPay.size(); ++k) {
        if (x.year.at(k).first == m.period && !x.yearPay.at(k).isEmpty())
            key = x.yearPay.at(k);
    }
    const bool owed = m.status == u"late" || m.status == u"wait";
    // A month that is no longer owed still gets its key when its payment carries a mark, so that
    // the mark can be taken back.
    if (m.kind == u"debt" || !(owed || m.marked || !markView(x, key).mark.isEmpty()))
        return std::nullopt;
    return key;
}
