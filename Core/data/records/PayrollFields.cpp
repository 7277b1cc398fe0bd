/*
 * Holds the fixed tables of the payroll month and the functions that take an amount from typed or
 * received text to a decimal. The tables are function-local statics, built on the first call and
 * then handed out by reference, so callers share one copy. Totals run from a group's sum through
 * value() and clean() to a strict decimal, so they accept amounts as the user typed them. valid()
 * does not clean, so a typed text has to pass through clean() before it is checked.
 */
#include "Core/data/records/PayrollFields.h"

#include <QRegularExpression>

#include <algorithm>

namespace PayrollFields {

const QStringList &KEYS()
{
    static const QStringList keys{
        QStringLiteral("employees"),         QStringLiteral("gross"),         QStringLiteral("employerBl"),
        QStringLiteral("employerPension"),   QStringLiteral("employerSeverance"), QStringLiteral("employerOther"),
        QStringLiteral("taxWithheld"),       QStringLiteral("blWithheld"),    QStringLiteral("otherDeductions"),
        QStringLiteral("netPaid"),           QStringLiteral("printed102"),
    };
    return keys;
}

const QStringList &NEED()
{
    // Derived from KEYS(), so both lists keep the same spelling and order; a key added there
    // becomes required here unless it is removed as well.
    static const QStringList keys = [] {
        QStringList k = KEYS();
        k.removeAll(QStringLiteral("printed102"));
        return k;
    }();
    return keys;
}

const QHash<QString, QString> &LABEL()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("employees"), QStringLiteral("מספר עובדים")},
        {QStringLiteral("gross"), QStringLiteral("שכר ברוטו")},
        {QStringLiteral("employerBl"), QStringLiteral("ביטוח לאומי, חלק המעסיק")},
        {QStringLiteral("employerPension"), QStringLiteral("פנסיה, חלק המעסיק")},
        {QStringLiteral("employerSeverance"), QStringLiteral("פיצויים")},
        {QStringLiteral("employerOther"), QStringLiteral("הפרשות אחרות של המעסיק")},
        {QStringLiteral("taxWithheld"), QStringLiteral("מס הכנסה שנוכה")},
        {QStringLiteral("blWithheld"), QStringLiteral("ביטוח לאומי ובריאות שנוכו")},
        {QStringLiteral("otherDeductions"), QStringLiteral("ניכויים אחרים מהעובדים")},
        {QStringLiteral("netPaid"), QStringLiteral("נטו לעובדים")},
        {QStringLiteral("printed102"), QStringLiteral("סכום ה-102 שבדוח (אם כתוב)")},
    };
    return labels;
}

// A missing key and a text that is no number both count as 0, so a half-filled month still gets
// its totals. An error in the text does not show here; valid() is the test for that.
Decimal value(const Amounts &amounts, const QString &key)
{
    const auto it = amounts.constFind(key);
    if (it == amounts.cend())
        return Decimal();
    return Decimal::strict(clean(*it)).value_or(Decimal());
}

namespace {

// The total of the given keys, added left to right.
std::function<Decimal(const Amounts &)> sumOf(QStringList keys)
{
    // The lambda owns its key list, because the groups that store it live on after sumOf has
    // returned.
    return [keys = std::move(keys)](const Amounts &amounts) {
        Decimal total;
        for (const auto &key : keys)
            total += value(amounts, key);
        return total;
    };
}

} // namespace

const QList<Group> &GROUPS()
{
    // A group's sum is set apart from its fields: the head count and "otherDeductions" are shown
    // but not added. "employerBl" enters both the second and the third total, so adding up all
    // four totals would count it twice.
    static const QList<Group> groups{
        Group{QStringLiteral("שכר ברוטו"),
              {QStringLiteral("gross"), QStringLiteral("employees")},
              true,
              std::nullopt,
              sumOf({QStringLiteral("gross")})},
        Group{QStringLiteral("עלות מעסיק נוספת"),
              {QStringLiteral("employerBl"), QStringLiteral("employerPension"), QStringLiteral("employerSeverance"),
               QStringLiteral("employerOther")},
              false,
              std::nullopt,
              sumOf({QStringLiteral("employerBl"), QStringLiteral("employerPension"),
                     QStringLiteral("employerSeverance"), QStringLiteral("employerOther")})},
        // The amount due with form 102 also holds the employer's national
        // insurance, shown in the group above; the printed figure is not added.
        Group{QStringLiteral("מס הכנסה וביטוח לאומי לתשלום"),
              {QStringLiteral("taxWithheld"), QStringLiteral("blWithheld"), QStringLiteral("printed102")},
              false,
              QStringLiteral("עם טופס 102: מס הכנסה, ביטוח לאומי ובריאות של העובדים, וביטוח לאומי של המעסיק."),
              sumOf({QStringLiteral("taxWithheld"), QStringLiteral("blWithheld"), QStringLiteral("employerBl")})},
        Group{QStringLiteral("נטו לעובדים"),
              {QStringLiteral("netPaid"), QStringLiteral("otherDeductions")},
              true,
              std::nullopt,
              sumOf({QStringLiteral("netPaid")})},
    };
    return groups;
}

QString clean(const std::optional<QString> &text)
{
    if (!text)
        return {};
    QString kept;
    kept.reserve(text->size());
    for (const QChar c : *text) {
        if (c == u'\u20AA' || c == u'\u200E' || c == u'\u200F' || c.isSpace())
            continue;
        kept += c;
    }
    // One or two digits after the last comma make it a decimal comma. "1,234" has three and
    // "1,234.50" has a point there, so both go on to the last line and become "1234" and
    // "1234.50".
    static const QRegularExpression decimalComma(QStringLiteral("\\A.*,[0-9]{1,2}\\z"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    if (decimalComma.match(kept).hasMatch()) {
        const qsizetype comma = kept.lastIndexOf(u',');
        QString whole = kept.left(comma);
        // What stands before a decimal comma is the whole part, so its points and commas are
        // grouping: "1.234,5" splits into "1.234" and "5" and comes out as "1234.5".
        whole.remove(u',').remove(u'.');
        return whole + u'.' + kept.mid(comma + 1);
    }
    return kept.remove(u',');
}

bool valid(const QString &key, const QString &value)
{
    if (value.isEmpty())
        return true;
    if (key == u"employees")
        return std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // The pattern ends in \z because $ would also accept a trailing line break. It has no place
    // for a sign, so negative amounts fail; "12.5" passes, while "12,5" and "12.345" do not.
    static const QRegularExpression amount(QStringLiteral("\\A[0-9]{1,14}(\\.[0-9]{1,2})?\\z"));
    return amount.match(value).hasMatch();
}

Amounts amountsOf(const JObj &o)
{
    Amounts amounts;
    // Each key gets an entry, with an empty text where there is no amount, so the result has the
    // same keys for every record.
    for (const QString &key : KEYS()) {
        // The head count may come as a string, which is kept as it stands, even when valid() would
        // reject it; a number is turned into text.
        if (key == u"employees") {
            const auto m = o.member(key);
            QString text;
            if (m && m->isStr())
                text = m->strValue();
            else if (m && m->isNum())
                text = Decimal::strict(m->literal()).value_or(Decimal()).normalized().toString();
            amounts.insert(key, text);
            continue;
        }
        const auto d = o.dec(key);
        amounts.insert(key, d ? d->normalized().toString() : QString());
    }
    return amounts;
}

} // namespace PayrollFields
