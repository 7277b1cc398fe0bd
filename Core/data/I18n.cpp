#include "Core/data/I18n.h"

#include "Core/data/I18nTable.h"
#include "Core/data/Plural.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>

#include <algorithm>
#include <mutex>
#include <tuple>

// Resources of a static library are registered only when asked for by name, and
// the request must be made outside any namespace.
static void registerTranslationResources()
{
    Q_INIT_RESOURCE(i18n);
}

namespace I18n {
namespace {

// The expressions follow the usual regex reading of \s, \d and \S over all of
// Unicode, and "." crosses line breaks wherever a key may span lines.
constexpr auto UNICODE = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto DOTALL = QRegularExpression::DotMatchesEverythingOption;

QRegularExpression compiled(const QString &pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression re(pattern, options);
    // Compiled here, once: afterwards a match only reads the expression, so the
    // shared constants may be used from several threads.
    re.optimize();
    return re;
}

// Each expression is compiled when first used: a run in English draws its first
// window from whole-text entries alone, and compiling them all took a good part
// of the time to that window.
const QRegularExpression &rxPH()
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(\{(\d+)\})"), UNICODE);
    return re;
}

const QRegularExpression &rxZERO()
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(\s*\{0\}\s*)"), UNICODE);
    return re;
}

const QRegularExpression &rxEDGE_END()
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(^(.*\S)\s*\{0\}$)"), UNICODE | DOTALL);
    return re;
}

const QRegularExpression &rxEDGE_START()
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(^\{0\}\s*(\S.*)$)"), UNICODE | DOTALL);
    return re;
}

const QRegularExpression &rxWS()
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(\s+)"), UNICODE);
    return re;
}

const QRegularExpression &rxBIDI()
{
    static const QRegularExpression re =
        compiled(QStringLiteral(R"([\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}])"), UNICODE);
    return re;
}

const QRegularExpression &rxENDS()
{
    static const QRegularExpression re = compiled(
        QStringLiteral(R"(^([^\x{0590}-\x{05FF}]*)([\x{0590}-\x{05FF}](?:.*[\x{0590}-\x{05FF}])?)([^\x{0590}-\x{05FF}]*)$)"),
        UNICODE | DOTALL);
    return re;
}

const QRegularExpression &rxPIECES()
{
    static const QRegularExpression re = compiled(QString::fromUtf8(" · | • | \\| | – |: "), UNICODE);
    return re;
}

bool isBidiMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether the text holds a placeholder, "{" digits "}", as rxPH() reads it
// (\d over Unicode: any decimal digit), without the expression.
bool hasPlaceholder(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != u'{')
            continue;
        qsizetype j = i + 1;
        while (j < s.size() && s.at(j).isDigit())
            ++j;
        if (j > i + 1 && j < s.size() && s.at(j) == u'}')
            return true;
    }
    return false;
}

// Whether the text is already as a lookup cleans it (no direction marks, no
// white space but single spaces between words): most texts are, and need no
// expression run over them.
bool alreadyClean(QStringView s)
{
    if (s.isEmpty())
        return true;
    if (s.front().isSpace() || s.back().isSpace())
        return false;
    bool lastSpace = false;
    for (const QChar c : s) {
        if (isBidiMark(c.unicode()))
            return false;
        const bool space = c.isSpace();
        if (space && (c != u' ' || lastSpace))
            return false;
        lastSpace = space;
    }
    return true;
}

constexpr qsizetype CACHE_LIMIT = 4000;
constexpr int MAX_DEPTH = 3;

struct State
{
    QMutex lock;
    QString lang = QStringLiteral("he");
    QString autoLang = QStringLiteral("he");
    std::optional<QString> loaded;
    QHash<QString, QString> exact;
    QHash<QString, QString> edge;
    QHash<QString, QList<Pattern>> byWord;
    // The table's entries with placeholders, compiled into edge and byWord when
    // a lookup first needs more than a whole-text entry.
    QList<std::tuple<QString, QString, qint64>> pending;
    QHash<QString, QString> cache;
    QHash<QString, QString> wordByWord; // translation: the text it came from
};

State &state()
{
    static State s;
    return s;
}

bool hasHeb(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x0590 && c.unicode() <= 0x05FF)
            return true;
    return false;
}

bool isHebLetter(char16_t c) { return c >= 0x05D0 && c <= 0x05EA; }

qsizetype hebLetters(QStringView s)
{
    qsizetype n = 0;
    for (const QChar c : s)
        if (isHebLetter(c.unicode()))
            ++n;
    return n;
}

// Code-point order over UTF-16: surrogates (D800-DFFF) encode code points above
// every BMP unit, so they are moved above E000-FFFF before comparing.
char16_t codePointKey(char16_t u)
{
    if (u < 0xD800)
        return u;
    return u < 0xE000 ? char16_t(u + 0x2000) : char16_t(u - 0x800);
}

bool codePointLess(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y)
            return codePointKey(x) < codePointKey(y);
    }
    return a.size() < b.size();
}

qint64 placeholderNumber(QStringView digits)
{
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? n : 0;
}

QString trimmedWs(const QString &s) { return s.trimmed(); }

// ---- Compiling a table ----------------------------------------------------

struct Compiled
{
    QHash<QString, QString> exact;
    QHash<QString, QString> edge;
    QHash<QString, QList<Pattern>> byWord;
};

void addPattern(Compiled &out, const QString &name, const QString &value, qint64 seq)
{

    // Edge entries: a key that is a fixed text before or after a lone "{0}"
    // also translates that fixed text when it stands alone.
    QString z = value;
    z.replace(rxZERO(), QStringLiteral(" "));
    z = trimmedWs(z);
    for (const QRegularExpression *edgeRe : {&rxEDGE_END(), &rxEDGE_START()}) {
        const auto m = edgeRe->match(name);
        if (!m.hasMatch())
            continue;
        const QString fixed = m.captured(1);
        if (!rxPH().match(fixed).hasMatch())
            out.edge.insert(fixed, z);
    }

    // The key as an anchored expression, literal parts escaped.
    QStringList literals;
    QList<qint64> order;
    qsizetype from = 0;
    auto it = rxPH().globalMatch(name);
    while (it.hasNext()) {
        const auto m = it.next();
        literals.append(QRegularExpression::escape(name.mid(from, m.capturedStart(0) - from)));
        order.append(placeholderNumber(m.capturedView(1)));
        from = m.capturedEnd(0);
    }
    const QString tail = QRegularExpression::escape(name.mid(from));
    auto expression = [&](QStringView group) -> QString {
        QString e = QStringLiteral("^");
        for (const QString &l : literals)
            e += l + group;
        return e + tail + QStringLiteral("$");
    };

    QString bare = name;
    bare.remove(rxPH());

    // Anchor word: the longest word that is fixed text with some Hebrew to it.
    QString anchor;
    for (const QString &word : name.split(u' ')) {
        if (word.isEmpty() || rxPH().match(word).hasMatch() || hebLetters(word) < 2)
            continue;
        if (word.size() > anchor.size())
            anchor = word;
    }
    if (anchor.isEmpty())
        return;

    // A table's few hundred patterns are compiled when first matched, not here:
    // most are never needed in a run, and compiling them all took most of a
    // table's load and two megabytes of compiled code. QRegularExpression
    // compiles under its own lock, so the shared tables stay safe to read from
    // several threads.
    Pattern p;
    p.re = QRegularExpression(expression(u"(.+?)"), UNICODE | DOTALL);
    if (order.size() >= 2)
        p.reG = QRegularExpression(expression(u"(.+)"), UNICODE | DOTALL);
    p.order = order;
    p.out = value;
    p.lit = bare.size();
    p.seq = seq;
    out.byWord[anchor].append(p);
}

// The pending entries compiled into the state's tables (the lock held).
void compilePending(State &s)
{
    if (s.pending.isEmpty())
        return;
    Compiled fresh;
    for (const auto &[name, value, seq] : std::as_const(s.pending))
        addPattern(fresh, name, value, seq);
    s.pending.clear();
    s.edge = std::move(fresh.edge);
    s.byWord = std::move(fresh.byWord);
}

// ---- Lookup (runs with the lock held) -------------------------------------

// A translation, and whether some part of it was put together from single words
// for want of an entry of its own.
struct Found
{
    QString text;
    bool byWords = false;
};

class Lookup
{
public:
    explicit Lookup(State &s) : st(s) {}

    Found one(const QString &s) const;

private:
    std::optional<Found> inner(const QString &s, int depth) const;
    QList<Found> viaPatterns(const QString &s, int depth) const;
    std::optional<Found> viaEnds(const QString &s, int depth) const;
    std::optional<Found> viaWords(const QString &s) const;
    std::optional<Found> viaPieces(const QString &s, int depth) const;
    QString flip(const QString &x) const;

    State &st;
};

Found Lookup::one(const QString &s) const
{
    qsizetype start = 0;
    while (start < s.size() && s.at(start).isSpace())
        ++start;
    qsizetype end = s.size();
    while (end > start && s.at(end - 1).isSpace())
        --end;

    QString core = s;
    if (!alreadyClean(core)) {
        core.remove(rxBIDI());
        core.replace(rxWS(), QStringLiteral(" "));
        core = trimmedWs(core);
    }

    const auto r = inner(core, 0);
    if (!r)
        return {s};
    return {s.left(start) + r->text + s.mid(end), r->byWords};
}

std::optional<Found> Lookup::inner(const QString &s, int depth) const
{
    if (!hasHeb(s))
        return Found{s};
    if (const auto e = st.exact.constFind(s); e != st.exact.cend())
        return Found{*e};
    if (depth > MAX_DEPTH)
        return std::nullopt;
    compilePending(st);
    if (const auto e = st.edge.constFind(s); e != st.edge.cend())
        return Found{*e};

    QList<Found> candidates = viaPatterns(s, depth);
    if (auto r = viaEnds(s, depth))
        candidates.append(*r);
    if (auto r = viaWords(s))
        candidates.append(*r);
    if (auto r = viaPieces(s, depth))
        candidates.append(*r);
    if (candidates.isEmpty())
        return std::nullopt;

    qsizetype best = -1, bestCount = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const qsizetype n = hebLetters(candidates.at(i).text);
        if (n == 0) {
            best = i;
            break;
        }
        if (best < 0 || n < bestCount) {
            best = i;
            bestCount = n;
        }
    }
    // The same text reached through entries of its own ("שעתי · חברה" piece by
    // piece) is no phrase put together from words.
    Found chosen = candidates.at(best);
    chosen.byWords = std::all_of(candidates.cbegin(), candidates.cend(), [&chosen](const Found &c) {
        return c.text != chosen.text || c.byWords;
    });
    return chosen;
}

QList<Found> Lookup::viaPatterns(const QString &s, int depth) const
{
    QList<const Pattern *> patterns;
    QStringList seen;
    for (const QString &word : s.split(u' ')) {
        if (seen.contains(word))
            continue;
        seen.append(word);
        if (const auto e = st.byWord.constFind(word); e != st.byWord.cend())
            for (const Pattern &p : *e)
                patterns.append(&p);
    }
    std::stable_sort(patterns.begin(), patterns.end(), [](const Pattern *a, const Pattern *b) {
        if (a->lit != b->lit)
            return a->lit > b->lit;
        return a->seq < b->seq;
    });

    QList<Found> out;
    for (const Pattern *p : patterns) {
        for (const QRegularExpression *re : {&p->re, p->reG ? &*p->reG : nullptr}) {
            if (!re)
                continue;
            const auto m = re->match(s);
            if (!m.hasMatch())
                continue;
            Found r;
            qsizetype from = 0;
            auto it = rxPH().globalMatch(p->out);
            while (it.hasNext()) {
                const auto ph = it.next();
                r.text += QStringView(p->out).mid(from, ph.capturedStart(0) - from);
                from = ph.capturedEnd(0);
                const qsizetype k = p->order.indexOf(placeholderNumber(ph.capturedView(1)));
                if (k < 0)
                    continue;
                const QString part = m.captured(int(k) + 1);
                const auto translated = inner(part, depth + 1);
                r.text += translated ? translated->text : part;
                r.byWords = r.byWords || (translated && translated->byWords);
            }
            r.text += QStringView(p->out).mid(from);
            out.append(r);
        }
    }
    return out;
}

std::optional<Found> Lookup::viaEnds(const QString &s, int depth) const
{
    const auto m = rxENDS().match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QString g1 = m.captured(1), g2 = m.captured(2), g3 = m.captured(3);
    if (g1.isEmpty() && g3.isEmpty())
        return std::nullopt;

    struct Split
    {
        QString start, text, end;
    };
    const Split splits[] = {
        {g1, trimmedWs(g2 + g3), QString()},
        {QString(), trimmedWs(g1 + g2), g3},
        {g1, g2, g3},
    };
    for (const Split &split : splits) {
        if (split.text == s || !hasHeb(split.text))
            continue;
        if (const auto r = inner(split.text, depth + 1))
            return Found{flip(split.start) + r->text + flip(split.end), r->byWords};
    }
    return std::nullopt;
}

std::optional<Found> Lookup::viaWords(const QString &s) const
{
    QStringList pieces = s.split(u' ');
    if (pieces.size() > 4)
        return std::nullopt;
    bool replaced = false;
    for (QString &piece : pieces) {
        if (!hasHeb(piece))
            continue;
        const auto e = st.exact.constFind(piece);
        if (e == st.exact.cend())
            return std::nullopt;
        piece = *e;
        replaced = true;
    }
    if (!replaced)
        return std::nullopt;
    return Found{pieces.join(u' '), true};
}

std::optional<Found> Lookup::viaPieces(const QString &s, int depth) const
{
    QStringList separators;
    QStringList pieces;
    qsizetype from = 0;
    auto it = rxPIECES().globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        pieces.append(s.mid(from, m.capturedStart(0) - from));
        separators.append(m.captured(0));
        from = m.capturedEnd(0);
    }
    if (separators.isEmpty())
        return std::nullopt;
    pieces.append(s.mid(from));

    bool replaced = false;
    bool byWords = false;
    for (QString &piece : pieces) {
        if (!hasHeb(piece))
            continue;
        if (const auto r = inner(trimmedWs(piece), depth + 1)) {
            piece = r->text;
            byWords = byWords || r->byWords;
            replaced = true;
        }
    }
    if (!replaced)
        return std::nullopt;
    QString out = pieces.first();
    for (qsizetype i = 0; i < separators.size(); ++i)
        out += separators.at(i) + pieces.at(i + 1);
    return Found{out, byWords};
}

QString Lookup::flip(const QString &x) const
{
    if (st.lang == u"he" || st.lang == u"ar")
        return x;
    QString out = x;
    for (QChar &c : out) {
        if (c == QChar(0x2192))
            c = QChar(0x2190);
        else if (c == QChar(0x2190))
            c = QChar(0x2192);
    }
    return out;
}

} // namespace

// ---- Languages -------------------------------------------------------------

std::optional<QString> nameOf(QStringView code)
{
    for (const LangName &n : NAMES)
        if (n.code == code)
            return n.name.toString();
    return std::nullopt;
}

bool isLang(QStringView code)
{
    return std::find(LANGS.begin(), LANGS.end(), code) != LANGS.end();
}

QString code(QStringView tag)
{
    for (QStringView piece : tag.tokenize(u'-', Qt::SkipEmptyParts)) {
        for (QStringView part : piece.tokenize(u'_', Qt::SkipEmptyParts)) {
            const QString c = part.toString().toLower();
            return c == u"iw" ? QStringLiteral("he") : c;
        }
    }
    return QString();
}

QStringList deviceLanguages()
{
    // The messages locale as the C library picks it: LC_ALL, else LC_MESSAGES, else
    // LANG. A machine that names none (or only the C locale) has asked for no
    // language, and the program then speaks its own, Hebrew, rather than the
    // English that the C locale stands for.
    QString messages;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(name).trimmed();
        if (!messages.isEmpty())
            break;
    }
    if (messages.isEmpty() || messages == u"C" || messages == u"POSIX" || messages.startsWith(u"C."))
        return {QStringLiteral("he")};
    return QLocale::system().uiLanguages();
}

QString localeName(const QString &lang)
{
    if (lang == u"he")
        return QStringLiteral("he_IL");
    if (lang == u"ar")
        return QStringLiteral("ar_IL@numbers=latn");
    return lang + QStringLiteral("_IL");
}

QLocale locale(const QString &lang)
{
    return QLocale(localeName(lang));
}

QString lang()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.lang;
}

QString autoLang()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.autoLang;
}

namespace {

// The start-up choice of decide(), which also fixes autoLang().
QString decided(const std::optional<QString> &stored, const QStringList &device)
{
    QString chosenAuto = QStringLiteral("en");
    for (const QString &tag : device) {
        const QString c = code(tag);
        if (isLang(c)) {
            chosenAuto = c;
            break;
        }
    }
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.autoLang = chosenAuto;
    return stored && isLang(*stored) ? *stored : chosenAuto;
}

// use(), with `read` installing the language's table when it is not installed.
void useWith(const QString &lang, const std::function<void()> &read)
{
    State &s = state();
    bool installed = false;
    {
        QMutexLocker locker(&s.lock);
        if (lang == u"he") {
            s.lang = lang;
            s.cache.clear();
            s.wordByWord.clear();
            return;
        }
        installed = s.loaded == lang;
    }
    // Read and compiled outside the lock: lookups meanwhile see the old tables.
    if (!installed)
        read();
    QMutexLocker locker(&s.lock);
    s.lang = s.loaded == lang && !s.exact.isEmpty() ? lang : QStringLiteral("he");
    s.cache.clear();
    s.wordByWord.clear();
}

// Compiles a table's entries, given in code-point order of their keys, and
// installs them for a language.
void install(const QList<std::pair<QString, QString>> &members, const QString &lang)
{
    QHash<QString, QString> exact;
    exact.reserve(2 * members.size());
    QList<std::tuple<QString, QString, qint64>> pending;
    for (qsizetype seq = 0; seq < members.size(); ++seq) {
        const auto &[name, value] = members.at(seq);
        // A text in a context is looked up whole (t()), placeholders and all.
        if (hasPlaceholder(name) && !name.contains(QChar(0x0004)))
            pending.append({name, value, seq});
        else
            exact.insert(name, value);
    }

    State &s = state();
    QMutexLocker locker(&s.lock);
    s.exact = std::move(exact);
    s.edge.clear();
    s.byWord.clear();
    s.pending = std::move(pending);
    s.loaded = lang;
    s.cache.clear();
    s.wordByWord.clear();
}

// The shipped table's entries, their texts left where they lie in the program.
void installShipped(const QString &lang)
{
    const auto table = I18nTable::shipped(lang);
    if (!table)
        return;
    QList<std::pair<QString, QString>> members;
    members.reserve(table->count);
    for (qsizetype i = 0; i < table->count; ++i) {
        const QStringView key = table->key(i), value = table->value(i);
        members.append({QString::fromRawData(key.data(), key.size()), QString::fromRawData(value.data(), value.size())});
    }
    install(members, lang);
}

} // namespace

void decide(const std::optional<QString> &stored, const QStringList &device,
            const Dictionary &dictionary)
{
    use(decided(stored, device), dictionary);
}

void decide(const std::optional<QString> &stored, const QStringList &device)
{
    use(decided(stored, device));
}

void use(const QString &lang, const Dictionary &dictionary)
{
    useWith(lang, [&] {
        if (!dictionary)
            return;
        if (const auto json = dictionary(lang))
            load(*json, lang);
    });
}

void use(const QString &lang)
{
    useWith(lang, [&] { installShipped(lang); });
}

void load(const QString &json, const QString &lang)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject object = doc.object();

    QList<std::pair<QString, QString>> members;
    members.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return;
        members.append({it.key(), it.value().toString()});
    }
    std::sort(members.begin(), members.end(),
              [](const auto &a, const auto &b) { return codePointLess(a.first, b.first); });
    install(members, lang);
}

std::optional<QString> bundled(const QString &name)
{
    static std::once_flag registered;
    std::call_once(registered, registerTranslationResources);

    // Only plain names: the name picks a resource, never a path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch())
        return std::nullopt;
    QFile file(QStringLiteral(":/i18n/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Unreadable UTF-8 counts as a missing resource, not as text with holes.
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

// ---- Translation -----------------------------------------------------------

// Between a text's context and the text (inContext()).
constexpr char16_t CONTEXT_MARK = 0x0004;

QString t(const QString &text)
{
    State &s = state();
    if (const qsizetype mark = text.indexOf(QChar(CONTEXT_MARK)); mark >= 0) {
        const QString plain = text.mid(mark + 1);
        {
            QMutexLocker locker(&s.lock);
            if (s.lang == u"he")
                return plain;
            if (const auto e = s.exact.constFind(text); e != s.exact.cend())
                return *e;
        }
        return t(plain);
    }
    QMutexLocker locker(&s.lock);
    if (s.lang == u"he" || !hasHeb(text))
        return text;
    if (const auto e = s.cache.constFind(text); e != s.cache.cend())
        return *e;

    const Lookup lookup(s);
    Found r = lookup.one(text);
    if (text.contains(u'\n')) {
        QStringList lines = text.split(u'\n');
        bool byWords = false;
        for (QString &line : lines) {
            if (!hasHeb(line))
                continue;
            const Found found = lookup.one(line);
            line = found.text;
            byWords = byWords || found.byWords;
        }
        const QString joined = lines.join(u'\n');
        if (!(hebLetters(r.text) < hebLetters(joined)))
            r = Found{joined, byWords};
    }
    if (s.cache.size() > CACHE_LIMIT)
        s.cache.clear();
    s.cache.insert(text, r.text);
    // Kept while the language stays, past the cache's bound: a screen shown later
    // may take the text from the cache.
    if (r.byWords && s.wordByWord.size() < CACHE_LIMIT)
        s.wordByWord.insert(r.text, text);
    return r.text;
}

QString inContext(QStringView context, const QString &text)
{
    return context + QChar(CONTEXT_MARK) + text;
}

QString fill(const QString &text, const QStringList &args)
{
    QString out;
    qsizetype from = 0;
    auto it = rxPH().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        bool ok = false;
        const qint64 n = m.capturedView(1).toLongLong(&ok);
        if (!ok || n >= args.size())
            continue;
        out += QStringView(text).mid(from, m.capturedStart(0) - from);
        out += args.at(qsizetype(n));
        from = m.capturedEnd(0);
    }
    out += QStringView(text).mid(from);
    return out;
}

QString t(const QString &text, const QStringList &args)
{
    return fill(t(text), args);
}

// The rule is the desktop widget's too, which links nothing of this library.
static_assert(PLURAL_MARK == Plural::MARK);

int pluralForms(QStringView lang)
{
    return Plural::forms(lang);
}

int pluralForm(QStringView lang, qint64 n)
{
    return Plural::form(lang, n);
}

QString plural(qint64 n, const QString &one, const QString &many, const QStringList &args)
{
    const QString language = lang();
    // The count in the grouping every other number on the screens has ("1,244").
    QStringList all{Plural::count(n)};
    all += args;
    if (language == u"he")
        return fill(pluralForm(language, n) == 0 ? one : many, all);
    return fill(Plural::pick(language, n, t(inContext(u"count", many))), all);
}

Tables installed()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    compilePending(s);
    return Tables{s.loaded, s.exact, s.edge, s.byWord};
}

QHash<QString, QString> wordByWord()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.wordByWord;
}

qsizetype cacheSize()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.cache.size();
}

} // namespace I18n
