/*
 * Turns the user's filter choices into the filter sent to the server and into the short texts that
 * show them. The option tables are the shared vocabulary: their keys are stored by BankFilters,
 * checked by cashOne and cashMselValue, and read by cashCoreFilter, which takes its dates from
 * cashRange. Stored choices are read strictly by type but not against the tables, so unknown keys
 * are dropped or given a default at the point of use. The remaining functions word counts, sums,
 * import times and account numbers, and decide a transaction's document state.
 */
#include "Core/ui/bank/BankRules.h"

#include "Core/Text.h"
#include "Core/UserDefaults.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"
#include "Core/ui/docs/DocStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

// cashRange tests these same keys one by one. A period added here without a branch there would
// show its own label but load three months.
const BankOptions &CASH_DATES()
{
    static const BankOptions table{
        {QStringLiteral("1m"), QStringLiteral("חודש אחרון")},
        {QStringLiteral("3m"), QStringLiteral("3 חודשים אחרונים")},
        {QStringLiteral("6m"), QStringLiteral("6 חודשים אחרונים")},
        {QStringLiteral("12m"), QStringLiteral("12 חודשים אחרונים")},
        {QStringLiteral("year"), QStringLiteral("מתחילת השנה")},
        {QStringLiteral("all"), QStringLiteral("כל התקופה")},
        {QStringLiteral("custom"), QStringLiteral("טווח תאריכים")},
    };
    return table;
}

// The order here is also the order in which cashCoreFilter joins the picked statuses.
const BankOptions &CASH_STATUS()
{
    static const BankOptions table{
        {QStringLiteral("need"), QStringLiteral("צריך מסמך")},
        {QStringLiteral("documented"), QStringLiteral("יש מסמך")},
        {QStringLiteral("handled"), QStringLiteral("טופל")},
    };
    return table;
}

const BankOptions &CASH_CLASS()
{
    static const BankOptions table{
        {QStringLiteral("business"), QStringLiteral("עסקי")},
        {QStringLiteral("personal"), QStringLiteral("פרטי")},
    };
    return table;
}

const BankOptions &CASH_TYPE()
{
    // The Hebrew word for debit also means an obligation, so the context tells the translation
    // which one is meant. cashSumLine uses the same context.
    static const BankOptions table{
        {QStringLiteral("credit"), QStringLiteral("זכות")},
        {QStringLiteral("debit"), I18n::inContext(u"debit", QStringLiteral("חובה"))},
    };
    return table;
}

namespace {

// The order of both arrays is fixed by fromJson, which fills its fields by position: texts[0] is
// q, lists[0] is src.
const QString TEXT_KEYS[] = {QStringLiteral("q"), QStringLiteral("date"), QStringLiteral("from"), QStringLiteral("to")};
const QString LIST_KEYS[] = {QStringLiteral("src"), QStringLiteral("status"), QStringLiteral("cls"),
                             QStringLiteral("type")};

bool hasKey(const BankOptions &table, const QString &key)
{
    return std::any_of(table.begin(), table.end(), [&key](const BankOption &o) { return o.key == key; });
}

QString dayText(const LocalDate &d)
{
    return d.toString();
}

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c == u' ';
}

// A custom range's end as the period button shows it.
QString rangeEnd(const QString &text)
{
    // An open end shows as an ellipsis, a text that holds no date as a dash.
    if (text.isEmpty())
        return QStringLiteral("…");
    return parseIso(text) ? heDate(text) : QStringLiteral("—");
}

} // namespace

// Empty members are written too, since fromJson refuses an object that lacks one of them.
QByteArray BankFilters::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("q"), q);
    o.insert(QStringLiteral("date"), date);
    o.insert(QStringLiteral("from"), from);
    o.insert(QStringLiteral("to"), to);
    o.insert(QStringLiteral("src"), QJsonArray::fromStringList(src));
    o.insert(QStringLiteral("status"), QJsonArray::fromStringList(status));
    o.insert(QStringLiteral("cls"), QJsonArray::fromStringList(cls));
    o.insert(QStringLiteral("type"), QJsonArray::fromStringList(type));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<BankFilters> BankFilters::fromJson(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    QString texts[4];
    for (int i = 0; i < 4; ++i) {
        // A missing member reads as an undefined value, which is not a string, so this one test
        // covers both absence and a wrong type. The list members below work the same way.
        const QJsonValue v = o.value(TEXT_KEYS[i]);
        if (!v.isString())
            return std::nullopt;
        texts[i] = v.toString();
    }
    QStringList lists[4];
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(LIST_KEYS[i]);
        if (!v.isArray())
            return std::nullopt;
        for (const QJsonValue &e : v.toArray()) {
            // One element of another type rejects the whole text, and load() then falls back to
            // the defaults instead of a half-read filter.
            if (!e.isString())
                return std::nullopt;
            lists[i].append(e.toString());
        }
    }
    BankFilters f;
    f.q = texts[0];
    f.date = texts[1];
    f.from = texts[2];
    f.to = texts[3];
    f.src = lists[0];
    f.status = lists[1];
    f.cls = lists[2];
    f.type = lists[3];
    return f;
}

BankFilters BankFilters::load()
{
    const std::optional<QString> stored = UserDefaults::standard()->text(KEY);
    if (!stored)
        return BankFilters();
    return fromJson(stored->toUtf8()).value_or(BankFilters());
}

void BankFilters::save() const
{
    UserDefaults::standard()->setText(KEY, QString::fromUtf8(toJson()));
}

QHash<QString, QString> &BankMemory::client()
{
    // Callers get a reference to the one map, so what they insert lasts until the process ends.
    static QHash<QString, QString> map;
    return map;
}

// On 2024-05-15, "1m" gives 2024-04-15 to 2024-05-15 and "year" starts at 2024-01-01. A custom
// range is handed on as stored, with either end possibly empty.
std::pair<QString, QString> cashRange(const BankFilters &f, const LocalDate &today)
{
    const QString last = dayText(today);
    if (f.date == u"1m")
        return {dayText(today.plusMonths(-1)), last};
    if (f.date == u"6m")
        return {dayText(today.plusMonths(-6)), last};
    if (f.date == u"12m")
        return {dayText(today.plusMonths(-12)), last};
    if (f.date == u"year")
        return {dayText(LocalDate(today.year(), 1, 1)), last};
    if (f.date == u"all")
        return {QString(), QString()};
    if (f.date == u"custom")
        return {f.from, f.to};
    // Serves "3m" and also a stored key that no branch knows.
    return {dayText(today.plusMonths(-3)), last};
}

CashFilter cashCoreFilter(const BankFilters &f, const QList<CashAccount> &accounts, const LocalDate &today)
{
    CashFilter out;
    // Periods other than "all" go out as a range with the dates worked out here. A custom range
    // from 2024-01-01 with an empty end sets from and leaves to unset.
    if (f.date == u"all") {
        out.period = QStringLiteral("all");
    } else {
        const auto [first, last] = cashRange(f, today);
        out.period = QStringLiteral("range");
        if (!first.isEmpty())
            out.from = first;
        if (!last.isEmpty())
            out.to = last;
    }

    // Ids are matched against the present accounts, so a stored choice of an account that is gone
    // does not narrow the list to nothing.
    QSet<QString> known;
    for (const CashAccount &a : accounts)
        known.insert(a.id);
    QSet<QString> picked;
    for (const QString &id : f.src) {
        if (known.contains(id))
            picked.insert(id);
    }
    // Picking none or all means the same, no narrowing: of three accounts, one or two picked are
    // sent, zero or three are not.
    if (!picked.isEmpty() && picked.size() < known.size())
        out.accounts = picked;

    // Walks the table, not the picks, which drops unknown and repeated keys and fixes the order:
    // picks of handled and need become "need,handled". All three picked are sent as no status.
    QStringList status;
    for (const BankOption &o : CASH_STATUS()) {
        if (f.status.contains(o.key))
            status.append(o.key);
    }
    if (status.size() == 1 || status.size() == 2)
        out.status = status.join(u',');

    // The same rule as BankModel::allBusiness: where the accounts are all the business's, a stored
    // classification choice is not sent. An empty list does not count as such.
    const bool allBusiness = !accounts.isEmpty() && std::all_of(accounts.begin(), accounts.end(),
                                                                [](const CashAccount &a) { return a.businessOnly; });
    if (!allBusiness)
        out.cls = cashOne(f.cls, CASH_CLASS());
    out.type = cashOne(f.type, CASH_TYPE());

    // Trims spaces and tabs alone; other white space stays part of the search. For a text of
    // blanks, begin runs up to end and the result is empty.
    qsizetype begin = 0;
    qsizetype end = f.q.size();
    while (begin < end && isSpaceOrTab(f.q[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(f.q[end - 1]))
        --end;
    out.q = f.q.mid(begin, end - begin);
    return out;
}

QString cashOne(const QStringList &picked, const BankOptions &table)
{
    QStringList found;
    for (const QString &p : picked) {
        if (hasKey(table, p))
            found.append(p);
    }
    // Picking both options of a two-way table asks for everything, so it gives an empty text just
    // as no pick does.
    return found.size() == 1 ? found.first() : QString();
}

std::pair<QString, bool> cashMselValue(const QStringList &picked, const BankOptions &options)
{
    QStringList found;
    for (const QString &p : picked) {
        if (hasKey(options, p))
            found.append(p);
    }
    // None picked and all picked both read as "all" and count as not narrowing. Of the three
    // statuses, one shows its label and two show the translated count.
    if (found.isEmpty() || found.size() >= options.size())
        return {QStringLiteral("הכול"), false};
    if (found.size() == 1) {
        for (const BankOption &o : options) {
            if (o.key == found.first())
                return {o.label, true};
        }
        return {QString(), true};
    }
    return {I18n::t(QStringLiteral("{0} נבחרו"), {QString::number(found.size())}), true};
}

QString cashDateValue(const BankFilters &f)
{
    if (f.date == u"custom") {
        // A custom range with no dates yet shows the option's label in place of two ellipses.
        if (f.from.isEmpty() && f.to.isEmpty())
            return QStringLiteral("טווח תאריכים");
        return rangeEnd(f.from) + QStringLiteral(" – ") + rangeEnd(f.to);
    }
    for (const BankOption &o : CASH_DATES()) {
        if (o.key == f.date)
            return o.label;
    }
    // The same fallback as cashRange, so the button names the period that is really loaded.
    return QStringLiteral("3 חודשים אחרונים");
}

QString cashCount(qint64 n)
{
    QLocale locale = I18n::locale(I18n::lang());
    // Resetting the options brings back the group separators if the locale was set to omit them.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // Arabic keeps Latin digits in this program.
    if (I18n::lang() == u"ar")
        return groupThousands(QString::number(n));
    return locale.toString(n);
}

QString cashSumLine(qint64 total, const Decimal &credit, const Decimal &debit)
{
    return QStringList{I18n::t(QStringLiteral("{0} תנועות"), {cashCount(total)}),
                       I18n::t(QStringLiteral("זכות")) + u' ' + money(credit, u"ILS"),
                       I18n::t(I18n::inContext(u"debit", QStringLiteral("חובה"))) + u' ' + money(debit, u"ILS")}
        .join(QStringLiteral(" · "));
}

std::optional<QString> cashUpdatedLong(const QList<CashAccount> &accounts)
{
    std::optional<QString> latest;
    for (const CashAccount &a : accounts) {
        // The stamps are compared as texts, which finds the latest as long as they share one
        // sortable form. Accounts without an import are passed over.
        if (a.lastImport && (!latest || *a.lastImport > *latest))
            latest = a.lastImport;
    }
    if (!latest)
        return std::nullopt;
    const std::optional<IsraelDateTime> at = israelDateTime(*latest);
    if (!at)
        return std::nullopt;
    // Padded to fixed widths in Israel time: 5 March 2024 at 9:07 gives 05/03/2024 and 09:07.
    const QString day = QStringLiteral("%1/%2/%3")
                            .arg(at->date.dayOfMonth(), 2, 10, QChar(u'0'))
                            .arg(at->date.monthValue(), 2, 10, QChar(u'0'))
                            .arg(at->date.year(), 4, 10, QChar(u'0'));
    const QString time =
        QStringLiteral("%1:%2").arg(at->hour, 2, 10, QChar(u'0')).arg(at->minute, 2, 10, QChar(u'0'));
    return I18n::t(QStringLiteral("עודכן לאחרונה {0} בשעה {1}"), {day, time});
}

QString cashAcctNo(const CashAccount &account)
{
    QStringList parts;
    if (!account.branch.isEmpty())
        parts.append(account.branch);
    if (!account.number.isEmpty())
        parts.append(account.number);
    return parts.join(u'-');
}

bool cashDocAllowed(const QString &type, const std::optional<Business> &business, const QString &date)
{
    // The limit concerns an exempt dealer and the listed types; an unknown business is not held
    // back.
    if (!business || business->entityType != u"osek_patur" || !PATUR_NO_TYPES().contains(type))
        return true;
    if (!business->licensedFrom || isBlank(*business->licensedFrom))
        return false;
    // Compares texts, which follows the calendar for YYYY-MM-DD. The licensing day itself counts:
    // with 2024-03-01, that date passes and 2024-02-29 does not.
    return date >= *business->licensedFrom;
}

// The order of the tests is the precedence. A linked document hides the states below it, and money
// in counts as needing a document only after the others have failed, so one with a draft shows the
// draft. Money out with none of these has no state.
std::optional<std::pair<QString, Tone>> cashTxState(const BankTx &tx)
{
    if (tx.document)
        return std::pair{tx.document->label(), Tone::good};
    if (tx.expense)
        return std::pair{QStringLiteral("הוצאה"), Tone::good};
    if (tx.handled)
        return std::pair{QStringLiteral("טופל"), Tone::plain};
    if (tx.classification == u"personal")
        return std::pair{QStringLiteral("פרטי"), Tone::plain};
    if (tx.draftId)
        return std::pair{QStringLiteral("טיוטה"), Tone::plain};
    if (tx.credit)
        return std::pair{QStringLiteral("צריך מסמך"), Tone::info};
    return std::nullopt;
}
