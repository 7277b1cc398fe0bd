/*
 * Turns the year-end data into what the page shows and decides what its form 6111 button does. The
 * functions keep no state: they take the data or a single value and return rows, texts or a
 * decision, translating through I18n where the result is ready to show. The settings check and the
 * save both go through yeBranchTrimmed, so the branch that is checked is the branch that is sent.
 */
#include "Core/ui/accountant/YearEndTexts.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <algorithm>

QList<YeRow> yeSummary(const YearEndData &d)
{
    const auto t = [](const char16_t *text) { return I18n::t(QString::fromUtf16(text)); };
    // The rows are shown in whole shekels: each part is rounded once and every
    // total is the sum of the parts as shown, so that the page adds up (a total
    // rounded on its own may stand a shekel off the parts above it).
    const auto shekels = [](const Decimal &v) { return v.rounded(0, Decimal::Rounding::Plain); };
    const Decimal income = shekels(d.income);
    const Decimal expenses = shekels(d.expenses);
    // Worked from the rounded parts: income 100.4 and expenses 50.6 show as 100 and 51, so the
    // profit shown is 49, though 49.8 would round to 50.
    const Decimal profit = income - expenses;
    QList<YeRow> rows;
    rows.append({d.patur ? t(u"הכנסות") : t(u"הכנסות, בלי מע״מ"), income, false, false});
    rows.append({t(u"הוצאות"), expenses, false, false});
    rows.append({profit < Decimal() ? t(u"הפסד לפני מס") : t(u"רווח לפני מס"), profit, true, false});
    const Decimal excess = shekels(d.excess);
    // Tested after rounding: an excess of 0.3 becomes 0 and adds neither the excess row nor the
    // taxable income row.
    if (excess != Decimal()) {
        rows.append({t(u"הוצאות שאינן מוכרות למס"), excess, false, true});
        rows.append({t(u"הכנסה חייבת"), profit + excess, true, false});
    }
    return rows;
}

QString yeAmount(const YeRow &row)
{
    if (!row.sign)
        return money0(row.amount, u"ILS");
    const bool up = row.amount > Decimal();
    // The magnitude is formatted without its sign and the sign is added after, so a negative
    // amount does not get two. yeSummary sets sign only on a nonzero amount.
    const Decimal magnitude = row.amount < Decimal() ? -row.amount : row.amount;
    return withSign(money0(magnitude, u"ILS"), up ? QChar(u'+') : QChar(0x2212));
}

QString yeSectionTitle(const YearEndData::Section &section)
{
    const QString sep = QStringLiteral(" · ");
    // Only the first separator counts: "A · B · C" gives "B · C", and a label without one is used
    // whole.
    const qsizetype at = section.label.indexOf(sep);
    const QString label = at >= 0 ? section.label.mid(at + sep.size()) : section.label;
    // The server names a section by the classes it gathers, joined by commas: a
    // name the tables have only one by one reads as each of its names translated.
    QString shown = I18n::t(label);
    const QStringList names = label.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Hebrew letters left in the text, in another language, mean the joined label was not fully
    // translated. Only then is it split, so a translation that exists for the whole label wins.
    if (names.size() > 1 && I18n::lang() != u"he" && std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA; })) {
        QStringList each;
        for (const QString &name : names)
            each.append(I18n::t(name));
        shown = each.join(I18n::lang() == u"ar" ? QStringLiteral("، ") : QStringLiteral(", "));
    }
    return QString::number(section.code) + sep + shown;
}

QList<YeMissing> yeMissing(const YearEndData &d)
{
    // The order here is the order on the page. The texts stay in Hebrew, so whoever shows them has
    // to translate them.
    const QList<YeMissing> all{
        {d.noDocument, QStringLiteral("הוצאות בלי מסמך"), QStringLiteral("expenses"), QStringLiteral("nodoc")},
        {d.noSection, QStringLiteral("הוצאות בלי סעיף 6111"), QStringLiteral("classes"), QString()},
        {d.bankOpen, QStringLiteral("תנועות בנק פתוחות"), QStringLiteral("cash"), QString()},
        {d.waiting, QStringLiteral("חשבוניות שהגיעו ועוד לא נקראו"), QStringLiteral("expenses"), QString()},
        {d.unallocated, QStringLiteral("הוצאות שצריכות מספר הקצאה"), QStringLiteral("expenses"), QStringLiteral("alloc")},
    };
    QList<YeMissing> out;
    for (const YeMissing &m : all) {
        if (m.count > 0)
            out.append(m);
    }
    return out;
}

QString yeStartDate(const QString &startsAt)
{
    // The first ten characters are the date part, so a stamp such as "2026-03-01T08:00" reads as
    // 01/03/2026.
    const auto day = LocalDate::parseOrNull(startsAt.left(10));
    if (!day)
        return QStringLiteral("—");
    return QStringLiteral("%1/%2/%3")
        .arg(day->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(day->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(day->year(), 4, 10, QLatin1Char('0'));
}

QString yeNotice(const QString &startsAt)
{
    return I18n::t(QStringLiteral("השנה ב-Pelvo מתחילה ב-{0}."), {yeStartDate(startsAt)}) + u' '
           + I18n::t(QStringLiteral("הסכומים כאן הם רק מה שב-Pelvo מאז. לפני ההגשה, רואה החשבון מוסיף את מה שהיה לפני."));
}

std::optional<QString> yeKindLabel(qint64 kind)
{
    for (const YeKind &k : YE_KIND_OPTIONS) {
        if (QString::number(kind) == QLatin1String(k.value))
            return QString::fromUtf16(k.label);
    }
    return std::nullopt;
}

QString yeBranchTrimmed(const QString &branch)
{
    qsizetype from = 0;
    qsizetype to = branch.size();
    // Blanks inside the text stay, so "12 34" keeps five characters and is refused by the
    // four-digit check.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(branch.at(from)))
        ++from;
    while (to > from && blank(branch.at(to - 1)))
        --to;
    return branch.mid(from, to - from);
}

std::optional<QString> yeSettingsRefusal(const QString &branch, const QString &kind)
{
    const QString b = yeBranchTrimmed(branch);
    // Compares with '0' to '9' rather than using QChar::isDigit, which also accepts the digits of
    // other scripts.
    const bool digits = b.size() == 4 && std::all_of(b.cbegin(), b.cend(), [](QChar c) {
                            return c >= u'0' && c <= u'9';
                        });
    if (!digits)
        return QStringLiteral("מספר הענף הוא ארבע ספרות");
    bool ok = false;
    const qint64 k = kind.toLongLong(&ok);
    if (kind.isEmpty() || !ok || k <= 0)
        return QStringLiteral("צריך לבחור את סוג העסק");
    return std::nullopt;
}

Ye6111 ye6111Step(const YearEndData &d)
{
    // Problems with a missing branch or kind open the settings, where those can be filled in; with
    // both present the problems are listed instead. Without problems the settings are not looked
    // at.
    if (!d.problems.isEmpty())
        return !d.branch.isEmpty() && d.kind != 0 ? Ye6111::problems : Ye6111::settings;
    return d.startsAt.isEmpty() ? Ye6111::download : Ye6111::partialAlert;
}

QString yeProblems(const QStringList &problems)
{
    QStringList out;
    for (const QString &p : problems)
        out.append(I18n::t(p));
    return out.join(QStringLiteral(". "));
}

QString yePackKey(qint64 part)
{
    return QStringLiteral("pack") + QString::number(part);
}
