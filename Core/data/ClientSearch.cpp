#include "Core/data/ClientSearch.h"

#include "Core/Text.h"
#include "Core/data/ClientsAt.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <array>
#include <optional>

namespace {

// The same physical key, position by position, in the English and the Hebrew
// layouts. Some punctuation occurs in both at different places; a character
// always maps from its first place in the source sequence.
constexpr QStringView kbEN = u"qwertyuiopasdfghjkl;'zxcvbnm,./";
constexpr QStringView kbHE = u"/'קראטוןםפשדגכעיחלךף,זסבהנמצתץ.";
static_assert(kbEN.size() == 31 && kbHE.size() == 31);

bool isQuoteMark(char16_t c)
{
    return c == 0x05F4 || c == u'"' || c == 0x05F3 || c == u'\'';
}

// Calls f(start, length) for each user-perceived character of s.
template<class F>
void forEachGrapheme(const QString &s, F f)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        f(start, end - start);
        start = end;
    }
}

// The form two texts are compared in: case folded when asked, then composed,
// so that canonically equivalent spellings are equal.
QString comparable(QStringView s, Qt::CaseSensitivity cs)
{
    QString out = cs == Qt::CaseInsensitive ? s.toString().toCaseFolded() : s.toString();
    return out.normalized(QString::NormalizationForm_C);
}

// A character that is a whole character on its own whatever stands beside it:
// printable ASCII, the Latin letters and signs up to U+024F and the Hebrew
// letters (no mark, joiner, control or half of a pair).
bool standsAlone(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x24F && u != 0xAD) || (u >= 0x05D0 && u <= 0x05EA);
}

bool containsComparable(QStringView hay, const QString &needle)
{
    if (needle.isEmpty())
        return true;
    qsizetype at = hay.indexOf(needle);
    if (at < 0)
        return false;
    // A hit must begin and end between characters: "ש" is not found inside
    // "שָׁ", a letter with its points. Between two characters that stand alone
    // there always is a boundary, told without a break finder over the text.
    const auto between = [hay](qsizetype pos) {
        return pos == 0 || pos == hay.size() || (standsAlone(hay.at(pos - 1)) && standsAlone(hay.at(pos)));
    };
    std::optional<QTextBoundaryFinder> finder;
    const auto atBoundary = [&](qsizetype pos) {
        if (between(pos))
            return true;
        if (!finder)
            finder.emplace(QTextBoundaryFinder::Grapheme, hay.data(), hay.size());
        finder->setPosition(pos);
        return finder->isAtBoundary();
    };
    for (; at >= 0; at = hay.indexOf(needle, at + 1)) {
        if (atBoundary(at) && atBoundary(at + needle.size()))
            return true;
    }
    return false;
}

} // namespace

QString searchBare(const QString &s)
{
    bool any = false;
    for (const QChar c : s)
        if (isQuoteMark(c.unicode())) {
            any = true;
            break;
        }
    if (!any)
        return s;
    QString out;
    out.reserve(s.size());
    forEachGrapheme(s, [&](qsizetype start, qsizetype length) {
        if (length == 1 && isQuoteMark(s.at(start).unicode()))
            return;
        out += QStringView(s).mid(start, length);
    });
    return out;
}

QString kbAlt(const QString &s)
{
    const QString t = s.toLower();
    bool hebrew = false, latin = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        hebrew = hebrew || (u >= 0x05D0 && u <= 0x05EA);
        latin = latin || (u >= u'a' && u <= u'z');
    }
    if (hebrew == latin)
        return QString();
    const QStringView from = latin ? kbEN : kbHE;
    const QStringView to = latin ? kbHE : kbEN;

    QString out;
    out.reserve(t.size());
    int mapped = 0;
    forEachGrapheme(t, [&](qsizetype start, qsizetype length) {
        if (length == 1) {
            const qsizetype at = from.indexOf(t.at(start));
            if (at >= 0) {
                out += to.at(at);
                ++mapped;
                return;
            }
        }
        out += QStringView(t).mid(start, length);
    });
    return mapped >= 2 ? out : QString();
}

QStringList searchQs(const QString &q)
{
    QStringList out;
    const QString first = searchBare(q).trimmed();
    if (!first.isEmpty())
        out.append(first);
    const QString alt = searchBare(kbAlt(q.trimmed())).trimmed();
    if (!alt.isEmpty() && !out.contains(alt))
        out.append(alt);
    return out;
}

QString freqDigitsOnly(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (!c.isSurrogate() && c.category() == QChar::Number_DecimalDigit)
            out += c;
    return out;
}

bool searchContains(QStringView text, QStringView part, Qt::CaseSensitivity cs)
{
    return containsComparable(comparable(text, cs), comparable(part, cs));
}

SearchForm::SearchForm(QStringView part, Qt::CaseSensitivity sensitivity)
    : needle(comparable(part, sensitivity)), cs(sensitivity)
{
}

bool SearchForm::in(QStringView text) const
{
    return containsComparable(comparable(text, cs), needle);
}

QString SearchForm::compared(QStringView text, Qt::CaseSensitivity sensitivity)
{
    return comparable(text, sensitivity);
}

bool SearchForm::inCompared(QStringView compared) const
{
    return containsComparable(compared, needle);
}

bool clientMatches(const Client &client, const QString &q)
{
    return ClientQuery(q).matches(client);
}

ClientQuery::ClientQuery(const QString &q)
{
    for (const QString &form : searchQs(q))
        needles.append(comparable(form, Qt::CaseInsensitive));
    digits = freqDigitsOnly(searchBare(q).trimmed());
}

namespace {

// Between the fields of ClientTexts: a control character, which no field's own
// hit is ever judged across.
constexpr QChar FIELD_SEP = QChar(0x0001);

// Calls f(field) for each searched field of the client that is not empty.
template<class F>
void forEachSearched(const Client &client, F f)
{
    const std::array<const QString *, 14> fields{
        &client.name, &client.taxId, &client.phone, &client.email, &client.contactName,
        &client.address.street, &client.address.city, &client.address.zip, &client.address.country,
        &client.notes, nullptr, &client.bank.bank, &client.bank.branch, &client.bank.account,
    };
    const QString number = client.number >= 1 ? QString::number(client.number) : QString();
    for (const QString *field : fields) {
        const QString &text = field ? *field : number;
        if (!text.isEmpty())
            f(text);
    }
}

} // namespace

ClientTexts ClientTexts::of(const Client &client)
{
    // The fields joined are put in the compared form at once: a character
    // boundary falls on each side of a control character, case folding reads one
    // character at a time, and nothing composes with it, so each field comes out
    // as it would alone.
    qsizetype size = 0;
    forEachSearched(client, [&](const QString &f) { size += f.size() + 1; });
    QString joined;
    joined.reserve(size);
    ClientTexts texts;
    texts.digits.reserve(size);
    forEachSearched(client, [&](const QString &f) {
        joined += f;
        joined += FIELD_SEP;
        // freqDigitsOnly's digits, the ASCII ones told without a look-up
        for (const QChar c : f) {
            const char16_t u = c.unicode();
            if (u < 0x80 ? (u >= u'0' && u <= u'9') : (!c.isSurrogate() && c.category() == QChar::Number_DecimalDigit))
                texts.digits += c;
        }
        texts.digits += FIELD_SEP;
    });
    texts.folded = comparable(searchBare(joined), Qt::CaseInsensitive);
    texts.digits.squeeze();
    return texts;
}

bool ClientQuery::matches(const Client &client, const ClientTexts &texts) const
{
    if (needles.isEmpty())
        return true;
    // A needle holding the separator could match across two fields.
    for (const QString &needle : needles)
        if (needle.contains(FIELD_SEP))
            return matches(client);
    // Each hit is judged within its own field, as the field alone would be.
    const QStringView all(texts.folded);
    for (const QString &needle : needles) {
        for (qsizetype at = all.indexOf(needle); at >= 0;) {
            const qsizetype start = all.lastIndexOf(FIELD_SEP, at) + 1;
            const qsizetype end = all.indexOf(FIELD_SEP, at);
            if (containsComparable(all.sliced(start, end - start), needle))
                return true;
            at = all.indexOf(needle, end + 1);
        }
    }
    return digits.size() >= 3 && texts.digits.contains(digits);
}

bool ClientQuery::matches(const Client &client) const
{
    if (needles.isEmpty())
        return true;
    bool found = false;
    forEachSearched(client, [&](const QString &f) {
        if (found)
            return;
        const QString hay = comparable(searchBare(f), Qt::CaseInsensitive);
        for (const QString &needle : needles)
            if (containsComparable(hay, needle))
                found = true;
        if (!found && digits.size() >= 3 && freqDigitsOnly(f).contains(digits))
            found = true;
    });
    return found;
}

QList<Client> visibleClients(const QList<Client> &clients, const QString &query,
                             const std::optional<QString> &keep)
{
    const QList<qsizetype> at = visibleClientsAt(clients, query, keep, clients.size());
    QList<Client> out;
    out.reserve(at.size());
    for (const qsizetype i : at)
        out.append(clients.at(i));
    return out;
}

QList<qsizetype> visibleClientsAt(const QList<Client> &clients, const QString &query,
                                  const std::optional<QString> &keep, qsizetype limit, QList<ClientTexts> *texts)
{
    const bool blank = isBlank(searchBare(query));
    const bool keeping = keep && !keep->isEmpty();
    const ClientQuery search(blank ? QString() : query);
    QList<qsizetype> open, archived;
    for (qsizetype i = 0; i < clients.size() && open.size() < limit; ++i) {
        const Client &c = clients.at(i);
        const bool isArchived = c.status == u"archived";
        bool taken = false;
        if (blank) {
            taken = !isArchived || (keeping && c.id == *keep);
        } else if (texts) {
            if (i == texts->size())
                texts->append(ClientTexts::of(c));
            taken = search.matches(c, texts->at(i));
        } else {
            taken = search.matches(c);
        }
        if (!taken)
            continue;
        if (!isArchived)
            open.append(i);
        else if (archived.size() < limit)
            archived.append(i);
    }
    open.append(archived.mid(0, limit - open.size()));
    return open;
}

namespace {

// Whether `next` cannot join the character before it in one grapheme: not a
// mark, a format character (joiners, tags), half of a pair, nor one of the two
// letters that extend one (the halfwidth sound marks).
bool startsGrapheme(QChar next)
{
    if (next.isSurrogate() || next.unicode() == 0xFF9E || next.unicode() == 0xFF9F)
        return false;
    switch (next.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

// The initial of a Latin or Hebrew letter or an ASCII digit, made once per
// letter and shared: a list of thousands of clients asks for its rows' initials
// on every rebuild (its letter groups), and the same few letters come back. The
// texts lie in static storage and are handed out without a count of their
// copies (QString::fromRawData): copying one, and dropping the copy, costs no
// atomic operation. Null for the characters outside those ranges, which are
// made when asked for.
const QString &commonInitial(QChar first)
{
    constexpr char16_t HEBREW_FIRST = 0x05D0; // alef
    constexpr char16_t HEBREW_LAST = 0x05EA;  // tav
    constexpr std::size_t ASCII = 0x80;
    constexpr std::size_t HEBREW = HEBREW_LAST - HEBREW_FIRST + 1;
    struct Table
    {
        char16_t letters[ASCII + HEBREW] = {};
        std::array<QString, ASCII + HEBREW> initial;
    };
    static const Table &table = *[] {
        static Table t;
        for (char16_t u = 0; u < ASCII + HEBREW; ++u) {
            const QChar c(u < ASCII ? u : char16_t(HEBREW_FIRST + (u - ASCII)));
            if (u < ASCII ? !c.isLetterOrNumber() : !c.isLetter())
                continue;
            const QString upper = QString(c).toUpper();
            if (upper.size() != 1)
                continue;
            t.letters[u] = upper.at(0).unicode();
            t.initial[u] = QString::fromRawData(reinterpret_cast<const QChar *>(&t.letters[u]), 1);
        }
        return &t;
    }();
    static const QString none;
    const char16_t u = first.unicode();
    if (u < ASCII)
        return table.initial[u];
    if (u >= HEBREW_FIRST && u <= HEBREW_LAST)
        return table.initial[ASCII + (u - HEBREW_FIRST)];
    return none;
}

} // namespace

QString firstLetter(const QString &name)
{
    // Most names start with a letter or digit of the alphabets below U+0900 (no
    // Hangul, no letter there joins what follows it) standing alone: that is the
    // first grapheme, with no break finder over the whole name, which a list of
    // thousands of clients asks for once a row. Nothing below U+0300 but the soft
    // hyphen joins the character before it, nor does a Hebrew letter.
    if (!name.isEmpty()) {
        const QChar first = name.at(0);
        const auto startsAlone = [&name] {
            if (name.size() == 1)
                return true;
            const char16_t next = name.at(1).unicode();
            if ((next < 0x0300 && next != 0x00AD) || (next >= 0x05D0 && next <= 0x05EA))
                return true;
            return startsGrapheme(name.at(1));
        };
        if (const QString &common = commonInitial(first); !common.isNull()) {
            if (startsAlone())
                return common;
        } else if (first.unicode() < 0x0900 && !first.isSurrogate() && (first.isLetter() || first.isNumber())
                   && startsAlone()) {
            return QString(first).toUpper();
        }
    }
    QString out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        char32_t cp = name.at(start).unicode();
        if (name.at(start).isHighSurrogate() && start + 1 < end && name.at(start + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(name.at(start), name.at(start + 1));
        const QChar::Category cat = QChar::category(cp);
        if (QChar::isLetter(cp) || QChar::isNumber(cp) || cat == QChar::Number_Letter)
            return name.mid(start, end - start).toUpper();
        start = end;
    }
    return out;
}
