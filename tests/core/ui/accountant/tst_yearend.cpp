// The year-end summary: its rows, section titles, open items and where they lead,
// the partial-year date, the checks of the form 6111 settings and what the form
// 6111 button does; over the loopback server, the settings save that goes on to
// the download (once, however often it is asked), and the one-at-a-time downloads.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/I18n.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/accountant/YearEndTexts.h"
#include "tests/TestMain.h"

#include <QScopeGuard>
#include <QTest>

using namespace ModelTest;

namespace {

// Goes through YearEndData::of, so a case spells out just the keys it is about and leaves the rest
// to the defaults that of() gives.
YearEndData yeData(const QByteArray &json)
{
    return YearEndData::of(parsed(json));
}

// Flattens each row to one string, so a single list compare covers order, titles, bold ("*"
// appended) and signed amounts. Amounts of rows without a sign are left out here;
// summaryAddsUpAsShown compares those.
QStringList yeTitles(const QList<YeRow> &rows)
{
    QStringList out;
    for (const YeRow &r : rows)
        out.append(r.title + (r.bold ? u"*" : u"") + (r.sign ? u" " + yeAmount(r) : QString()));
    return out;
}

// Replies are scripted and the user signed in before the model is made, so its first requests find
// answers. False means the server did not start or the wait gave up, so callers wrap this in
// QVERIFY before touching f.model.
bool yeReady(Fixture &f)
{
    if (!f.start())
        return false;
    scriptOpening(f.server);
    f.signedIn();
    AppModel &m = f.make();
    // The ready phase alone is not enough: the user and the business must be there too before a
    // test goes on to the year-end requests.
    return until([&] { return m.phase() == Phase::ready && m.me() && BusinessStore::of(m).business(); });
}

} // namespace

// QTest runs the private slots as tests and pairs X with X_data by name, so a test and its table
// must be renamed together.
class TstYearEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void summary_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        // With patur set, the income title drops the "without VAT" ending that the other cases
        // show. An excess of 0 adds neither the excess row nor the taxable one.
        QTest::newRow("exempt dealer, profit, nothing excess")
            << QByteArray(R"({"patur":true,"income":"1000","expenses":"400","profit":"600","excess":"0"})")
            << QStringList{"הכנסות", "הוצאות", "רווח לפני מס*"};
        // A negative profit changes the title to a loss instead of giving the row a sign, and a
        // missing excess behaves like 0.
        QTest::newRow("a loss")
            << QByteArray(R"({"income":"1000","expenses":"2200","profit":"-1200"})")
            << QStringList{"הכנסות, בלי מע״מ", "הוצאות", "הפסד לפני מס*"};
        // A profit of exactly 0 keeps the profit title. U+200E, the left-to-right mark, keeps the
        // plus in front of the amount within right-to-left text.
        QTest::newRow("excess up")
            << QByteArray(R"({"profit":"0","excess":"3500","taxable":"51000"})")
            << QStringList{"הכנסות, בלי מע״מ", "הוצאות", "רווח לפני מס*", "הוצאות שאינן מוכרות למס \u200E+₪3,500",
                           "הכנסה חייבת*"};
        // The minus expected here is U+2212, not the ASCII hyphen.
        QTest::newRow("excess down")
            << QByteArray(R"({"profit":"10","excess":"-200","taxable":"51000"})")
            << QStringList{"הכנסות, בלי מע״מ", "הוצאות", "רווח לפני מס*", "הוצאות שאינן מוכרות למס \u200E\u2212₪200",
                           "הכנסה חייבת*"};
    }
    void summary()
    {
        QFETCH(QByteArray, json);
        QTEST(yeTitles(yeSummary(yeData(json))), "rows");
    }

    // Every figure is shown in whole shekels, and a total is the sum of the
    // figures shown above it, however the server's figures round.
    void summaryAddsUpAsShown_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("amounts");
        // Shown parts are rounded first and then summed: 300,000 - 51,311 = 248,689, although the
        // server's 248689.60 would round to 248,690. The taxable figure follows from the shown
        // ones as well: 248,689 + 2,222 = 250,911.
        QTest::newRow("a total rounding apart from its parts")
            << QByteArray(R"({"income":"300000.40","expenses":"51310.80","profit":"248689.60",)"
                          R"("excess":"2221.60","taxable":"250911.20"})")
            << QStringList{"₪300,000", "₪51,311", "₪248,689", "+₪2,222", "₪250,911"};
        // Halves round up: 1000.50 gives 1,001, 400.50 gives 401 and 0.50 gives 1, so the totals
        // are 600 and 601.
        QTest::newRow("parts rounding up, the totals with them")
            << QByteArray(R"({"income":"1000.50","expenses":"400.50","profit":"600",)"
                          R"("excess":"0.50","taxable":"600.50"})")
            << QStringList{"₪1,001", "₪401", "₪600", "+₪1", "₪601"};
        // The rounded excess decides, not the raw one: 0.40 shows as 0, so both the excess and the
        // taxable rows disappear.
        QTest::newRow("an excess that shows as nothing")
            << QByteArray(R"({"income":"1000","expenses":"400","profit":"600","excess":"0.40","taxable":"600.40"})")
            << QStringList{"₪1,000", "₪400", "₪600"};
    }
    void summaryAddsUpAsShown()
    {
        QFETCH(QByteArray, json);
        QStringList amounts;
        // The left-to-right mark is stripped to keep the expected amounts readable; summary
        // compares it in place.
        for (const YeRow &row : yeSummary(yeData(json)))
            amounts.append(yeAmount(row).remove(QChar(0x200E)));
        QTEST(amounts, "amounts");
    }

    void sectionsMissingAndDates()
    {
        QCOMPARE(yeSectionTitle({1010, QStringLiteral("הכנסות ממכירות"), Decimal()}),
                 QStringLiteral("1010 · הכנסות ממכירות"));
        // Only the text before the first separator goes, so "A · ב · ג" keeps its second
        // separator. The title above has no separator and stays whole.
        QCOMPARE(yeSectionTitle({1300, QStringLiteral("A · ב · ג"), Decimal()}), QStringLiteral("1300 · ב · ג"));
        // A section the server names by the classes it gathers reads as each of
        // them in the interface's language, joined as that language lists things.
        const YearEndData::Section gathered{3600, QStringLiteral("הוצאות · שירותים מקצועיים, הנהלת חשבונות"), Decimal()};
        QCOMPARE(yeSectionTitle(gathered), QStringLiteral("3600 · שירותים מקצועיים, הנהלת חשבונות"));
        // The language is global and a failed QCOMPARE returns at once, so the guard restores
        // Hebrew on that path too; otherwise later tests would compare Hebrew text against another
        // language.
        const auto hebrew = qScopeGuard([] { I18n::use(QStringLiteral("he"), I18n::bundled); });
        I18n::use(QStringLiteral("ru"), I18n::bundled);
        QCOMPARE(yeSectionTitle(gathered), QStringLiteral("3600 · Профессиональные услуги, Бухгалтерия"));
        // Arabic joins the list with its own comma, "،", where Russian and Hebrew use ", ".
        I18n::use(QStringLiteral("ar"), I18n::bundled);
        QCOMPARE(yeSectionTitle(gathered), QStringLiteral("3600 · خدمات مهنية، مسك الدفاتر"));
        // The guard acts only when the function ends, and the checks below already expect Hebrew.
        I18n::use(QStringLiteral("he"), I18n::bundled);
        // Zero and negative counts give no open item.
        QVERIFY(yeMissing(yeData(R"({"missing":{"noDocument":0,"waiting":-3}})")).isEmpty());
        const QList<YeMissing> two = yeMissing(yeData(R"({"missing":{"noSection":2,"unallocated":5}})"));
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].screen, QStringLiteral("classes"));
        QCOMPARE(two[0].count, 2);
        QVERIFY(two[0].state.isEmpty());
        QCOMPARE(two[1].screen, QStringLiteral("expenses"));
        QCOMPARE(two[1].state, QStringLiteral("alloc"));
        QCOMPARE(yeStartDate(QStringLiteral("2024-03-05")), QStringLiteral("05/03/2024"));
        // Text that is not a date becomes a dash rather than an empty string.
        QCOMPARE(yeStartDate(QStringLiteral("soon")), QStringLiteral("—"));
        QVERIFY(yeNotice(QStringLiteral("2024-03-05")).startsWith(QStringLiteral("השנה ב-Pelvo מתחילה ב-05/03/2024. ")));
        // value_or turns a missing label into an ordinary mismatch instead of a read from an empty
        // optional.
        QCOMPARE(yeKindLabel(2).value_or(QString()), QStringLiteral("מסחרי"));
        QVERIFY(!yeKindLabel(7));
        QVERIFY(!yeKindLabel(0));
    }

    // An empty refusal means the settings are accepted.
    void settingsChecks_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        const QString branch = QStringLiteral("מספר הענף הוא ארבע ספרות");
        const QString kind = QStringLiteral("צריך לבחור את סוג העסק");
        QTest::newRow("spaces and tabs around") << " \t1234 " << "2" << "";
        QTest::newRow("three digits") << "123" << "2" << branch;
        QTest::newRow("five digits") << "12345" << "2" << branch;
        QTest::newRow("a letter") << "12a4" << "2" << branch;
        // Unicode counts these and the full-width ones below as digits, so a check built on
        // QChar::isDigit would let them through; only ASCII 0 to 9 may pass.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣٤") << "2" << branch;
        QTest::newRow("full-width digits") << QStringLiteral("１２３４") << "2" << branch;
        QTest::newRow("both empty: the branch first") << "" << "" << branch;
        QTest::newRow("no kind") << "1234" << "" << kind;
        QTest::newRow("kind 0") << "1234" << "0" << kind;
        // Accepted here even though yeKindLabel has no label for 7: the check turns away an empty
        // or zero kind, not an unknown one.
        QTest::newRow("a kind outside the table") << "1234" << "7" << "";
    }
    void settingsChecks()
    {
        QFETCH(QString, branch);
        QFETCH(QString, kind);
        QTEST(yeSettingsRefusal(branch, kind).value_or(QString()), "refusal");
    }

    // The step is held as int, which QTest can print on a mismatch.
    void form6111Step_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("step");
        QTest::newRow("complete year") << QByteArray(R"({"startsAt":""})") << int(Ye6111::download);
        QTest::newRow("partial year") << QByteArray(R"({"startsAt":"2024-03-05"})") << int(Ye6111::partialAlert);
        // Problems are listed only when branch and kind are both known; if either is missing, as
        // in the next two cases, the step is the settings.
        QTest::newRow("problems, settings known")
            << QByteArray(R"({"problems":["a","b"],"branch":"1234","kind":2})") << int(Ye6111::problems);
        QTest::newRow("problems, no branch") << QByteArray(R"({"problems":["a"],"kind":2})") << int(Ye6111::settings);
        QTest::newRow("problems, no kind") << QByteArray(R"({"problems":["a"],"branch":"1234"})") << int(Ye6111::settings);
    }
    void form6111Step()
    {
        QFETCH(QByteArray, json);
        QTEST(int(ye6111Step(yeData(json))), "step");
        // Independent of the row's data; the messages are joined with ". " and get no closing
        // period.
        QCOMPARE(yeProblems({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A. B"));
    }

    void saveGoesOnToTheDownloadOnce()
    {
        Fixture f;
        QVERIFY(yeReady(f));
        AppModel &app = *f.model;
        // Problems with no branch and kind 0 make form6111 open the settings instead of
        // downloading.
        f.server.on("GET", "/api/year-end",
                    json(R"({"year":2025,"years":[2025,2024],"problems":["חסר מספר ענף"],"kind":0})"));
        // The delay keeps the first save in flight while the second one is asked for.
        f.server.on("PUT", "/api/year-end/settings", json("{}").after(150));
        f.server.on("POST", "/api/year-end/6111",
                    ScriptedReply::bytes(200, "6111", "text/plain").after(100));
        ModelPtr<YearEndModel> m(new YearEndModel(app));
        m->load();
        QVERIFY(until([&] { return m->data().has_value(); }));
        QStringList saved;
        const auto save = [&saved](const QByteArray &, const QString &name) {
            saved.append(name);
            return savedNow(true);
        };
        m->form6111(save);
        // Compared with an optional holding true, since has_value() alone would also accept false.
        QCOMPARE(m->settings(), std::optional<bool>(true));
        // A two-digit branch is refused before anything is sent, hence the toast and no PUT.
        m->saveSettings(QStringLiteral("12"), QStringLiteral("2"), save);
        QCOMPARE(toastText(app), QStringLiteral("מספר הענף הוא ארבע ספרות"));
        QCOMPARE(f.count("PUT", "/api/year-end/settings"), 0);
        // Read again after the save, the year is ready.
        f.server.on("GET", "/api/year-end", json(R"({"year":2025,"branch":"1234","kind":2})"));
        // Taken after the refused save, so that reads + 1 below counts just what the accepted save
        // triggers.
        const int reads = f.count("GET", "/api/year-end");
        m->saveSettings(QStringLiteral(" 1234 "), QStringLiteral("2"), save);
        m->saveSettings(QStringLiteral("1234"), QStringLiteral("2"), save); // Return pressed again
        QVERIFY(m->saving());
        // Waits for a saved file as well, because busy() may also be empty before the download has
        // begun.
        QVERIFY(until([&] { return !saved.isEmpty() && m->busy().isEmpty(); }));
        // Gives a stray second request time to arrive; without it the counts of 1 could pass too
        // early.
        settle();
        QCOMPARE(f.count("PUT", "/api/year-end/settings"), 1);
        const QJsonObject body = f.server.requestsTo("PUT", "/api/year-end/settings").last().json();
        QCOMPARE(body.value("branch").toString(), QStringLiteral("1234"));
        // toInt() gives 0 for a JSON string, so this also proves that the kind text "2" was sent
        // as a number.
        QCOMPARE(body.value("kind").toInt(), 2);
        QCOMPARE(f.count("GET", "/api/year-end?year=2025"), 1);
        QCOMPARE(f.count("GET", "/api/year-end"), reads + 1); // one reload
        QCOMPARE(f.count("POST", "/api/year-end/6111"), 1);
        // The reply has no Content-Disposition header, so this is the fallback name;
        // downloadsOneAtATime covers a name given by the server.
        QCOMPARE(saved, QStringList{"Pelvo.zip"});
        QVERIFY(!m->settings());
        QCOMPARE(m->data()->branch, QStringLiteral("1234"));
        QCOMPARE(toastText(app), QStringLiteral("הקובץ הורד"));
    }

    void downloadsOneAtATime()
    {
        Fixture f;
        QVERIFY(yeReady(f));
        AppModel &app = *f.model;
        // The start date makes this a partial year, so form6111 opens the warning rather than
        // starting a download.
        f.server.on("GET", "/api/year-end",
                    json(R"({"year":2025,"parts":3,"asOf":"","startsAt":"2025-03-05"})"));
        f.server.on("POST", "/api/year-end/package",
                    ScriptedReply::bytes(200, "PK", "application/zip")
                        .header("Content-Disposition", "attachment; filename=\"package.zip\"")
                        .after(150));
        ModelPtr<YearEndModel> m(new YearEndModel(app));
        m->load();
        QVERIFY(until([&] { return m->data().has_value(); }));
        QStringList saved;
        const auto save = [&saved](const QByteArray &, const QString &name) {
            saved.append(name);
            return savedNow(true);
        };
        m->package(2, save);
        // busy() names the running download by its part, and does so as soon as package returns.
        QCOMPARE(m->busy(), QStringLiteral("pack2"));
        m->package(1, save);
        m->form6111(save); // the warning opens; its download would wait its turn
        QVERIFY(m->partial().has_value());
        m->downloadPartial(save);
        // The warning closes even though the running package keeps its download from starting.
        QVERIFY(!m->partial());
        QVERIFY(until([&] { return m->busy().isEmpty(); }));
        settle();
        QCOMPARE(f.count("POST", "/api/year-end/package"), 1);
        // Still none after the package has finished and things have settled: requests made
        // meanwhile are dropped, not queued.
        QCOMPARE(f.count("POST", "/api/year-end/6111"), 0);
        const QJsonObject body = f.server.requestsTo("POST", "/api/year-end/package").last().json();
        QCOMPARE(body.value("part").toInt(), 2);
        // asOf is empty in the loaded year, yet its key must still be sent; only its presence is
        // checked.
        QVERIFY(body.contains("asOf"));
        QCOMPARE(saved, QStringList{"package.zip"});
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this .cpp; without
// it the meta-object code would be missing at link time.
PELVO_TEST_MAIN(TstYearEnd)
#include "tst_yearend.moc"
