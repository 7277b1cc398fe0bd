/*
 * Holds the fixed text tables for import sources, kinds and statuses, and converts counts and time
 * stamps. The tables are local statics, built on the first call and then shared by const
 * reference. IMPORT_KINDS sets both order and plural labels, which importCounts and
 * importKindCount take from it. countsOf fills the ImportCounts that importCounts and qHashCounts
 * read. importInstant parses through a small cursor class and gives no value at the first
 * mismatch.
 */
#include "Core/data/records/ImportTexts.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"

#include <QHashFunctions>

size_t qHashCounts(const ImportCounts &counts, size_t seed) noexcept
{
    // Each entry is chained into the seed, so the result depends on the order of iteration. Equal
    // counts hash alike only if the container yields equal contents in the same order, as a sorted
    // map does.
    seed = qHash(counts.size(), seed);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return seed;
}

const QHash<QString, QString> &IMPORT_NAMES()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("openformat"), QStringLiteral("קובץ במבנה אחיד")},
        {QStringLiteral("sheet"), QStringLiteral("Excel / CSV")},
        {QStringLiteral("greeninvoice"), QStringLiteral("חשבונית ירוקה (morning)")},
        {QStringLiteral("icount"), QStringLiteral("iCount")},
        {QStringLiteral("rivhit"), QStringLiteral("רווחית")},
        {QStringLiteral("sumit"), QStringLiteral("SUMIT")},
        {QStringLiteral("paperless"), QStringLiteral("Paperless")},
        {QStringLiteral("invoice4u"), QStringLiteral("Invoice4U")},
        {QStringLiteral("tamal"), QStringLiteral("ט.מ.ל")},
        {QStringLiteral("ezcount"), QStringLiteral("EZcount")},
    };
    return table;
}

const QHash<QString, QString> &IMPORT_NOTES()
{
    // The keys do not match those of IMPORT_NAMES one for one: "sumit-backup" and
    // "paperless-backup" have a note but no name, and "paperless" has a name but no note. A lookup
    // with a key from the other table can therefore miss.
    static const QHash<QString, QString> table{
        {QStringLiteral("openformat"),
         QStringLiteral("כל תוכנה רשומה בישראל מפיקה אותו: מסמכים, שורות, תקבולים, לקוחות ופריטים")},
        {QStringLiteral("sheet"), QStringLiteral("רשימת לקוחות, פריטים או ספקים מקובץ Excel או CSV")},
        {QStringLiteral("greeninvoice"), QStringLiteral("חיבור ישיר: הכול, כולל המסמכים המקוריים ומספרי ההקצאה")},
        {QStringLiteral("icount"), QStringLiteral("חיבור ישיר באימייל ובסיסמה של החשבון")},
        {QStringLiteral("rivhit"), QStringLiteral("חיבור ישיר במפתח API")},
        {QStringLiteral("sumit"), QStringLiteral("חיבור ישיר במפתח API")},
        {QStringLiteral("sumit-backup"), QStringLiteral("בכפתור הגיבוי, בלי מפתח API")},
        {QStringLiteral("paperless-backup"), QStringLiteral("בכפתור הגיבוי")},
        {QStringLiteral("invoice4u"), QStringLiteral("חיבור ישיר במפתח API")},
        {QStringLiteral("tamal"), QStringLiteral("חיבור ישיר בשם המשתמש והסיסמה של AccountBook")},
        {QStringLiteral("ezcount"), QStringLiteral("בקבצים: המבנה האחיד שהיא מייצאת, והלקוחות ב-Excel")},
    };
    return table;
}

const QList<std::pair<QString, QString>> &IMPORT_KINDS()
{
    // A list and not a hash, because its order is the display order. A kind added here also needs
    // a singular text in importKindCount, where a missing one would be an empty string.
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("client"), QStringLiteral("לקוחות")},
        {QStringLiteral("item"), QStringLiteral("פריטים")},
        {QStringLiteral("supplier"), QStringLiteral("ספקים")},
        {QStringLiteral("document"), QStringLiteral("מסמכים")},
        {QStringLiteral("expense"), QStringLiteral("הוצאות")},
        {QStringLiteral("warning"), QStringLiteral("הערות")},
    };
    return table;
}

const QSet<QString> &IMPORT_OPEN()
{
    // The statuses of a run still under way. "done", "undone", "failed" and "cancelled", which
    // IMPORT_STATUS also names, are not in the set.
    static const QSet<QString> table{QStringLiteral("reading"), QStringLiteral("ready"), QStringLiteral("committing")};
    return table;
}

const QHash<QString, QString> &IMPORT_STATUS()
{
    // "undone" and "cancelled" share one text, so code that must tell them apart has to compare
    // the key.
    static const QHash<QString, QString> table{
        {QStringLiteral("done"), QStringLiteral("הושלם")},
        {QStringLiteral("undone"), QStringLiteral("בוטל")},
        {QStringLiteral("failed"), QStringLiteral("נכשל")},
        {QStringLiteral("cancelled"), QStringLiteral("בוטל")},
        {QStringLiteral("ready"), QStringLiteral("ממתין לאישור")},
        {QStringLiteral("reading"), QStringLiteral("בקריאה")},
        {QStringLiteral("committing"), QStringLiteral("בכתיבה")},
    };
    return table;
}

QString importCount(qint64 n)
{
    // The magnitude as unsigned, so the most negative number keeps all its digits.
    const quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0)
        out += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three. For 1234567
        // that is at i = 1 and i = 4, giving 1,234,567. The test i > 0 keeps 123456 from starting
        // with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString importKindCount(qint64 n, QStringView kind)
{
    // The singular of each kind's plural label in IMPORT_KINDS.
    static const QHash<QString, QString> ONE{
        {QStringLiteral("client"), QStringLiteral("{0} לקוח")},   {QStringLiteral("item"), QStringLiteral("{0} פריט")},
        {QStringLiteral("supplier"), QStringLiteral("{0} ספק")},  {QStringLiteral("document"), QStringLiteral("{0} מסמך")},
        {QStringLiteral("expense"), QStringLiteral("{0} הוצאה")}, {QStringLiteral("warning"), QStringLiteral("{0} הערה")},
    };
    // The table is searched for the plural label, and a kind that it lacks falls through to the
    // bare grouped number.
    for (const auto &[key, label] : IMPORT_KINDS())
        if (key == kind)
            return I18n::plural(n, ONE.value(key), QStringLiteral("{0} ") + label);
    return importCount(n);
}

QList<std::pair<qint64, QString>> importCounts(const ImportCounts &counts)
{
    QList<std::pair<qint64, QString>> out;
    for (const auto &[key, label] : IMPORT_KINDS()) {
        const auto it = counts.constFind(key);
        // Kinds come out in table order, and those that are absent, below 1 or unknown to the
        // table are dropped. Counts of 3 clients, 0 items and 2 documents give two pairs.
        if (it != counts.cend() && *it >= 1)
            out.append({*it, label});
    }
    return out;
}

ImportCounts countsOf(const std::optional<JObj> &o)
{
    ImportCounts out;
    if (!o)
        return out;
    for (const auto &[name, value] : o->entries()) {
        // A value that is not a number leaves no entry, while a number that the strict decimal
        // reader refuses is entered as 0.
        if (!value.isNum())
            continue;
        const auto d = Decimal::strict(value.literal());
        out.insert(name, d ? d->toLong() : 0);
    }
    return out;
}

namespace {

// Reads the time stamp left to right; every step fails on the first byte out of place.
class InstantReader
{
public:
    // The reader keeps a view and not a copy, so the text must outlive it.
    explicit InstantReader(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end this gives a null character, which is not a digit, so a loop over digits stops
    // there without a bounds check of its own.
    QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }
    bool take(char16_t c)
    {
        // The position moves only on a match, so a caller can try one character after another at
        // the same place.
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    // Exactly two ASCII digits, below limit.
    std::optional<int> two(int limit)
    {
        if (pos_ + 2 > text_.size() || !isDigit(text_[pos_]) || !isDigit(text_[pos_ + 1]))
            return std::nullopt;
        const int value = (text_[pos_].unicode() - u'0') * 10 + (text_[pos_ + 1].unicode() - u'0');
        pos_ += 2;
        // The limit itself is excluded: "23" passes two(24) and "24" does not. The position has
        // already moved by then, so a caller must give up after a failure and not try something
        // else.
        if (value >= limit)
            return std::nullopt;
        return value;
    }
    // No bounds check is made here, so callers skip only characters they have already found to be
    // there.
    void skip(qsizetype n) { pos_ += n; }
    qsizetype pos() const { return pos_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<QDateTime> importInstant(QStringView text)
{
    // Eleven characters guarantee both the ten of the date and the separator after it, which makes
    // first(10) and the skip below valid.
    if (text.size() < 11)
        return std::nullopt;
    const auto date = LocalDate::parseOrNull(text.first(10));
    if (!date)
        return std::nullopt;

    InstantReader r(text);
    r.skip(10);
    if (!r.take(u'T') && !r.take(u't'))
        return std::nullopt;
    const auto hour = r.two(24);
    if (!hour || !r.take(u':'))
        return std::nullopt;
    const auto minute = r.two(60);
    // Seconds may be missing but a zone may not, so a text that ends after the minutes is refused.
    if (!minute || r.atEnd())
        return std::nullopt;

    int second = 0;
    qint64 nanos = 0;
    if (r.take(u':')) {
        const auto s = r.two(60);
        if (!s || r.atEnd())
            return std::nullopt;
        second = *s;
        if (r.take(u'.')) {
            // The first fraction digit is worth 100,000,000 nanoseconds and each further one a
            // tenth of that: ".25" gives 200,000,000 + 50,000,000, or 250 milliseconds. The ninth
            // digit is worth 1, and a tenth digit makes the text invalid.
            qint64 unit = 100'000'000;
            int digits = 0;
            while (InstantReader::isDigit(r.peek())) {
                if (++digits > 9)
                    return std::nullopt;
                nanos += (r.peek().unicode() - u'0') * unit;
                unit /= 10;
                r.skip(1);
            }
            if (r.atEnd())
                return std::nullopt;
        }
    }

    qint64 offset = 0;
    if (r.take(u'Z') || r.take(u'z')) {
        if (!r.atEnd())
            return std::nullopt;
    } else {
        int sign = 0;
        if (r.take(u'+'))
            sign = 1;
        else if (r.take(u'-'))
            sign = -1;
        else
            return std::nullopt;
        // The hours of the offset run from 0 to 18. Minutes, and seconds after them, are optional,
        // so +02 and +02:00 give the same 7200 seconds.
        const auto oh = r.two(19);
        if (!oh)
            return std::nullopt;
        int om = 0;
        int os = 0;
        if (r.take(u':')) {
            const auto m = r.two(60);
            if (!m)
                return std::nullopt;
            om = *m;
            if (r.take(u':')) {
                const auto s = r.two(60);
                if (!s)
                    return std::nullopt;
                os = *s;
            }
        }
        // The offset must end the text, so trailing characters make it invalid, just as they do
        // after Z.
        if (!r.atEnd())
            return std::nullopt;
        offset = sign * (qint64(*oh) * 3600 + om * 60 + os);
    }

    // The offset is subtracted to get from local time to UTC. 1970-01-02T01:00+02:00 is 86400 +
    // 3600 - 7200 = 82800 seconds, which is 23:00 UTC on the day before.
    const qint64 seconds = date->toEpochDay() * 86400 + qint64(*hour) * 3600 + qint64(*minute) * 60 + second - offset;
    // The fraction is never negative, so dropping its sub-millisecond part rounds down.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanos / 1'000'000, Qt::UTC);
}
