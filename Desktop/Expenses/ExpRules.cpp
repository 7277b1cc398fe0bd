#include "Desktop/Expenses/ExpRules.h"

#include "Core/Text.h"
#include "Core/data/Csv.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Business.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/expenses/ExpensesLogic.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

std::optional<Decimal> amountOf(QStringView text)
{
    return Decimal::strict(amountText(text));
}

Decimal amountOr0(QStringView text)
{
    return amountOf(text).value_or(Decimal());
}

Decimal dec(QLatin1StringView text)
{
    return *Decimal::strict(text);
}

Decimal round2(const Decimal &d)
{
    return d.rounded(2, Decimal::Rounding::Plain); // the magnitude, halves up, sign kept
}

// The items' sum is off from an amount by more than max(1, 0.5% of it).
bool offFrom(const Decimal &sum, const Decimal &amount)
{
    static const Decimal RELATIVE = dec(QLatin1StringView("0.005"));
    const Decimal tolerance = std::max(Decimal(1), RELATIVE * amount.abs());
    return (sum - amount).abs() > tolerance;
}

QString isolated(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

qsizetype limitOf(ExpItemField field)
{
    switch (field) {
    case ExpItemField::Description:
        return 300;
    case ExpItemField::Code:
        return 40;
    default:
        return 30;
    }
}

QString *textOf(ExpenseItem &item, ExpItemField field)
{
    switch (field) {
    case ExpItemField::Description:
        return &item.description;
    case ExpItemField::Quantity:
        return &item.quantity;
    case ExpItemField::UnitPrice:
        return &item.unitPrice;
    case ExpItemField::Total:
        return &item.total;
    case ExpItemField::Code:
        return &item.code;
    }
    return &item.description;
}

} // namespace

ExpItemTotals expItemTotals(const ExpenseFormState &form)
{
    static const Decimal VAT_FACTOR = dec(QLatin1StringView("1.18"));
    ExpItemTotals totals;
    const Decimal t = amountOr0(form.total);
    Decimal v;
    if (!form.noVat) {
        if (const std::optional<Decimal> typed = amountOf(form.vat))
            v = *typed;
        else
            v = t - round2(t / VAT_FACTOR);
    }
    totals.beforeVat = t - v;
    totals.itemsSum = form.invSum();
    totals.discount = amountOr0(form.details.discount);
    if (!form.items.isEmpty() && !t.isZero()) {
        const Decimal s = totals.itemsSum;
        totals.discountUsed = totals.discount.signum() > 0 && offFrom(s, totals.beforeVat) && offFrom(s, t);
    }
    // The gap is the form's own; the header chip reads the same value.
    totals.gap = form.itemsGap();
    totals.mismatch = !totals.gap.isZero();
    return totals;
}

QString expItemText(const ExpenseItem &item, ExpItemField field)
{
    ExpenseItem copy = item;
    return *textOf(copy, field);
}

ExpenseItem expItemEdited(ExpenseItem item, ExpItemField field, const QString &value)
{
    *textOf(item, field) = cutGraphemes(value, limitOf(field));
    if (field == ExpItemField::UnitPrice)
        item.priceRead = false;
    if (field != ExpItemField::Total && !isBlank(item.quantity) && !isBlank(item.unitPrice)) {
        const std::optional<Decimal> q = amountOf(item.quantity);
        const std::optional<Decimal> u = amountOf(item.unitPrice);
        if (q && u)
            item.total = fixed2(round2(*q * *u));
    }
    return item;
}

Decimal expItemCost(const ExpenseItem &item)
{
    if (const std::optional<Decimal> u = amountOf(item.unitPrice); u && !u->isZero())
        return u->abs();
    const std::optional<Decimal> q = amountOf(item.quantity);
    const std::optional<Decimal> t = amountOf(item.total);
    if (q && t && !q->isZero())
        return (*t / *q).abs().rounded(4, Decimal::Rounding::Plain);
    return Decimal();
}

void expItemWrite(ExpenseFormState &form, qint64 i, ExpItemField field, const QString &value)
{
    if (i == form.items.size())
        form.items.append(ExpenseItem());
    if (i < 0 || i >= form.items.size())
        return;
    form.items[i] = expItemEdited(form.items[i], field, value);
    form.itemsTouched = true;
}

void expItemsDone(ExpenseFormState &form)
{
    form.editItem.reset();
    form.items.removeIf([](const ExpenseItem &item) { return isBlank(item.description) && isBlank(item.total); });
}

void expItemDelete(ExpenseFormState &form, qint64 i)
{
    if (i >= 0 && i < form.items.size())
        form.items.removeAt(i);
    form.editItem.reset();
    form.itemsTouched = true;
}

const QList<std::pair<QString, QString>> &expRoundKeys()
{
    static const QList<std::pair<QString, QString>> KEYS = {
        {QStringLiteral("none"), QStringLiteral("בלי עיגול")},
        {QStringLiteral("10"), QStringLiteral("10 אגורות")},
        {QStringLiteral("90"), QStringLiteral("90 אגורות")},
        {QStringLiteral("1"), QStringLiteral("שקל שלם")},
    };
    return KEYS;
}

Decimal expCatalogSale(const Decimal &cost, int pct, QStringView round, const std::optional<Decimal> &vatRate)
{
    if (cost.isZero())
        return Decimal();
    Decimal price = cost * (Decimal(1) + Decimal(pct) / Decimal(100));
    if (vatRate)
        price = price * (Decimal(1) + *vatRate);
    if (round == u"10")
        return price.rounded(1, Decimal::Rounding::Plain);
    if (round == u"90") {
        static const Decimal NINETY = dec(QLatin1StringView("0.9"));
        Decimal whole = (price - NINETY).rounded(0, Decimal::Rounding::Plain);
        if (whole.isNegative())
            whole = Decimal();
        return whole + NINETY;
    }
    if (round == u"1") {
        const Decimal whole = price.rounded(0, Decimal::Rounding::Plain);
        return whole < Decimal(1) ? Decimal(1) : whole;
    }
    return round2(price);
}

QList<ExpenseItem> expCatalogItems(const ExpenseFormState &form, int pct, const QString &round,
                                   const std::optional<Decimal> &rate)
{
    QList<ExpenseItem> items = form.invClean();
    for (ExpenseItem &item : items) {
        const Decimal price = expCatalogSale(expItemCost(item), pct, round, rate);
        if (price.signum() > 0) {
            item.sale = fixed2(price);
            item.saleInc = rate.has_value();
        }
    }
    return items;
}

std::optional<Decimal> expCatalogRate(const std::optional<Business> &business)
{
    if (!business || business->entityType == QLatin1StringView("osek_patur") || !business->pricesIncludeVat)
        return std::nullopt;
    return business->vatRate;
}

QString expCatalogCsv(const QList<Item> &items)
{
    Csv::Table table({QStringLiteral("שם הפריט"), QStringLiteral("מק״ט"), QStringLiteral("תיאור"),
                      QStringLiteral("מחיר ליחידה")});
    for (const Item &item : items)
        table.add({Csv::text(item.name), Csv::text(item.sku), Csv::text(item.description),
                   Csv::number(fixed2(item.unitPrice))});
    return QChar(0xFEFF) + table.text();
}

std::optional<QString> expShare(QStringView text)
{
    QString t = text.trimmed().toString();
    if (t.endsWith(u'%'))
        t.chop(1);
    t.replace(u',', u'.');
    if (t.isEmpty())
        return QStringLiteral("100");
    const QString u = t.trimmed();
    static const QRegularExpression SHAPE(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,2})?$"));
    if (!SHAPE.match(u).hasMatch())
        return std::nullopt;
    const std::optional<Decimal> value = Decimal::strict(u);
    if (!value || *value > Decimal(100))
        return std::nullopt;
    return u;
}

namespace {

QString sectionLabel(const TaxSection &s)
{
    return QString::number(s.code) + QStringLiteral(" · ") + s.name;
}

} // namespace

QList<ExpTaxGroup> expTaxGroups(const QList<TaxSection> &sections)
{
    QList<ExpTaxGroup> groups;
    for (const TaxSection &head : sections) {
        if (head.group != 0)
            continue;
        ExpTaxGroup group{head.code, sectionLabel(head), {}};
        for (const TaxSection &s : sections)
            if (s.group == head.code)
                group.items.append({s.code, sectionLabel(s)});
        groups.append(group);
    }
    return groups;
}

QString expTaxLabel(std::optional<qint64> code, const QList<TaxSection> &sections)
{
    if (!code || *code <= 0)
        return I18n::t(QStringLiteral("ללא סעיף"));
    for (const TaxSection &s : sections)
        if (s.code == *code && s.group != 0)
            return sectionLabel(s);
    return QString::number(*code);
}

const QList<std::pair<QString, QString>> &expPaid()
{
    static const QList<std::pair<QString, QString>> PAID = {
        {QString(), QStringLiteral("לא צוין")},
        {QStringLiteral("cash"), QStringLiteral("מזומן")},
        {QStringLiteral("card"), QStringLiteral("כרטיס אשראי")},
        {QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")},
        {QStringLiteral("cheque"), QStringLiteral("שיק")},
        {QStringLiteral("bit"), QStringLiteral("ביט")},
        {QStringLiteral("other"), QStringLiteral("אחר")},
    };
    return PAID;
}

const QHash<QString, QString> &expKind()
{
    static const QHash<QString, QString> KIND = {
        {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
        {QStringLiteral("invoice_receipt"), QStringLiteral("חשבונית מס / קבלה")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
        {QStringLiteral("credit"), QStringLiteral("חשבונית זיכוי")},
        {QStringLiteral("invoice"), QStringLiteral("חשבונית")},
    };
    return KIND;
}

QString expDocLine(const ExpenseFormState &form)
{
    QStringList parts;
    if (expKind().contains(form.docKind))
        parts << I18n::t(expKind().value(form.docKind));
    const qint64 p = form.pages;
    if (p == 1)
        parts << I18n::t(QStringLiteral("עמוד אחד"));
    else if (p >= 2 && (!form.unread.isEmpty() || form.more))
        parts << I18n::t(QStringLiteral("{0} עמודים, נקראו {1}"),
                         {QString::number(p), QString::number(std::max<qint64>(0, p - form.unread.size()))});
    else if (p >= 2)
        parts << I18n::t(QStringLiteral("{0} עמודים, כולם נקראו"), {QString::number(p)});
    return parts.join(QStringLiteral(" · "));
}

bool expReading(const ExpenseFormState &form)
{
    return form.more && form.pages >= 1;
}

QString expItemsSummary(const ExpenseFormState &form)
{
    static const QString READING = QStringLiteral("קורא את העמודים… {0} מתוך {1}");
    if (form.adding)
        return I18n::t(READING, {QStringLiteral("0"), QStringLiteral("1")});
    if (expReading(form)) {
        const qint64 read = std::max<qint64>(0, form.pages - form.unread.size());
        return I18n::t(READING, {QString::number(read), QString::number(form.pages)});
    }
    if (form.readPending)
        return I18n::t(QStringLiteral("הפריטים עדיין נקראים"));
    if (form.items.isEmpty())
        return QString();
    const QString count = I18n::plural(form.items.size(), QStringLiteral("פריט אחד"), QStringLiteral("{0} פריטים"));
    return count + QStringLiteral(" · ") + isolated(money(form.invSum(), u"ILS"));
}

QString expItemsMiss(const ExpenseFormState &form)
{
    const Decimal gap = form.itemsGap();
    if (gap.isZero() || expReading(form) || form.adding || form.readPending)
        return QString();
    if (gap.signum() > 0)
        return I18n::t(QStringLiteral("חסרים פריטים ב-{0}"), {money(gap, u"ILS")});
    return I18n::t(QStringLiteral("הפריטים יותר מהסכום ב-{0}"), {money(gap.abs(), u"ILS")});
}

double expItemsBarShare(const ExpenseFormState &form)
{
    if (!form.more || form.pages < 1)
        return 0.06;
    const double share = double(form.pages - form.unread.size()) / double(form.pages);
    return std::clamp(share, 0.06, 1.0);
}

QString expItemsWaitText(const QList<qint64> &unread)
{
    if (unread.size() == 1)
        return I18n::t(QStringLiteral("עמוד {0} עוד נקרא. הפריטים יתווספו לבד."), {QString::number(unread.first())});
    if (unread.size() >= 2)
        return I18n::t(QStringLiteral("העמודים {0} עד {1} עוד נקראים. הפריטים יתווספו לבד."),
                       {QString::number(unread.first()), QString::number(unread.last())});
    return I18n::t(QStringLiteral("הפריטים יתווספו לבד כשהקריאה תיגמר."));
}

qint64 expItemsListed(const ExpenseFormState &form)
{
    const qint64 n = form.items.size();
    return (n >= 6 && !form.allItems) ? 5 : n;
}
