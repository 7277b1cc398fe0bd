// The reads and writes of opening a business, the feature states beside the
// screens and the desktop's own calls: what each sends and what it makes of its
// answers; the lowest accepted build read without the session; the browser
// sign-in addresses.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/api/SupportApi.h"
#include "Core/data/records/AlertsOpened.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/Suggestions.h"

using namespace ApiTest;

// The leading word tells which record was read. Shopify and wix, for example, print the same two
// fields, and without the word one could stand in for the other unnoticed.
static QString show(const Business &b)
{
    return u"business " + b.id + u' ' + b.legalName;
}
static QString show(const Design &d)
{
    // A design that is not an object, such as 7, falls back to an empty slogan. A business of the
    // wrong type is an error instead, as its row in the table shows.
    return u"design " + d.slogan;
}
static QString show(const Catalog &c)
{
    // The count is enough to tell a list that was read from one that was absent, which gives 0 and
    // no error.
    return u"catalog types=" + QString::number(c.types.size());
}
static QString show(const Suggestions &s)
{
    return u"suggest " + s.activity;
}
static QString show(const ShopifyState &s)
{
    return u"shopify " + show(s.on) + u' ' + s.installUrl;
}
static QString show(const WooState &s)
{
    return u"woo " + show(s.on) + u' ' + s.documentType;
}
static QString show(const WixState &s)
{
    return u"wix " + show(s.on) + u' ' + s.installUrl;
}
static QString show(const GrowState &s)
{
    return u"grow " + s.status;
}
static QString show(const Mailbox &m)
{
    return u"mailbox " + m.address;
}
static QString show(const CasesPage &p)
{
    return u"cases " + QString::number(p.cases.size());
}
static QString show(const AlertsOpened &a)
{
    // Only the keys are printed. The reply marks due with a time and late with the number 5, and
    // the expected "opened due" shows that the entry with the number is left out.
    return u"opened " + a.marks.keys().join(u',');
}

namespace {

// Shared by the read and the update, which must make the same record of it. The raw string keeps
// the backslash for the JSON parser, so the name ends up with a bare quote mark inside it.
const QByteArray BUSINESS = R"({"business":{"id":"b1","legalName":"דנה בע\"מ"}})";

QList<Endpoint> openingTable()
{
    // Arguments travel as given: the update sends phone as null instead of dropping it, and
    // creating sends the empty tradeName and the tax id "0 1" untouched. Creating also answers
    // plain success, although the reply holds an id. Flags want a real JSON true, so demo sent as
    // the text "true" is false, and ids that are not a list read as an empty one.
    return {
        {"business", shown([](SettingsApi &a) { return a.business(); }), Sent::none("GET", "/api/business"),
         {{json(BUSINESS), "business b1 דנה בע\"מ"}, {json(R"({"business":"b1"})"), "missing in response"}}},
        {"update the business", shown([](SettingsApi &a) { return a.updateBusiness(parsed(R"({"taxId":"1","phone":null})")); }),
         Sent::json("PUT", "/api/business", R"({"taxId":"1","phone":null})"),
         {{json(BUSINESS), "business b1 דנה בע\"מ"}, {json("{}"), "missing in response"}}},
        {"set up the business", shown([](SettingsApi &a) { return a.setupBusiness(parsed(R"({"legalName":"א","acceptTerms":true})")); }),
         Sent::json("PUT", "/api/business/setup", R"({"legalName":"א","acceptTerms":true})"), {{json("{}"), "done"}}},
        {"create a business", shown([](SettingsApi &a) { return a.createBusiness("דנה", "", "0 1", "osek_patur"); }),
         Sent::json("POST", "/api/businesses", R"({"legalName":"דנה","tradeName":"","taxId":"0 1","entityType":"osek_patur"})"),
         {{json(R"({"id":"b2"})"), "done"}}},
        {"deactivate", shown([](SettingsApi &a) { return a.deactivateBusiness(); }),
         Sent::none("POST", "/api/business/deactivate"), {{json("{}"), "done"}}},
        {"leave", shown([](SettingsApi &a) { return a.leaveBusiness(); }), Sent::none("POST", "/api/members/leave"),
         {{json("{}"), "done"}}},
        {"design", shown([](DocSettingsApi &a) { return a.design(); }), Sent::none("GET", "/api/design"),
         {{json(R"({"design":{"slogan":"תמיד"}})"), "design תמיד"}, {json(R"({"design":7})"), "design "}}},
        {"catalog", shown([](SettingsApi &a) { return a.catalog(); }), Sent::none("GET", "/api/catalog"),
         {{json(R"({"documentTypes":[{"key":"receipt"},{"key":"tax_invoice"}]})"), "catalog types=2"},
          {json("{}"), "catalog types=0"}}},
        {"suggestions", shown([](SettingsApi &a) { return a.businessSuggestions(); }),
         Sent::none("GET", "/api/business/suggestions"), {{json(R"({"activity":"צילום"})"), "suggest צילום"}}},
        {"trust this device", shown([](AccountApi &a) { return a.trustDevice(); }), Sent::none("POST", "/api/auth/trust"),
         {{json("{}"), "done"}}},
        {"recent clients", shown([](SettingsApi &a) { return a.recentClients(); }), Sent::none("GET", "/api/clients/recent"),
         {{json(R"({"ids":["c2","c1"]})"), "[c2,c1]"}, {json(R"({"ids":"c1"})"), "[]"}}},
        {"sign out", shown([](AccountApi &a) { return a.logout(); }), Sent::none("POST", "/api/auth/logout"),
         {{json("{}"), "done"}}},
        {"demo offered", shown([](AccountApi &a) { return a.demoOffered(); }), Sent::none("GET", "/api/version"),
         {{json(R"({"demo":true})"), "true"}, {json(R"({"demo":"true"})"), "false"}, {json("{}"), "false"}}},
        {"shopify", shown([](IntegrationsApi &a) { return a.shopifyState(); }), Sent::none("GET", "/api/shopify"),
         {{json(R"({"on":true,"installUrl":"https://s"})"), "shopify true https://s"}}},
        {"woo", shown([](IntegrationsApi &a) { return a.wooState(); }), Sent::none("GET", "/api/woo"),
         {{json(R"({"on":true,"documentType":"receipt"})"), "woo true receipt"}}},
        {"wix", shown([](IntegrationsApi &a) { return a.wixState(); }), Sent::none("GET", "/api/wix"),
         {{json(R"({"on":false,"installUrl":"https://w"})"), "wix false https://w"}}},
        {"grow", shown([](IntegrationsApi &a) { return a.growState(); }), Sent::none("GET", "/api/grow"),
         {{json(R"({"status":"active"})"), "grow active"}}},
        {"mailbox", shown([](ExpensesApi &a) { return a.mailbox(); }), Sent::none("GET", "/api/expenses/mailbox"),
         {{json(R"({"available":true,"address":"in@x"})"), "mailbox in@x"}}},
        {"cases", shown([](CasesApi &a) { return a.cases(); }), Sent::none("GET", "/api/cases"),
         {{json(R"({"cases":[{"id":"k1"}]})"), "cases 1"}, {json("{}"), "cases 0"}}},
        {"alerts opened", shown([](AlertsApi &a) { return a.alertsOpened(); }), Sent::none("GET", "/api/alerts/opened"),
         {{json(R"({"marks":{"due":"2025-01-02T03:04:05Z","late":5}})"), "opened due"}}},
        {"widget summary", shown([](HomeApi &a) { return a.widgetSummary(); }), Sent::none("GET", "/api/widget"),
         {{json(R"({"due":{"sum":"12.50"},"n":3})"), R"({"due":{"sum":"12.50"},"n":3})"}}},
        {"staff", shown([](SupportApi &a) { return a.isStaff(); }), Sent::none("GET", "/api/me"),
         {{json(R"({"userId":"u1","admin":true})"), "true"}, {json(R"({"userId":"u1"})"), "false"}}},
        {"remove the phone factor", shown([](AccountApi &a) { return a.removeSmsFactor(); }),
         Sent::none("POST", "/api/mfa/sms/remove"), {{json("{}"), "done"}}},
        {"remove the Google link", shown([](AccountApi &a) { return a.removeGoogleLink(); }),
         Sent::none("POST", "/api/account/google/remove"), {{json("{}"), "done"}}},
    };
}

} // namespace

class TestApiOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, openingTable)
    void minVersionWithoutTheSession();
    void staffFlagPeeksTheRememberedUser();
    // Qt Test ties this slot to signInAddresses by the _data suffix and runs that test once for
    // each row, so the two must be renamed together.
    void signInAddresses_data();
    void signInAddresses();
};

void TestApiOpening::minVersionWithoutTheSession()
{
    Fixture f;
    QVERIFY(f.start());
    // The cookie is stored first so that its absence from the request means something; with none
    // stored, the header check below would pass whatever minVersion did.
    f.store->setCookie(QStringLiteral("sid=abc"));
    // The replies are used up in order: the first call gets the version, the second the 503.
    f.server.queue("GET", "/api/app/min-version",
                   {json(R"({"min":"2.1","mode":"block"})"),
                    ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("x"))});
    // This lambda is a coroutine and captures nothing: captures live in the lambda object, not in
    // the coroutine frame, and could be gone by the time it resumes. The parameter is a reference,
    // so the ApiCore has to outlive the task. The same lambda serves both calls below.
    const auto least = shown([](ApiCore &a) -> Task<QString> {
        auto reading = a.client<NoticesApi>().minVersion();
        const MinVersion v = co_await std::move(reading);
        // The two fields are joined into one text, so a single comparison covers both.
        co_return v.min + u' ' + v.mode;
    });

    // The inner quotes come from printing a text value and are not part of the version.
    QCOMPARE(outcome(least, *f.api), QStringLiteral("\"2.1 block\""));
    const RecordedRequest r = f.server.request(0);
    // The whole target is compared, so a lost platform or an added parameter fails here.
    QCOMPARE(r.target, QByteArray("/api/app/min-version?platform=mac"));
    QVERIFY(!r.hasHeader("Cookie"));
    // A refusal is the generic one, whatever the server said.
    QCOMPARE(outcome(least, *f.api), QStringLiteral("error 503 http_503"));
}

void TestApiOpening::staffFlagPeeksTheRememberedUser()
{
    Fixture f;
    QVERIFY(f.start());
    // Nothing has been read yet, so the peek must come back empty, which is not the same as an
    // answer of false.
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<SupportApi>().isStaff(); }));
    QVERIFY(f.remember("/api/me", R"({"userId":"u1","admin":true})"));
    // Compared with an optional holding true, because a bare check would also pass for a
    // remembered false: an optional that holds false is still set.
    QVERIFY(f.api->peek([](ApiCore &a) { return a.client<SupportApi>().isStaff(); }) == std::optional<bool>(true));
    // The one request comes from remember; neither peek may add another, not even the first, which
    // found nothing.
    QCOMPARE(f.server.requestCount(), 1);
}

void TestApiOpening::signInAddresses_data()
{
    // The column names and types must match the QFETCH lines of signInAddresses; a mismatch shows
    // up when the test runs, not when it compiles.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("google");
    QTest::addColumn<QString>("apple");
    QTest::newRow("plain") << "https://app.example" << "https://app.example/api/auth/google?platform=mac&challenge=C&state=S"
                           << "https://app.example/api/auth/apple/web?challenge=C&state=S";
    // Both trailing slashes go, not just one, so the expected addresses equal those of the plain
    // row.
    QTest::newRow("final slashes dropped")
        << "https://app.example//" << "https://app.example/api/auth/google?platform=mac&challenge=C&state=S"
        << "https://app.example/api/auth/apple/web?challenge=C&state=S";
    // The path of the server is kept: /p/ loses its final slash and the rest is appended to it.
    // Resolving /api/auth against the root of the host would lose /p.
    QTest::newRow("under a path") << "http://127.0.0.1:8080/p/"
                                  << "http://127.0.0.1:8080/p/api/auth/google?platform=mac&challenge=C&state=S"
                                  << "http://127.0.0.1:8080/p/api/auth/apple/web?challenge=C&state=S";
}

void TestApiOpening::signInAddresses()
{
    QFETCH(QString, server);
    QFETCH(QString, google);
    QFETCH(QString, apple);
    // The platform is passed for Google alone; the Apple address has a path of its own and carries
    // just the challenge and the state.
    QCOMPARE(BrowserAddress::googleSignIn(server, "mac", "C", "S"), google);
    QCOMPARE(BrowserAddress::appleSignIn(server, "C", "S"), apple);
}

PELVO_TEST_GUILESS_MAIN(TestApiOpening)
#include "tst_api_opening.moc"
