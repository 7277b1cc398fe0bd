#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// The interface language of the process and the translation of the texts the
// program shows. Every user-visible text is written in Hebrew in the code; for
// English, Arabic and Russian it is translated when it is shown, from a table per
// language shipped with the program (JSON resources :/i18n/<code>.json).
//
// All state is process-wide and guarded by one non-recursive mutex. Any thread
// may read the language or translate; the language is chosen on the main thread.
namespace I18n {

// The languages, in the order the language menu lists them.
inline constexpr std::array<QStringView, 4> LANGS{u"he", u"en", u"ar", u"ru"};

// Each language's own name; language names are never translated.
struct LangName
{
    QStringView code;
    QStringView name;
};
inline constexpr std::array<LangName, 4> NAMES{{
    {u"he", u"עברית"},
    {u"en", u"English"},
    {u"ar", u"العربية"},
    {u"ru", u"Русский"},
}};

// The name NAMES gives a code; nothing for a code outside it.
std::optional<QString> nameOf(QStringView code);
bool isLang(QStringView code); // one of LANGS

// Gives the JSON text of a language's table, or nothing. The program passes
// bundled(); tests pass their own.
using Dictionary = std::function<std::optional<QString>(const QString &lang)>;

// The start-up choice: the stored choice when it is one of LANGS, otherwise the
// first device language that is (or "en" when none is). Also fixes autoLang().
// Without a dictionary, the tables compiled into the program are used.
void decide(const std::optional<QString> &stored, const QStringList &device,
            const Dictionary &dictionary);
void decide(const std::optional<QString> &stored, const QStringList &device);

// Makes a language current, reading its table when it is not the one installed.
// A language whose table is missing, unreadable or has no plain entry leaves the
// process in Hebrew: read lang() afterwards for the language actually in force.
void use(const QString &lang, const Dictionary &dictionary);
// The same with the table compiled into the program (I18nTable): the program's
// own switch, which reads no JSON. Its entries are those of bundled(lang).
void use(const QString &lang);

// Compiles a table (one JSON object of strings) and installs it for a language.
// Text that is not such an object changes nothing.
void load(const QString &json, const QString &lang);

// The resource "<name>.json" shipped with the program, read as UTF-8; nothing
// when it is missing or unreadable.
std::optional<QString> bundled(const QString &name);

// The language code of a device language tag: "he-IL" and "iw" give "he",
// "EN_us" gives "en", "zh-Hans" gives "zh".
QString code(QStringView tag);

// The formatting locale of a language: "he_IL", "ar_IL@numbers=latn", else the
// code followed by "_IL". QLocale drops the "@numbers=latn" modifier, so code that
// formats numbers for Arabic must itself keep to Latin digits.
QString localeName(const QString &lang);
QLocale locale(const QString &lang);

// The device's preferred languages, in the system's order; Hebrew alone when the
// environment names no messages locale (LC_ALL, LC_MESSAGES and LANG unset, empty
// or the C locale).
QStringList deviceLanguages();

QString lang();     // the language in force
QString autoLang(); // the language the device asked for at start-up

// The text in the language in force, or the text itself when the language is
// Hebrew, the text holds no Hebrew or nothing translates it. Placeholders such as
// "{0}" stay in the result for the caller to fill.
QString t(const QString &text);

// A Hebrew text of several meanings carries the one it means: a context, U+0004
// and the text (as gettext keys a context). t() shows it as the table's entry for
// the whole when there is one, else as the text's own translation, and in Hebrew
// as the text: "חובה" is "required" in a form and "debit" in the books.
//     new MDeskKV(I18n::inContext(u"debit", QStringLiteral("חובה")), amount);
QString inContext(QStringView context, const QString &text);

// A count and its noun in the form the language gives that number. The code holds
// the Hebrew singular and plural ("{0} קובץ", "{0} קבצים"); a table gives the other
// languages' forms as the entry of the plural in the context "count", its forms
// joined by PLURAL_MARK in the order of pluralForm() ("{0} file¦{0} files"). A
// language without such an entry shows the plural's own translation. "{0}" is the
// count, its digits grouped by "," in threes ("1,244"); "{1}" onwards are args.
//     I18n::plural(n, QStringLiteral("{0} קובץ"), QStringLiteral("{0} קבצים"));
QString plural(qint64 n, const QString &one, const QString &many, const QStringList &args = {});
inline constexpr QChar PLURAL_MARK{0x00A6};

// Which of a language's forms a count takes, by the language's plural rules:
// he and en 0 one, 1 other; ru 0 one, 1 few, 2 many; ar 0 zero, 1 one, 2 two,
// 3 few, 4 many, 5 other. pluralForms() is how many forms the language has.
int pluralForm(QStringView lang, qint64 n);
int pluralForms(QStringView lang);

// Translates a template, then fills it: each "{n}" becomes args[n]; a number with
// no argument stays as written. Filled-in values are not searched again.
QString t(const QString &text, const QStringList &args);
QString fill(const QString &text, const QStringList &args);

// One table entry with placeholders, compiled.
struct Pattern
{
    QRegularExpression re;                 // anchored, one lazy group per placeholder
    std::optional<QRegularExpression> reG; // greedy groups; only with two or more placeholders
    QList<qint64> order;                   // placeholder number of each group, left to right
    QString out;                           // the translation
    qint64 lit = 0;                        // UTF-16 length of the key without its placeholders
    qint64 seq = 0;                        // position of the key in code-point order
};

// A copy of what is installed, for diagnostics and tests.
struct Tables
{
    std::optional<QString> loaded;
    QHash<QString, QString> exact;
    QHash<QString, QString> edge;
    QHash<QString, QList<Pattern>> byWord;
};
Tables installed();
qsizetype cacheSize();

// The translations made since the language was last switched that some table entry
// did not give whole, put together from the entries of single words instead (a
// phrase so made often reads wrong: "Client New"), each with the text it came from.
// Screen tests fail on any that a screen shows.
QHash<QString, QString> wordByWord();

} // namespace I18n
