// The year-end page driven through its widgets over real sockets: the year chips,
// the partial-year notice, missing items to their pages, the package parts, the
// form 6111 paths (the settings sheet's save-and-continue, the partial-year
// warning) through the hooked save panel, and the pictures in Hebrew and English,
// light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/accountant/AccountantTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/accountant/YearEndTexts.h"
#include "Desktop/Accountant/MAccountantChip.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Core/data/Money.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Accountant/MYearEnd.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

// Builds the year-end answer as raw JSON. Extra holds further members without braces, such as
// "kind":0, and the joining comma is added only when extra is not empty, so both forms parse. The
// sums agree: 412500 less 63850 gives the profit 348650, and 3500 on top gives the taxable 352150.
QByteArray yearJson(int year, const QByteArray &extra)
{
    return R"({"year":)" + QByteArray::number(year)
           + R"(,"years":[2025,2024],"income":"412500","expenses":"63850","profit":"348650","turnover":"280000","over":false,)"
             R"("excess":"3500","taxable":"352150","sections":[{"code":1010,"label":"הכנסות ממכירות ושירותים","amount":"412500"},)"
             R"({"code":3090,"label":"הוצאות · שכר דירה","amount":"42000"}],"parts":3,"asOf":"2025-12-31",)"
             R"("missing":{"noSection":2,"unallocated":5})"
           + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

} // namespace

// Each test scripts the server's answers first, then calls page(), since the page starts reading
// as soon as it is up. init builds a new fixture and router for each test, and cleanup takes them
// down in the opposite order. Only the temporary folder lives on from test to test.
class TestYearEndPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void yearsNoticeAndMissing();
    void packagePartsReadAsAWholeSet_data();
    void packagePartsReadAsAWholeSet();
    void settingsSaveAndDownload();
    void partialYearWarning();
    void shots();

private:
    MYearEnd *page();
    MBtn *button(const QString &name) const;
    std::unique_ptr<Fixture> f;
    // Borrowed, never deleted here; init sets it anew from the current fixture.
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MYearEnd> shown;
    QTemporaryDir saves;
    // The names the page offered to the save panel, in order. An empty list means no download has
    // got as far as choosing a file.
    QStringList saved;
};

void TestYearEndPage::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

// The save hook stands in for the file dialog: it notes the suggested name and answers at once
// with a path in the temporary folder, so a download runs through without anyone choosing a place.
void TestYearEndPage::init()
{
    f = std::make_unique<Fixture>();
    app = AccountantTest::signedIn(*f);
    QVERIFY(app);
    router = std::make_unique<MRouter>();
    saved.clear();
    FilePanels::hooks().model = app;
    FilePanels::hooks().saveAt = [this](const QString &name) {
        saved.append(name);
        return saves.filePath(name);
    };
}

// The page goes first because it was built on references to the app and the router. The hooks hold
// the app and a lambda that captures this object, and openYear is static, so both are emptied or
// they would reach into the next test. The server must still be alive to be waited for, so the
// fixture goes last.
void TestYearEndPage::cleanup()
{
    shown.reset();
    FilePanels::hooks() = {};
    MExpenses::openYear.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

// The page belongs to shown, so the returned pointer is good until cleanup or the next call. Call
// it after the answers are scripted.
MYearEnd *TestYearEndPage::page()
{
    shown = std::make_unique<MYearEnd>(*app, *router);
    shown->resize(1100, 900);
    shown->show();
    return shown.get();
}

// Looks the button up by object name at every call, so a page that has redrawn its buttons is no
// problem. Null when there is no page or no such button.
MBtn *TestYearEndPage::button(const QString &name) const
{
    return shown ? shown->findChild<MBtn *>(name) : nullptr;
}

void TestYearEndPage::yearsNoticeAndMissing()
{
    f->server.on("GET", "/api/year-end", [](const RecordedRequest &r) {
        // Every request that does not ask for 2024 gets 2025, the first one without a year
        // included. Only 2025 carries startsAt, which is what brings the partial-year notice.
        const bool older = r.queryItem(QStringLiteral("year")) == u"2024";
        return json(yearJson(older ? 2024 : 2025, older ? QByteArray() : R"("startsAt":"2025-03-05")"));
    });
    MYearEnd *p = page();
    QVERIFY(until([&] { return p->model().data().has_value(); }));
    // The whole target is compared, so a year in the query would fail here: the first read leaves
    // the choice of year to the server.
    QCOMPARE(f->server.requestsTo("GET", "/api/year-end").first().target, QByteArray("/api/year-end"));
    QVERIFY(p->findChild<QWidget *>(QStringLiteral("partialNotice")));
    auto *chip = p->findChild<MAccountantChip *>(QStringLiteral("year2025"));
    QVERIFY(chip && chip->on());
    // A reader hears the years as radio buttons, the year shown checked, pressed
    // again too.
    chip->click();
    QVERIFY(settle());
    for (MAccountantChip *year : p->findChildren<MAccountantChip *>()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(year);
        QCOMPARE(face->role(), QAccessible::RadioButton);
        QVERIFY2(face->state().checkable && bool(face->state().checked) == year->on(), qPrintable(year->title()));
    }
    // Under the 6111 threshold: the year's turnover and the threshold written alike.
    auto *note = p->findChild<MText *>(QStringLiteral("turnoverNote"));
    QVERIFY(note);
    // The characters after each amount are part of the match, so an amount written with decimals
    // in one place and without them in the other would fail.
    QVERIFY2(note->text().contains(money0(Decimal(280000), u"ILS") + QStringLiteral(". "))
                 && note->text().contains(money0(Decimal(300000), u"ILS") + u' '),
             qPrintable(note->text()));
    // The package's three parts, each a button.
    QVERIFY(button(QStringLiteral("pack1")) && button(QStringLiteral("pack2")) && button(QStringLiteral("pack3")));
    QVERIFY(!p->findChild<MBtn *>(QStringLiteral("changeSettings")));
    // The missing items lead where they are fixed.
    button(QStringLiteral("missing-classes"))->click();
    QCOMPARE(router->current().top().kind(), MScreen::Kind::classes);
    // The classes row must leave the expenses hand-over untouched; only the row pressed next may
    // set it, with the year shown and the state to filter by.
    QVERIFY(!MExpenses::openYear);
    button(QStringLiteral("missing-expensesalloc"))->click();
    QCOMPARE(router->current().top().kind(), MScreen::Kind::expenses);
    QVERIFY(MExpenses::openYear && MExpenses::openYear->year == 2025 && MExpenses::openYear->state == u"alloc");
    // Another year: loading, then that year, without the notice.
    p->findChild<MAccountantChip *>(QStringLiteral("year2024"))->click();
    // The data is tested before its year is read, because it may be empty while the other year
    // loads.
    QVERIFY(until([&] { return p->model().data() && p->model().data()->year == 2024; }));
    QCOMPARE(f->server.requestsTo("GET", "/api/year-end").last().queryItem(QStringLiteral("year")), QStringLiteral("2024"));
    QVERIFY(until([&] { return !p->findChild<QWidget *>(QStringLiteral("partialNotice")); }));
    // A package part comes down under the server's name or the fallback.
    f->server.on("POST", "/api/year-end/package", ScriptedReply::bytes(200, "PK", "application/zip"));
    button(QStringLiteral("pack2"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("הקובץ הורד"); }));
    QCOMPARE(saved, QStringList{"Pelvo.zip"});
    QCOMPARE(f->server.requestsTo("POST", "/api/year-end/package").last().json().value("part").toInt(), 2);
}

void TestYearEndPage::packagePartsReadAsAWholeSet_data()
{
    QTest::addColumn<int>("parts");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("one file") << 1 << QStringList{"חבילת סוף שנה לרואה החשבון"};
    QTest::newRow("two parts") << 2
                               << QStringList{"חבילת סוף שנה לרואה החשבון · חלק 1 מתוך 2", "חלק 2 מתוך 2"};
    QTest::newRow("three parts") << 3
                                 << QStringList{"חבילת סוף שנה לרואה החשבון · חלק 1 מתוך 3", "חלק 2 מתוך 3",
                                                "חלק 3 מתוך 3"};
}

// A package in parts shows every part by its number, the first one too, so the
// buttons read as the whole set rather than as a second part of something.
void TestYearEndPage::packagePartsReadAsAWholeSet()
{
    QFETCH(int, parts);
    QFETCH(QStringList, titles);
    // The fixed "parts":3, is cut out so the key appears once. The pattern ends in a comma and the
    // appended member is followed by the closing brace, so in the three-part row the appended
    // "parts":3 survives.
    f->server.on("GET", "/api/year-end",
                 json(yearJson(2025, "\"parts\":" + QByteArray::number(parts)).replace(R"("parts":3,)", "")));
    MYearEnd *p = page();
    QVERIFY(until([&] { return p->model().data().has_value(); }));
    QCOMPARE(p->model().data()->parts, parts);
    QStringList shownTitles;
    // Counts up until a button is missing, so one too many is caught as well as one too few: for
    // two parts it collects pack1 and pack2 and stops at pack3.
    for (qint64 n = 1; MBtn *b = button(yePackKey(n)); ++n)
        shownTitles.append(b->accessibleName());
    QCOMPARE(shownTitles, titles);
}

void TestYearEndPage::settingsSaveAndDownload()
{
    // The reported problem makes the 6111 button open the settings sheet instead of downloading.
    // Kind 0 stands for nothing chosen yet, so the select must show an empty value.
    f->server.on("GET", "/api/year-end", json(yearJson(2025, R"("problems":["חסר מספר הענף"],"kind":0)")));
    // The delay keeps the save under way long enough for the Return key pressed right after the
    // click to arrive in the middle of it.
    f->server.on("PUT", "/api/year-end/settings", json("{}").after(100));
    f->server.on("POST", "/api/year-end/6111",
                 ScriptedReply::bytes(200, "A000", "text/plain")
                     .header("Content-Disposition", "attachment; filename=\"6111-2025.txt\""));
    MYearEnd *p = page();
    QVERIFY(until([&] { return p->model().data().has_value(); }));
    button(QStringLiteral("6111"))->click();
    QVERIFY(until([&] { return p->settingsSheet() != nullptr; }));
    QVERIFY(p->branchField() && p->kindSelect());
    QCOMPARE(p->kindSelect()->value(), QString());
    // Two digits fail the four-digit check, so Return brings the toast and no PUT is sent.
    ViewkitTest::typeText(p->branchField()->edit(), QStringLiteral("12"));
    QTest::keyClick(p->branchField()->edit(), Qt::Key_Return);
    QCOMPARE(toastText(*app), QStringLiteral("מספר הענף הוא ארבע ספרות"));
    QCOMPARE(f->count("PUT", "/api/year-end/settings"), 0);
    // The spaces around the number must not count against the four digits.
    p->branchField()->setText(QStringLiteral(" 1234 "));
    p->kindSelect()->setValue(QStringLiteral("2"));
    // Read again after the save, nothing stands in the way.
    f->server.on("GET", "/api/year-end", json(yearJson(2025, R"("branch":"1234","kind":2)")));
    p->settingsSheet()->findChild<MBtn *>(QStringLiteral("saveSettings"))->click();
    QTest::keyClick(p->branchField()->edit(), Qt::Key_Return); // once only
    QVERIFY(until([&] { return !saved.isEmpty(); }));
    QVERIFY(until([&] { return p->settingsSheet() == nullptr; }));
    QCOMPARE(f->count("PUT", "/api/year-end/settings"), 1);
    QCOMPARE(f->count("POST", "/api/year-end/6111"), 1);
    QCOMPARE(saved, QStringList{"6111-2025.txt"});
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("changeSettings")) != nullptr; }));
    // The change button opens the sheet to save only.
    p->findChild<MBtn *>(QStringLiteral("changeSettings"))->click();
    QVERIFY(until([&] { return p->settingsSheet() != nullptr; }));
    // Opened this way no download follows, so the button offers saving alone, and the kind shown
    // comes from the answer read after the save.
    QCOMPARE(p->settingsSheet()->findChild<MBtn *>(QStringLiteral("saveSettings"))->title(), QStringLiteral("שמירה"));
    QCOMPARE(p->kindSelect()->value(), QStringLiteral("2"));
}

void TestYearEndPage::partialYearWarning()
{
    // Branch and kind are filled in and no problems are listed, so the settings sheet stays out of
    // the way and the start date alone calls up the warning.
    f->server.on("GET", "/api/year-end", json(yearJson(2025, R"("startsAt":"2025-03-05","branch":"1234","kind":3)")));
    f->server.on("POST", "/api/year-end/6111", ScriptedReply::bytes(200, "A000", "text/plain"));
    MYearEnd *p = page();
    QVERIFY(until([&] { return p->model().data().has_value(); }));
    button(QStringLiteral("6111"))->click();
    QVERIFY(until([&] { return p->partialSheet() != nullptr; }));
    // Nothing may be asked of the server until the user chooses to download anyway.
    QCOMPARE(f->count("POST", "/api/year-end/6111"), 0);
    p->partialSheet()->findChild<MBtn *>(QStringLiteral("downloadAnyway"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("הקובץ הורד"); }));
    QVERIFY(until([&] { return p->partialSheet() == nullptr; }));
    // The fallback name is the same for a plain text answer: it does not follow the content type.
    QCOMPARE(saved, QStringList{"Pelvo.zip"});
}

void TestYearEndPage::shots()
{
    f->server.on("GET", "/api/year-end", json(yearJson(2025, R"("startsAt":"2025-03-05","branch":"1234","kind":3,"company":true)")));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("accountant"));
    // Text and layout faults are gathered rather than failing at once, so one bad look does not
    // stop the pictures of the others.
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and colours are set before the widgets are built, so each of the four looks
            // gets a page made wholly in it.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            // The host owns this page, not shown, so a check that fails midway still frees it when
            // the host goes out of scope.
            auto *p = new MYearEnd(*app, *router, &host);
            host.resize(1100, 900);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->model().data().has_value(); }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("yearend"), lang, dark)));
            const QString report = ViewkitTest::screenReport(&host, QStringLiteral("yearend"));
            if (!report.isEmpty())
                faults.append(report);
            // Opens the sheet through the model, without the 6111 button, which would meet the
            // partial-year warning with this answer.
            p->model().openSettings();
            QVERIFY(until([&] { return p->settingsSheet() != nullptr; }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("yearend-settings"), lang, dark)));
            // The sheet's own texts: the page beneath, checked above, lies hidden
            // under its scrim and card.
            const QString settings = ViewkitTest::screenReport(p->settingsSheet(), QStringLiteral("yearend-settings"));
            if (!settings.isEmpty())
                faults.append(settings);
            delete p;
        }
    }
    // Both settings outlast this test, so they are put back before the final check, which would
    // leave the function on a failure.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestYearEndPage)
#include "tst_yearendpage.moc"
