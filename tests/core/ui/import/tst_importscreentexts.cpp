// The texts the import screens build from the records: dates of server stamps,
// the product of a backup, the tiles' letters, the rows' sub-lines, the counts
// line, the review's next numbers and document names, the business choice and
// the tax-number warning, and the outcome's numbering and problem lines.

#include "Core/data/I18n.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "tests/TestMain.h"

#include <QTest>

// Fills import records by hand, passes them to the text functions and compares the whole resulting
// string, so wording, separators and invisible direction marks are all fixed. A slot with a table
// runs once per row of the _data slot of the same name. The interface language is state shared by
// the slots: it is set once before the first of them, and a slot that switches it puts Hebrew back
// before comparing. In rowTexts, reviewTexts and outcomeTexts one record is changed step by step,
// so later checks depend on the assignments above them.
class TestImportScreenTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { I18n::use(QStringLiteral("he")); }

    void dates_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an instant") << "2024-03-05T10:00:00Z" << "05/03/2024";
        QTest::newRow("a date alone") << "2025-12-31" << "31/12/2025";
        QTest::newRow("no date") << "yesterday" << "—";
        // The text has the right shape, but February has no 30th day, so matching the pattern
        // alone is not enough; the calendar day must exist too.
        QTest::newRow("an impossible day") << "2025-02-30T00:00:00Z" << "—";
        QTest::newRow("empty") << "" << "—";
    }
    void dates()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, shown);
        QCOMPARE(importDate(stamp), shown);
        // An absent stamp gives the same dash as an unreadable one. The check does not depend on
        // the row, so it simply repeats with each.
        QCOMPARE(importDate(std::nullopt), QStringLiteral("—"));
    }

    void products_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("label");
        QTest::newRow("ezcount") << "ezcount" << "EZcount" << "מ-EZcount";
        QTest::newRow("sumit") << "sumit" << "SUMIT" << "מ-SUMIT";
        QTest::newRow("paperless") << "paperless" << "Paperless" << "מ-Paperless";
        // This source has two different names: the product name is "morning", while the label is
        // the Hebrew name and takes no "מ-" prefix.
        QTest::newRow("greeninvoice") << "greeninvoice" << "morning" << "מחשבונית ירוקה";
        // An empty source is treated as greeninvoice in both functions, unlike an unreadable date,
        // which gets a dash.
        QTest::newRow("empty") << "" << "morning" << "מחשבונית ירוקה";
    }
    void products()
    {
        QFETCH(QString, source);
        QFETCH(QString, product);
        QFETCH(QString, label);
        QCOMPARE(backupProduct(source), product);
        QCOMPARE(ImportModel::sourceLabel(source), label);
    }

    void rowTexts()
    {
        // Leading blanks are skipped and the letter keeps its case: "  iCount" gives "i", not "I".
        QCOMPARE(leadLetter(QStringLiteral("  iCount")), QStringLiteral("i"));
        QCOMPARE(leadLetter(QStringLiteral("   ")), QStringLiteral("?"));
        QCOMPARE(importName(QStringLiteral("icount")), QStringLiteral("iCount"));
        // A code without a known name is shown as it came, so a new source still has some text.
        // autoStateText does the same below.
        QCOMPARE(importName(QStringLiteral("unknown")), QStringLiteral("unknown"));
        QCOMPARE(autoStateText(QStringLiteral("undoing")), QStringLiteral("מבטלים…"));
        QCOMPARE(autoStateText(QStringLiteral("weird")), QStringLiteral("weird"));

        ImportBatch b;
        b.createdAt = QStringLiteral("not a date");
        // With no result there are no counts, so the line ends after the date part, without a
        // separator.
        QCOMPARE(historySub(b), QStringLiteral("—"));
        b.createdAt = QStringLiteral("2024-01-02T08:00:00Z");
        ImportResult r;
        // Documents are inserted before clients, yet the line below lists clients first, so its
        // order does not follow insertion. The first number of each outcome is the one shown.
        r.byKind.insert(QStringLiteral("document"), KindOutcome{3, 0, 0, 0, 0, 0});
        r.byKind.insert(QStringLiteral("client"), KindOutcome{12, 0, 0, 0, 0, 0});
        b.result = r;
        QCOMPARE(historySub(b), QStringLiteral("02/01/2024 · 12 לקוחות · 3 מסמכים"));
        // One record of a kind takes the noun's singular, in English too.
        r.byKind.insert(QStringLiteral("document"), KindOutcome{1, 0, 0, 0, 0, 0});
        b.result = r;
        QCOMPARE(historySub(b), QStringLiteral("02/01/2024 · 12 לקוחות · 1 מסמך"));
        I18n::use(QStringLiteral("en"));
        // The English text is kept in a variable so that Hebrew is back before QCOMPARE, which
        // leaves the slot on failure and would otherwise leave English on for the slots that
        // follow.
        const QString english = historySub(b);
        I18n::use(QStringLiteral("he"));
        QCOMPARE(english, QStringLiteral("02/01/2024 · 12 clients · 1 document"));

        KeptBackup k;
        k.source = QStringLiteral("greeninvoice");
        k.expiresAt = QStringLiteral("2024-02-01T00:00:00Z");
        // No businesses are set yet, so their part drops out together with its separator.
        QCOMPARE(backupSub(k), QStringLiteral("morning · נשמר עד 01/02/2024"));
        k.businesses = {QStringLiteral("א"), QStringLiteral("ב")};
        k.source = QStringLiteral("sumit");
        QCOMPARE(backupSub(k), QStringLiteral("SUMIT · א, ב · נשמר עד 01/02/2024"));
    }

    void countsLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<ImportCounts>("counts");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << "he" << ImportCounts{} << "עוד לא נקרא דבר";
        // A count of zero is left out, and a line with nothing left reads the same as one with no
        // counts at all.
        QTest::newRow("zeros only") << "he" << ImportCounts{{QStringLiteral("client"), 0}} << "עוד לא נקרא דבר";
        // Covers two rules at once: clients come first although documents are listed first here,
        // and 1234 gets a thousands comma.
        QTest::newRow("clients before documents, grouped")
            << "he" << ImportCounts{{QStringLiteral("document"), 3}, {QStringLiteral("client"), 1234}}
            << "1,234 לקוחות   ·   3 מסמכים";
        QTest::newRow("warnings counted") << "he" << ImportCounts{{QStringLiteral("warning"), 2}} << "2 הערות";
        QTest::newRow("one of a kind") << "he" << ImportCounts{{QStringLiteral("document"), 1}, {QStringLiteral("expense"), 1}}
                                       << "1 מסמך   ·   1 הוצאה";
        QTest::newRow("English, one and many")
            << "en" << ImportCounts{{QStringLiteral("document"), 1}, {QStringLiteral("client"), 1234}, {QStringLiteral("warning"), 1}}
            << "1,234 clients   ·   1 document   ·   1 note";
        // Russian picks the noun by the number's ending: 21 takes the singular form, as 1 does,
        // and 3 takes the form for few.
        QTest::newRow("Russian forms") << "ru" << ImportCounts{{QStringLiteral("item"), 21}, {QStringLiteral("supplier"), 3}}
                                       << "21 позиция   ·   3 поставщика";
    }
    void countsLine()
    {
        QFETCH(QString, lang);
        QFETCH(ImportCounts, counts);
        QFETCH(QString, line);
        I18n::use(lang);
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it.
        const QString shown = ::countsLine(counts);
        I18n::use(QStringLiteral("he"));
        QCOMPARE(shown, line);
    }

    void reviewNext_data()
    {
        QTest::addColumn<std::optional<qint64>>("importedMax");
        QTest::addColumn<std::optional<qint64>>("current");
        QTest::addColumn<qint64>("next");
        QTest::newRow("after the imported") << std::optional<qint64>(120) << std::optional<qint64>(1) << qint64(121);
        // The current number is itself the next one to use, so it gets no increment: 5 + 1 = 6
        // loses to 40, and the answer is 40, not 41.
        QTest::newRow("the current is further") << std::optional<qint64>(5) << std::optional<qint64>(40) << qint64(40);
        QTest::newRow("neither") << std::optional<qint64>() << std::optional<qint64>() << qint64(1);
        // Numbering starts at 1, so a current number of 0 is raised to it.
        QTest::newRow("a current of 0") << std::optional<qint64>() << std::optional<qint64>(0) << qint64(1);
    }
    void reviewNext()
    {
        QFETCH(std::optional<qint64>, importedMax);
        QFETCH(std::optional<qint64>, current);
        QFETCH(qint64, next);
        ReviewNumbering n;
        n.importedMax = importedMax;
        n.current = current;
        QCOMPARE(::reviewNext(n), next);
    }

    void reviewTexts()
    {
        ReviewDocs d;
        // A kind sent without its name is named as the program names it; only an
        // unknown code shows as sent.
        for (const auto &[type, shown] : {std::pair{"price_list", u"לא ייובא: מחירון"}, std::pair{"order", u"לא ייובא: הזמנת עבודה"},
                                          std::pair{"x_other", u"לא ייובא: x_other"}}) {
            // The name stays empty through the loop, so the type alone decides the text.
            d.type = QString::fromLatin1(type);
            QCOMPARE(reviewDocName(d), QString::fromUtf16(shown));
        }
        d.type.clear();
        QCOMPARE(reviewDocName(d), QStringLiteral("לא ייובא: סוג לא מוכר"));
        // A name that was sent is shown alone, without the "not imported" prefix of the checks
        // above.
        d.name = QStringLiteral("קבלה");
        QCOMPARE(reviewDocName(d), QStringLiteral("קבלה"));
        d.from = QStringLiteral("2024-01-01");
        // The end date is unset and becomes a dash. The right-to-left mark sets the line's
        // direction, and the isolate pair U+2066 and U+2069 keeps the range reading left to right
        // inside it.
        QCOMPARE(reviewDocDates(d), QStringLiteral("\u200F\u206601/01/2024 – —\u2069"));
        d.minNumber = 7;
        d.maxNumber = 7;
        // Equal lowest and highest numbers are shown as the single number 7, not as a range from 7
        // to 7.
        QCOMPARE(reviewDocDates(d), QStringLiteral("\u200F\u206601/01/2024 – —\u2069 · מספרים \u20667\u2069"));

        ImportReview r;
        QVERIFY(!businessChoiceOffered(r));
        QVERIFY(taxIdWarning(r).isEmpty());
        r.current.pending = true;
        r.current.taxId = QStringLiteral("510000011");
        r.imported = ImportBusiness{QString(), QString(), QString(), false};
        // A pending business and an imported record are not enough: the imported one must also
        // have something filled in. The tax number set next is sufficient by itself.
        QVERIFY(!businessChoiceOffered(r)); // both blank
        r.imported->taxId = QStringLiteral("514433226");
        QVERIFY(businessChoiceOffered(r));
        QCOMPARE(taxIdWarning(r),
                 QStringLiteral("שימו לב: מספר העסק בקובץ (514433226) שונה ממספר העסק כאן (510000011). ודאו שזה העסק הנכון."));
        // The warning is about a difference, so equal numbers silence it even though both are
        // present.
        r.imported->taxId = r.current.taxId;
        QVERIFY(taxIdWarning(r).isEmpty());
    }

    void outcomeTexts()
    {
        ImportState s;
        QVERIFY(numberingLine(s).isEmpty());
        ImportResult r;
        // The receipt counter is shown with the name in the review's documents, while "odd"
        // matches none of them and shows its code. The numbers appear as given, with nothing
        // added.
        r.numbering = {{QStringLiteral("receipt"), 903}, {QStringLiteral("odd"), 5}};
        s.batch.result = r;
        ReviewDocs d;
        d.type = QStringLiteral("receipt");
        d.name = QStringLiteral("קבלה");
        s.review.documents = {d};
        QCOMPARE(numberingLine(s), QStringLiteral("המספור ממשיך: קבלה — 903 · odd — 5"));
        // The first problem has a blank message, so its code "skipped" stands in. The second has a
        // message, which is followed by its reference in brackets.
        s.review.problems = {ImportProblem{QStringLiteral("document"), QString(), QStringLiteral("skipped"), QStringLiteral(" ")},
                             ImportProblem{QStringLiteral("client"), QStringLiteral("C-1"), QString(), QStringLiteral("בלי שם")}};
        QCOMPARE(problemLines(s.review), (QStringList{QStringLiteral("skipped"), QStringLiteral("בלי שם (C-1)")}));
        QCOMPARE(ImportModel::reportsToast(false, true),
                 QStringLiteral("המסמכים וההוצאות שיובאו יצאו מדוחות המע״מ, חוץ ממה שבתקופה שדווחה ונעולה"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestImportScreenTexts)
#include "tst_importscreentexts.moc"
