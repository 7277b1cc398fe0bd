/*
 * Turns Hebrew source texts and raw figures into the wording shown on the widget. tr() looks a
 * text up in a table built once from the rows below, then fills in its arguments. plural() chooses
 * a counted form and passes it through tr(), and lateness() picks between the two for a charge.
 */
#include "WidgetTexts.h"

#include "WidgetSource.h"

#include "Core/data/Plural.h"

#include <QLocale>

#include <cmath>

namespace {

struct Row
{
    // The lookup key, which must match the caller's text exactly. It is not stored as a
    // translation, because tr() returns the key itself for Hebrew.
    const char16_t *he;
    const char16_t *en;
    const char16_t *ar;
    const char16_t *ru;
};

// The tile titles' keys carry "וידג׳ט: " so that each title may have a wording of
// its own (Russian's "К получению"); Hebrew shows the titles without it.
constexpr Row ROWS[] = {
    {u"וידג׳ט: חיובים פתוחים", u"Open charges", u"مستحقات مفتوحة", u"К получению"},
    {u"מי עוד לא שילם", u"Who hasn't paid yet", u"من لم يدفع بعد", u"Кто ещё не заплатил"},
    {u"צילום הוצאה", u"Snap an expense", u"تصوير مصروف", u"Фото расхода"},
    // Counted: the language's forms joined in Plural's order, as the program's
    // tables give the same text.
    {u"באיחור {0} ימים", u"1 day late¦{0} days late",
     u"متأخر {0} يوم¦متأخر يومًا واحدًا¦متأخر يومين¦متأخر {0} أيام¦متأخر {0} يومًا¦متأخر {0} يوم",
     u"Просрочка {0} день¦Просрочка {0} дня¦Просрочка {0} дней"},
    {u"לתשלום עד {0}", u"Due by {0}", u"للدفع حتى {0}", u"Оплатить до {0}"},
    {u"אין חיובים פתוחים", u"No open charges", u"لا توجد مستحقات مفتوحة", u"Нет открытых начислений"},
    {u"כניסה ל-Pelvo", u"Sign in to Pelvo", u"تسجيل الدخول إلى Pelvo", u"Войти в Pelvo"},
    {u"טוענים…", u"Loading…", u"جارٍ التحميل…", u"Загрузка…"},
    {u"וידג׳ט: הכנסות {0}", u"{0} income", u"إيرادات {0}", u"Доходы за {0}"},
    {u"ינואר", u"January", u"يناير", u"Январь"},
    {u"פברואר", u"February", u"فبراير", u"Февраль"},
    {u"מרץ", u"March", u"مارس", u"Март"},
    {u"אפריל", u"April", u"أبريل", u"Апрель"},
    {u"מאי", u"May", u"مايو", u"Май"},
    {u"יוני", u"June", u"يونيو", u"Июнь"},
    {u"יולי", u"July", u"يوليو", u"Июль"},
    {u"אוגוסט", u"August", u"أغسطس", u"Август"},
    {u"ספטמבר", u"September", u"سبتمبر", u"Сентябрь"},
    {u"אוקטובר", u"October", u"أكتوبر", u"Октябрь"},
    {u"נובמבר", u"November", u"نوفمبر", u"Ноябрь"},
    {u"דצמבר", u"December", u"ديسمبر", u"Декабрь"},
    {u"חיובים פתוחים, הכנסות החודש ומי עוד לא שילם",
     u"Open charges, this month's income, and who hasn't paid yet",
     u"المستحقات المفتوحة وإيرادات هذا الشهر ومن لم يدفع بعد",
     u"Открытые начисления, доходы за месяц и кто ещё не заплатил"},
};

} // namespace

const T::Texts &T::dict()
{
    static const Texts table = [] {
        Texts made;
        for (const Row &r : ROWS)
            made.insert(QString::fromUtf16(r.he), {{QStringLiteral("en"), QString::fromUtf16(r.en)},
                                                   {QStringLiteral("ar"), QString::fromUtf16(r.ar)},
                                                   {QStringLiteral("ru"), QString::fromUtf16(r.ru)}});
        return made;
    }();
    return table;
}

QString T::tr(const QString &key, const QString &lang, const QStringList &args)
{
    // The key is the fallback: an unknown text or language simply leaves it in place, and its
    // arguments are still filled in.
    QString result = key;
    if (lang != QLatin1String("he")) {
        const Texts &table = dict();
        const auto texts = table.constFind(key);
        if (texts != table.constEnd()) {
            const auto text = texts->constFind(lang);
            if (text != texts->constEnd())
                result = *text;
        }
    }
    // A placeholder without a matching argument stays in the text as it is.
    for (qsizetype i = 0; i < args.size(); ++i)
        result.replace(u'{' + QString::number(i) + u'}', args.at(i));
    return result;
}

QString T::plural(qint64 n, const QString &one, const QString &many, const QString &lang)
{
    // The count is already formatted text here, while the form is still chosen from the number
    // itself.
    const QStringList count{Plural::count(n)};
    if (lang == QLatin1String("he"))
        return tr(Plural::form(lang, n) == 0 ? one : many, lang, count);
    // Only the key of many is looked up, so one needs no table entry. Passing "he" then skips a
    // second lookup, as the chosen form is already translated and just needs its count: 3 in
    // English gives "3 days late".
    return tr(Plural::pick(lang, n, tr(many, lang)), QStringLiteral("he"), count);
}

// The US locale fixes the comma grouping whatever the desktop uses. Rounding works on the
// magnitude, so -1234.5 becomes 1,235 with the minus put back in front. Infinities and NaN show
// the digit 0.
QString money0(double value)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const double magnitude = std::abs(value);
    // Halves go up: 999.5 is 1,000. Beyond 2^53 every double is whole already.
    QString digits = std::isfinite(magnitude) ? us.toString(std::floor(magnitude + 0.5), 'f', 0) : QString();
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return QString(QChar(0x200E)) + (value < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("₪") + digits;
}

QString dayMonth(const QString &dueDate)
{
    const QStringList parts = dueDate.split(u'-', Qt::SkipEmptyParts);
    // Only the number of parts is checked, not whether they are digits. Empty parts are dropped
    // before counting.
    return parts.size() == 3 ? parts.at(2) + u'/' + parts.at(1) : dueDate;
}

QString lateness(const WidgetRow &row, const QString &lang)
{
    // Zero or negative days mean not late: a charge due 2026-11-24 with 0 days reads "Due by
    // 24/11" in English, while 13 days reads "13 days late".
    if (row.daysLate <= 0)
        return T::tr(QStringLiteral("לתשלום עד {0}"), lang, {dayMonth(row.dueDate)});
    return T::plural(row.daysLate, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים"), lang);
}
