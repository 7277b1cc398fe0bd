/*
 * Turns typed dates and amounts into the forms used in requests, checks journal entries, and
 * builds texts for the books pages. Amount texts go through bookCents() into whole agorot, so sums
 * and comparisons are integer work, and bookAgorotText() writes them back. Text too long for a
 * Decimal becomes an extreme of qint64; bookTotals() turns that away for journal entries, while
 * the opening-balance sums saturate instead.
 */
#include "Core/ui/books/BooksKit.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/Saturating.h"

#include <algorithm>
#include <limits>
#include <tuple>

// The first part is the key and the second the title. bookListKind() falls back to the entries
// key, so that row has to stay.
const QList<BookPair> BOOK_LISTS = {
    {QStringLiteral("entries"), QStringLiteral("פקודות יומן")},
    {QStringLiteral("accounts"), QStringLiteral("אינדקס כרטיסים")},
    {QStringLiteral("trial"), QStringLiteral("מאזן בוחן")},
    {QStringLiteral("pnl"), QStringLiteral("רווח והפסד מהספרים")},
    {QStringLiteral("balance"), QStringLiteral("מאזן")},
    {QStringLiteral("close"), QStringLiteral("סגירת שנה")},
    {QStringLiteral("bank"), QStringLiteral("תנועות בנק שלא בספרים")},
};

const QList<BookPair> BOOK_FILTERS = {
    {QString(), QStringLiteral("הכול")},
    {QStringLiteral("manual"), QStringLiteral("ידניות")},
    {QStringLiteral("document"), QStringLiteral("מסמכים")},
    {QStringLiteral("expense"), QStringLiteral("הוצאות")},
    {QStringLiteral("bank_link"), QStringLiteral("התאמת בנק")},
    {QStringLiteral("payroll"), QStringLiteral("שכר")},
    {QStringLiteral("closing"), QStringLiteral("סגירת שנה")},
    {QStringLiteral("opening"), QStringLiteral("יתרות פתיחה")},
};

const QList<BookPair> BOOK_KINDS = {
    {QStringLiteral("asset"), QStringLiteral("נכסים")},
    {QStringLiteral("liability"), QStringLiteral("התחייבויות")},
    {QStringLiteral("equity"), QStringLiteral("הון")},
    {QStringLiteral("income"), QStringLiteral("הכנסות")},
    {QStringLiteral("expense"), QStringLiteral("הוצאות")},
};

std::optional<QString> bookListTitle(const QString &kind)
{
    for (const BookPair &row : BOOK_LISTS) {
        if (row.first == kind)
            return row.second;
    }
    return std::nullopt;
}

QString bookListKind(const QString &kind)
{
    return bookListTitle(kind) ? kind : QStringLiteral("entries");
}

QString bookDate(const QString &date)
{
    // "2024-03-05" becomes "05/03/2024"; text without exactly three parts, such as "2024-03",
    // comes back unchanged.
    const QStringList parts = date.split(u'-', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return date;
    return parts[2] + u'/' + parts[1] + u'/' + parts[0];
}

QString bookPlain(const Decimal &value)
{
    return fixedDigits(value, 2);
}

QString bookPlainOrBlank(const Decimal &value)
{
    return value.isZero() ? QString() : bookPlain(value);
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The sign, digits and fraction at the start of a cleaned amount text.
QString leadingNumber(const QString &text)
{
    // "-12.5x" gives "-12.5", "12." gives "12", and "abc" or a lone sign gives empty text. The
    // point is kept only with a digit after it.
    qsizetype i = 0;
    QString out;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        out += text[i++];
    qsizetype digits = 0;
    while (i < text.size() && isAsciiDigit(text[i])) {
        out += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        QString fraction;
        qsizetype j = i + 1;
        while (j < text.size() && isAsciiDigit(text[j]))
            fraction += text[j++];
        if (!fraction.isEmpty()) {
            out += u'.' + fraction;
            digits += fraction.size();
        }
    }
    return digits > 0 ? out : QString();
}

constexpr qint64 CENTS_LIMIT = 100'000'000'000'000'000; // 10^17 agorot

} // namespace

qint64 bookCents(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    // Commas, the shekel sign and spaces go first, wherever they stand: "1,234.50 ₪" leaves
    // "1234.50", which ends as 123450.
    for (const QChar c : text) {
        if (c == u',' || c == u'\u20AA' || c.isSpace())
            continue;
        clean += c;
    }
    const QString number = leadingNumber(clean);
    if (number.isEmpty())
        return 0;
    const bool negative = number.startsWith(u'-');
    const std::optional<Decimal> value = Decimal::strict(number);
    // Both extremes fail bookCentsFit(), so bookTotals() refuses such a text as too large instead
    // of counting it as zero.
    if (!value) // more digits than a decimal holds: far outside any amount
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return (*value * Decimal(100)).rounded(0, Decimal::Rounding::Plain).toLong();
}

bool bookCentsFit(qint64 cents)
{
    // Both bounds are exclusive: 10^17 itself does not fit.
    return cents > -CENTS_LIMIT && cents < CENTS_LIMIT;
}

QString bookAgorotText(qint64 cents)
{
    if (cents == 0)
        return QString();
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive counterpart
    // does not exist in qint64. -1205 gives magnitude 1205 and the text "-12.05".
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// A whole decimal number: an optional sign and ASCII digits, nothing else.
std::optional<qint64> wholeNumber(const QString &piece)
{
    qsizetype i = (piece.startsWith(u'-') || piece.startsWith(u'+')) ? 1 : 0;
    // At most nine digits, so toLongLong() cannot overflow; a sign with nothing after it is
    // refused.
    if (i >= piece.size() || piece.size() - i > 9)
        return std::nullopt;
    for (qsizetype j = i; j < piece.size(); ++j) {
        if (!isAsciiDigit(piece[j]))
            return std::nullopt;
    }
    return piece.toLongLong();
}

bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString bookIso(const QString &typed)
{
    // "5/3/2024" becomes "2024-03-05". Anything refused gives an empty string, which
    // bookEntryRefusal() takes as an invalid date.
    const QStringList parts = typed.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return QString();
    const auto day = wholeNumber(parts[0]);
    const auto month = wholeNumber(parts[1]);
    const auto year = wholeNumber(parts[2]);
    if (!day || !month || !year)
        return QString();
    // A two-digit year such as 24 falls below 2000 and is refused, not completed.
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12 || *year < 2000 || *year > 2100)
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(*year, 4, 10, QLatin1Char('0'))
        .arg(*month, 2, 10, QLatin1Char('0'))
        .arg(*day, 2, 10, QLatin1Char('0'));
}

QString bookTrimBlank(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlankChar(text[from]))
        ++from;
    while (to > from && isBlankChar(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

namespace {

bool isSpaceNotBreak(QChar c)
{
    // Separator_Space includes the no-break space, which isBlankChar() does not match; line breaks
    // belong to other categories and stay.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString bookTrimSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpaceNotBreak(text[from]))
        ++from;
    while (to > from && isSpaceNotBreak(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

qint64 bookSectionNumber(const QString &typed)
{
    // Keeps the digits and drops the rest, so "12-34" gives 1234. Digits of other scripts, no
    // digits at all and overflow all give 0.
    QString kept;
    for (const QChar c : typed) {
        if (c.isDigit()) {
            if (!isAsciiDigit(c))
                return 0;
            kept += c;
        }
    }
    bool ok = false;
    const qint64 n = kept.toLongLong(&ok, 10);
    return ok ? n : 0;
}

std::optional<BookTotals> bookTotals(const QList<BookLine> &lines)
{
    BookTotals sum;
    for (const BookLine &line : lines) {
        // A line without an account is left out of both totals, whatever its amounts.
        if (line.acc.isEmpty())
            continue;
        const qint64 d = bookCents(line.d);
        const qint64 c = bookCents(line.c);
        if (!bookCentsFit(d) || !bookCentsFit(c))
            return std::nullopt;
        // Each amount is below 10^17, yet qint64 ends near 9.2 × 10^18, so 93 of the largest lines
        // could still pass it.
        if (__builtin_add_overflow(sum.debit, d, &sum.debit) || __builtin_add_overflow(sum.credit, c, &sum.credit))
            return std::nullopt;
    }
    return sum;
}

QList<BookLine> bookFilled(const QList<BookLine> &lines)
{
    QList<BookLine> out;
    for (const BookLine &line : lines) {
        if (!line.acc.isEmpty() && (bookCents(line.d) != 0 || bookCents(line.c) != 0))
            out.append(line);
    }
    return out;
}

std::optional<QString> bookEntryRefusal(const QString &date, const QString &details, const QList<BookLine> &lines)
{
    // The first failing check decides the message. bookTotals() comes before the balance test
    // because there is no sum to compare when an amount is too large.
    if (bookIso(date).isEmpty())
        return QStringLiteral("התאריך אינו תקין");
    if (bookTrimBlank(details).isEmpty())
        return QStringLiteral("צריך לכתוב בפרטים מה הפקודה");
    if (bookFilled(lines).size() < 2)
        return QStringLiteral("בפקודה צריכות להיות שתי שורות לפחות");
    const std::optional<BookTotals> sum = bookTotals(lines);
    if (!sum)
        return QStringLiteral("הסכום גדול מדי");
    if (sum->debit != sum->credit)
        return QStringLiteral("הפקודה אינה מאוזנת: החובה צריכה להיות שווה לזכות.");
    return std::nullopt;
}

JObj bookEntryBody(const QString &date, const QString &details, const QString &ref, const QList<BookLine> &lines)
{
    // Expects input that bookEntryRefusal() has accepted: a bad date would go out as empty text.
    // Amounts are rewritten from their parsed value, "1,000" as "1000.00", and a zero side as
    // empty text.
    QList<Json> rows;
    for (const BookLine &line : bookFilled(lines)) {
        rows.append(obj({{"accountId", line.acc},
                         {"credit", bookAgorotText(bookCents(line.c))},
                         {"debit", bookAgorotText(bookCents(line.d))}}));
    }
    return obj({{"date", bookIso(date)},
                {"details", bookTrimBlank(details)},
                {"reference", bookTrimBlank(ref)},
                {"lines", JArr(rows)}});
}

QString bookNoTaxText(const QStringList &names)
{
    // With seven names the first five are listed and the closing word for more is added; with
    // exactly five it is not.
    const qsizetype n = names.size();
    QString out = I18n::plural(n, QStringLiteral("ספק אחד"), QStringLiteral("{0} ספקים"));
    out += u' ' + I18n::t(QStringLiteral("בלי מספר עוסק:")) + u' ' + names.mid(0, 5).join(QStringLiteral(", "));
    if (n >= 6)
        out += u' ' + I18n::t(QStringLiteral("ועוד"));
    out += QStringLiteral(". ");
    out += I18n::t(QStringLiteral("בקובץ במבנה אחיד הם נרשמים כ\"זכאים אחרים\". כדאי להוסיף את המספר בהוצאה."));
    return out;
}

QString bookLateText(qint64 late, const QString &lateFirst, const QString &started)
{
    const QString head =
        late == 1 ? I18n::t(QStringLiteral("{0} נוספה אחרי שהספרים הופעלו, ולכן היא לא בספרים."), {lateFirst})
                  : I18n::t(QStringLiteral("{0} מסמכים והוצאות מלפני {1} נוספו אחרי שהספרים הופעלו, ולכן הם לא בספרים."),
                            {QString::number(late), bookDate(started)});
    return head + u' ' + I18n::t(QStringLiteral("אם זה חלק מיתרות הפתיחה, לתקן אותן."));
}

QString bookSectionTitle(const QString &code, const QString &name)
{
    const QString sep = QStringLiteral(" · ");
    // With code "100", the name "A · B · C" gives "100 · B · C": the first part gives way to the
    // code. split() returns at least one part here, so removeFirst() has something to remove.
    QStringList parts = name.split(sep);
    parts.removeFirst();
    const QString rest = parts.join(sep);
    return code + sep + (rest.isEmpty() ? QString() : I18n::t(rest));
}

QList<BookAccount> bookIndexAccounts(const QList<BookAccount> &accounts)
{
    QList<BookAccount> out;
    for (const BookAccount &a : accounts) {
        // Hidden wins over the test below, so a hidden account stays out even when it is used.
        if (a.hidden)
            continue;
        if (a.used || !a.system.isEmpty())
            out.append(a);
    }
    return out;
}

// ---- Opening balances ----

QString bookPlainNumber(const std::optional<Decimal> &value)
{
    // Missing and zero look alike, as an empty cell; bookOpeningHolds() reads that text back as 0.
    if (!value || value->isZero())
        return QString();
    return value->normalized().toString();
}

qint64 bookOpenLineDiff(const BookOpenLine &line)
{
    // Saturating, because bookCents() can return the extremes of qint64 and a plain subtraction
    // could overflow. Debit "100" and credit "30" give 7000.
    return line.acc.isEmpty() ? 0 : Saturating::sub(bookCents(line.d), bookCents(line.c));
}

qint64 bookOpenDiffOf(const QList<qint64> &parts)
{
    qint64 diff = 0;
    // Adds in list order like bookOpenDiff(). Saturated sums depend on the order, so a different
    // one could make the two disagree.
    for (const qint64 part : parts)
        diff = Saturating::add(diff, part);
    return diff;
}

qint64 bookOpenDiff(const QList<BookOpenLine> &lines)
{
    qint64 diff = 0;
    for (const BookOpenLine &l : lines)
        diff = Saturating::add(diff, bookOpenLineDiff(l));
    return diff;
}

bool bookOpeningHolds(const BookStart &start, const QList<QMap<QString, QString>> &sent)
{
    using Held = std::tuple<QString, qint64, qint64, QString>;
    // Both sides become account, debit, credit and note, then are sorted, so line order does not
    // count but duplicates do. Saved lines without an account or amount are dropped here; sent
    // lines are taken as they come, which suits the output of bookOpeningRequest().
    QList<Held> read;
    for (const BookStart::Line &l : start.lines) {
        const qint64 d = bookCents(bookPlainNumber(l.debit));
        const qint64 c = bookCents(bookPlainNumber(l.credit));
        if (!l.accountId.isEmpty() && (d != 0 || c != 0))
            read.append({l.accountId, d, c, l.note});
    }
    QList<Held> wanted;
    for (const QMap<QString, QString> &l : sent)
        wanted.append({l.value(QStringLiteral("accountId")), bookCents(l.value(QStringLiteral("debit"))),
                       bookCents(l.value(QStringLiteral("credit"))), l.value(QStringLiteral("note"))});
    std::sort(read.begin(), read.end());
    std::sort(wanted.begin(), wanted.end());
    return read == wanted;
}

QList<QMap<QString, QString>> bookOpeningRequest(const QList<BookOpenLine> &lines)
{
    QList<QMap<QString, QString>> out;
    for (const BookOpenLine &l : lines) {
        const qint64 d = bookCents(l.d);
        const qint64 c = bookCents(l.c);
        // A line needs an account and at least one amount that is not zero, so the empty lines
        // that end the page's list are not sent.
        if (l.acc.isEmpty() || (d == 0 && c == 0))
            continue;
        out.append({{QStringLiteral("accountId"), l.acc},
                    {QStringLiteral("credit"), bookAgorotText(c)},
                    {QStringLiteral("debit"), bookAgorotText(d)},
                    {QStringLiteral("note"), l.note}});
    }
    return out;
}
