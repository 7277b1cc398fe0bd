// Counts on screens take the form their number asks for in every language, through
// the shipped tables: English "1 cheque" beside "2 cheques", Russian's three forms
// (21 and 101 like 1), Arabic's six (its own words for one and two). A text whose
// table gives it one form, or whose code fills a single form, shows "1 cheques".

#include "Core/data/I18n.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/rentals/ChecksLogic.h"
#include "tests/TestMain.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Runs three count texts through seven counts in four languages and compares each whole list of
// results with a table. Each data row names a text and a language; the test switches I18n to that
// language, gets a function for the text from textOf, and calls it once per count. The language is
// shared state that stays switched until changed, so it is set before the first text is made and
// put back to Hebrew after each row. The counts here and the expected lists go together by
// position, so a count added, removed or moved here must be changed the same way in every row.
const QList<qint64> COUNTS{0, 1, 2, 5, 11, 21, 101};

using Shown = std::function<QString(qint64)>;

// The texts under test, each as its screen makes it from a count.
Shown textOf(const QString &name)
{
    // The name is the row's "text" column. A name that matches neither test here falls through to
    // the late alert at the end, so a new text needs its own branch above that return.
    if (name == u"cheques")
        return [](qint64 n) { return checksCountText(int(n)); };
    // The toast takes two numbers and gets the same count for both; with equal numbers the
    // expected texts show a single figure, or none where the language has a word for it.
    if (name == u"saved")
        return [](qint64 n) { return DocsListActions::savedToast(int(n), int(n)); };
    // A count that is not the text's first value: the client's name comes first.
    return [](qint64 n) {
        // The alert is built anew on each call and title() is asked only then, so the words come
        // from the language in force at the call, not from when textOf ran.
        CaseAlert a;
        a.kind = u"late"_s;
        a.clientName = u"דנה"_s;
        a.days = n;
        return a.title();
    };
}

} // namespace

class TestCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every data row, also after one whose comparison failed, so a row in
    // Arabic cannot leave its language to whatever runs next.
    void cleanup() { I18n::use(u"he"_s); }

    // Qt Test runs this first to fill the table and then calls formOfEachCount once per row. The
    // column names and types must match the QFETCH lines there.
    void formOfEachCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("shown"); // for 0, 1, 2, 5, 11, 21, 101

        // Hebrew has a word for one cheque and digits for the rest, 2 included.
        QTest::newRow("cheques he") << u"cheques"_s << u"he"_s
                                    << QStringList{u"0 צ׳קים"_s, u"צ׳ק אחד"_s, u"2 צ׳קים"_s, u"5 צ׳קים"_s,
                                                   u"11 צ׳קים"_s, u"21 צ׳קים"_s, u"101 צ׳קים"_s};
        QTest::newRow("cheques en") << u"cheques"_s << u"en"_s
                                    << QStringList{u"0 cheques"_s, u"1 cheque"_s, u"2 cheques"_s, u"5 cheques"_s,
                                                   u"11 cheques"_s, u"21 cheques"_s, u"101 cheques"_s};
        // Russian goes by the last digits: 21 and 101 take the form of 1, but 11 takes that of 5.
        QTest::newRow("cheques ru") << u"cheques"_s << u"ru"_s
                                    << QStringList{u"0 чеков"_s, u"1 чек"_s, u"2 чека"_s, u"5 чеков"_s,
                                                   u"11 чеков"_s, u"21 чек"_s, u"101 чек"_s};
        // One and two are words without a digit. 5 takes the plural, 11 and 21 share another
        // ending, and 101 goes back to the form that 0 has.
        QTest::newRow("cheques ar") << u"cheques"_s << u"ar"_s
                                    << QStringList{u"0 شيك"_s, u"شيك واحد"_s, u"شيكان"_s, u"5 شيكات"_s,
                                                   u"11 شيكًا"_s, u"21 شيكًا"_s, u"101 شيك"_s};

        QTest::newRow("saved he") << u"saved"_s << u"he"_s
                                  << QStringList{u"0 מסמכים נשמרו"_s, u"מסמך אחד נשמר"_s, u"2 מסמכים נשמרו"_s,
                                                 u"5 מסמכים נשמרו"_s, u"11 מסמכים נשמרו"_s, u"21 מסמכים נשמרו"_s,
                                                 u"101 מסמכים נשמרו"_s};
        QTest::newRow("saved en") << u"saved"_s << u"en"_s
                                  << QStringList{u"0 documents saved"_s, u"1 document saved"_s, u"2 documents saved"_s,
                                                 u"5 documents saved"_s, u"11 documents saved"_s, u"21 documents saved"_s,
                                                 u"101 documents saved"_s};
        // The verb changes along with the noun: 1, 21 and 101 have their own verb form, so the
        // whole sentence has to be chosen by the count, not just the last word.
        QTest::newRow("saved ru") << u"saved"_s << u"ru"_s
                                  << QStringList{u"Сохранено 0 документов"_s, u"Сохранён 1 документ"_s,
                                                 u"Сохранено 2 документа"_s, u"Сохранено 5 документов"_s,
                                                 u"Сохранено 11 документов"_s, u"Сохранён 21 документ"_s,
                                                 u"Сохранён 101 документ"_s};
        QTest::newRow("saved ar") << u"saved"_s << u"ar"_s
                                  << QStringList{u"تم حفظ 0 مستند"_s, u"تم حفظ مستند واحد"_s, u"تم حفظ مستندين"_s,
                                                 u"تم حفظ 5 مستندات"_s, u"تم حفظ 11 مستندًا"_s, u"تم حفظ 21 مستندًا"_s,
                                                 u"تم حفظ 101 مستند"_s};

        QTest::newRow("late he") << u"late"_s << u"he"_s
                                 << QStringList{u"דנה באיחור 0 ימים"_s, u"דנה באיחור יום אחד"_s, u"דנה באיחור 2 ימים"_s,
                                                u"דנה באיחור 5 ימים"_s, u"דנה באיחור 11 ימים"_s, u"דנה באיחור 21 ימים"_s,
                                                u"דנה באיחור 101 ימים"_s};
        QTest::newRow("late en") << u"late"_s << u"en"_s
                                 << QStringList{u"דנה is 0 days late"_s, u"דנה is one day late"_s, u"דנה is 2 days late"_s,
                                                u"דנה is 5 days late"_s, u"דנה is 11 days late"_s, u"דנה is 21 days late"_s,
                                                u"דנה is 101 days late"_s};
        QTest::newRow("late ru") << u"late"_s << u"ru"_s
                                 << QStringList{u"דנה: просрочка 0 дней"_s, u"דנה: просрочка 1 день"_s,
                                                u"דנה: просрочка 2 дня"_s, u"דנה: просрочка 5 дней"_s,
                                                u"דנה: просрочка 11 дней"_s, u"דנה: просрочка 21 день"_s,
                                                u"דנה: просрочка 101 день"_s};
        // The client's name is data and stays in Hebrew letters in every language; only the words
        // around it change.
        QTest::newRow("late ar") << u"late"_s << u"ar"_s
                                 << QStringList{u"דנה متأخر 0 يوم"_s, u"דנה متأخر يومًا واحدًا"_s, u"דנה متأخر يومين"_s,
                                                u"דנה متأخر 5 أيام"_s, u"דנה متأخر 11 يومًا"_s, u"דנה متأخر 21 يومًا"_s,
                                                u"דנה متأخر 101 يوم"_s};
    }

    void formOfEachCount()
    {
        QFETCH(QString, text);
        QFETCH(QString, lang);
        QFETCH(QStringList, shown);
        I18n::use(lang);
        // Makes sure the switch took effect; otherwise a language that was not set would show up
        // below as seven wrong texts.
        QCOMPARE(I18n::lang(), lang);
        const Shown of = textOf(text);
        QStringList got;
        for (const qint64 n : COUNTS)
            got.append(of(n));
        // Comparing the whole lists gives the index of the first difference on failure, and that
        // index is the place in COUNTS: index 5 means the count 21.
        QCOMPARE(got, shown);
    }
};

PELVO_TEST_GUILESS_MAIN(TestCounts)
#include "tst_counts.moc"
