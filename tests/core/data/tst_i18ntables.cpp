// The translation tables shipped with the program, read as the program reads
// them: each one a JSON object of strings keyed by Hebrew source texts, whose
// translations place only placeholders their key has, and which makes its
// language current and translates real texts of the program out of Hebrew.
// The checks are about form, not coverage: a table may lack texts.

#include "Core/data/I18n.h"
#include "Core/data/I18nTable.h"
#include "tests/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool hasHebrewLetter(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA)
            return true;
    return false;
}

// The arrows of a text, in order.
QString arrowsOf(QStringView s)
{
    QString out;
    for (const QChar c : s)
        if (c == u'←' || c == u'→')
            out.append(c);
    return out;
}

// Arrows point along the reading direction: a left-to-right language shows the
// Hebrew text's arrows mirrored, a right-to-left one as they are.
QString arrowsIn(const QString &lang, QString arrows)
{
    if (lang == u"ar")
        return arrows;
    for (QChar &c : arrows)
        c = c == u'←' ? u'→' : u'←';
    return arrows;
}

// The direction a paragraph of the text takes, by its first strong letter;
// LeftToRight for one with none.
Qt::LayoutDirection paragraphDirection(QStringView s)
{
    for (const QChar c : s) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL)
            return Qt::LeftToRight;
        if (d == QChar::DirR || d == QChar::DirAL)
            return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

bool hasArabicLetter(QStringView s)
{
    for (const QChar c : s)
        if (c.direction() == QChar::DirAL && c.isLetter())
            return true;
    return false;
}

// Forgets whichever table is installed, so the next switch reads its file.
void unloadTables() { I18n::load(u"{}"_s, u"none"_s); }

const QStringList LANGUAGES{u"en"_s, u"ar"_s, u"ru"_s};

} // namespace

class tst_I18nTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void cleanupTestCase();

    void shape_data();
    void shape();
    void lookups_data();
    void lookups();
    void countsAndLabelsInEnglish_data();
    void countsAndLabelsInEnglish();
    void compiledInMatchesJson_data();
    void compiledInMatchesJson();
};

void tst_I18nTables::cleanup()
{
    I18n::use(u"he"_s, {});
}

void tst_I18nTables::cleanupTestCase()
{
    I18n::use(u"he"_s, {});
    QCOMPARE(I18n::lang(), u"he"_s);
}

void tst_I18nTables::shape_data()
{
    QTest::addColumn<QString>("lang");
    for (const QString &lang : LANGUAGES)
        QTest::newRow(qPrintable(lang)) << lang;
}

void tst_I18nTables::shape()
{
    QFETCH(QString, lang);

    const auto json = I18n::bundled(lang);
    QVERIFY(json);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json->toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(doc.isObject());
    const QJsonObject table = doc.object();
    QVERIFY(!table.isEmpty());

    const QRegularExpression placeholder(uR"(\{\d+\})"_s);
    QStringList turned;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QString where = lang + u": "_s + it.key();
        QVERIFY2(it.value().isString(), qPrintable(where));
        // A name is a Hebrew source text; anything else can never be looked up.
        QVERIFY2(hasHebrewLetter(it.key()), qPrintable(where));
        QVERIFY2(arrowsOf(it.value().toString()) == arrowsIn(lang, arrowsOf(it.key())),
                 qPrintable(where + u" -> "_s + it.value().toString()));
        // An Arabic sentence reads right to left even where it opens with a Latin
        // name ("Zapier وMake"): its translation starts with a right-to-left mark.
        if (lang == u"ar")
            for (const QString &form : it.value().toString().split(I18n::PLURAL_MARK))
                if (hasArabicLetter(form) && paragraphDirection(form) != Qt::RightToLeft)
                    turned.append(form);
        // A counted entry gives every form of its language (I18n::plural()).
        if (it.value().toString().contains(I18n::PLURAL_MARK)) {
            QVERIFY2(it.key().startsWith(u"count"_s + QChar(0x0004)), qPrintable(where));
            QVERIFY2(it.value().toString().count(I18n::PLURAL_MARK) + 1 == I18n::pluralForms(lang), qPrintable(where));
        }
        // A translation may drop or reorder placeholders, never invent one.
        auto m = placeholder.globalMatch(it.value().toString());
        while (m.hasNext()) {
            const QString number = m.next().captured(0);
            QVERIFY2(it.key().contains(number), qPrintable(where + u" -> "_s + number));
        }
    }
    QVERIFY2(turned.isEmpty(), qPrintable(turned.join(u'\n')));

    unloadTables();
    I18n::use(lang, I18n::bundled);
    QCOMPARE(I18n::lang(), lang);
}

void tst_I18nTables::lookups_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("kept"); // a non-Hebrew part the result must keep

    for (const QString &lang : LANGUAGES) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s %s", qPrintable(lang), name);
        };
        row("button") << lang << u"נסו שוב"_s << QStringList() << QString();
        row("document type") << lang << u"חשבונית מס"_s << QStringList() << QString();
        row("count filled in") << lang << u"נותקו {0} התחברויות"_s << QStringList{u"3"_s} << u"3"_s;
        row("address filled in") << lang << u"שלחנו קוד ל-{0}"_s << QStringList{u"dana@example.com"_s}
                                 << u"dana@example.com"_s;
        // A document's type followed by its number, as a document is named.
        row("number after the text") << lang << u"חשבונית מס 1024"_s << QStringList() << u" 1024"_s;
    }
}

void tst_I18nTables::lookups()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QFETCH(QString, kept);

    I18n::use(lang, I18n::bundled);
    QCOMPARE(I18n::lang(), lang);

    const QString shown = args.isEmpty() ? I18n::t(text) : I18n::t(text, args);
    QVERIFY2(!hasHebrewLetter(shown), qPrintable(shown));
    QVERIFY2(!shown.contains(u"{0}"_s), qPrintable(shown));
    if (!kept.isEmpty())
        QVERIFY2(shown.contains(kept), qPrintable(shown));
}

// Counts in a sentence and labels of a line, as the English tables read them: a
// count of things in the middle of a sentence (as the server writes a removed
// name's uses) is in lower case, a label at the start of a line is not.
void tst_I18nTables::countsAndLabelsInEnglish_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("english");
    QTest::newRow("a removed name's uses") << u"2 לקוחות קבועים ממשיכים להפיק בו"_s
                                           << u"2 regular clients still issue under this name"_s;
    QTest::newRow("a removed name's two uses") << u"3 מסמכים ו-2 לקוחות ממשיכים להפיק בו"_s
                                               << u"3 documents and 2 clients still issue under this name"_s;
    QTest::newRow("the label alone") << u"לקוחות קבועים"_s << u"Regular clients"_s;
    QTest::newRow("a row's label") << u"נכשלו"_s << u"Failed"_s;
    QTest::newRow("a count of failures") << u"3 נכשלו"_s << u"3 failed"_s;
    // A range's two date fields, side by side on every form that has them.
    QTest::newRow("a range's start") << u"מתאריך"_s << u"From"_s;
    QTest::newRow("a range's end") << u"עד תאריך"_s << u"To"_s;
}

void tst_I18nTables::countsAndLabelsInEnglish()
{
    QFETCH(QString, text);
    QFETCH(QString, english);
    I18n::use(u"en"_s, I18n::bundled);
    QCOMPARE(I18n::t(text), english);
}

void tst_I18nTables::compiledInMatchesJson_data()
{
    shape_data();
}

// The program switches languages with the tables compiled in at build time; they
// must install exactly what their JSON files do (every entry, its order, each
// text unit for unit, patterns and their ranks alike).
void tst_I18nTables::compiledInMatchesJson()
{
    QFETCH(QString, lang);

    unloadTables();
    I18n::use(lang, I18n::bundled);
    QCOMPARE(I18n::lang(), lang);
    const I18n::Tables fromJson = I18n::installed();

    unloadTables();
    I18n::use(lang);
    QCOMPARE(I18n::lang(), lang);
    const I18n::Tables compiled = I18n::installed();

    QCOMPARE(compiled.loaded, fromJson.loaded);
    QCOMPARE(compiled.exact, fromJson.exact);
    QCOMPARE(compiled.edge, fromJson.edge);
    QCOMPARE(compiled.byWord.size(), fromJson.byWord.size());
    for (auto it = fromJson.byWord.cbegin(); it != fromJson.byWord.cend(); ++it) {
        const QList<I18n::Pattern> mine = compiled.byWord.value(it.key());
        QCOMPARE(mine.size(), it.value().size());
        for (qsizetype i = 0; i < mine.size(); ++i) {
            const I18n::Pattern &a = mine.at(i), &b = it.value().at(i);
            QCOMPARE(a.re.pattern(), b.re.pattern());
            QCOMPARE(a.reG.has_value(), b.reG.has_value());
            if (a.reG)
                QCOMPARE(a.reG->pattern(), b.reG->pattern());
            QCOMPARE(a.order, b.order);
            QCOMPARE(a.out, b.out);
            QCOMPARE(a.lit, b.lit);
            QCOMPARE(a.seq, b.seq);
        }
    }
    QVERIFY(!hasHebrewLetter(I18n::t(u"נסו שוב"_s)));

    // Hebrew is the texts' own language, and a code without a table has none.
    QVERIFY(!I18nTable::shipped(u"he"));
    QVERIFY(!I18nTable::shipped(u"xx"));
    unloadTables();
    I18n::use(u"xx"_s);
    QCOMPARE(I18n::lang(), u"he"_s);
}

PELVO_TEST_GUILESS_MAIN(tst_I18nTables)
#include "tst_i18ntables.moc"
