// API keys, AI and automation connections, online stores, accountants and the
// Drive backup; and the check of addresses the server hands out to open.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/data/HttpFile.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Integrations.h"

using namespace ApiTest;

// Tests the integrations and accountant clients against a scripted server, and the check that an
// address must pass before it is opened. The show overloads turn results into one line of text,
// which connectionsTable compares for each scripted reply along with the request that was sent.
// The test class runs that table, puts a list of addresses through both address checks, and makes
// sure that a write drops the remembered answers of its own family and leaves the others. That
// last test fills the memory again before each write, since the one before has emptied part of it.
static QString show(const ApiKey &k)
{
    return k.id + u'|' + show(k.scopes) + u"|exp=" + show(k.expiresAt);
}
static QString show(const AIConnection &c)
{
    // The table sends canIssue as the text "true" and lastUsedAt as the number 7. They must print
    // as false and none, since neither has the expected JSON type.
    return c.id + u'|' + c.app + u'|' + show(c.mine) + u'|' + show(c.canIssue) + u'|' + show(c.lastUsedAt);
}
static QString show(const AIConnections &c)
{
    // This canIssue belongs to the whole answer and is separate from the one on each connection:
    // the table has it true here while the single connection in the list says false.
    return show(c.list) + u" url=" + c.url + u" issue=" + show(c.canIssue) + u" bank=" + show(c.canBank);
}
static QString show(const ZapConnection &c)
{
    // The last action goes through show, so a missing one would print differently from an empty
    // one; id and kind are plain text.
    return c.id + u'|' + c.kind + u'|' + show(c.lastAction);
}
static QString show(const ZapConnections &c)
{
    return show(c.list) + u" on=" + show(c.on) + u" zapier=" + c.zapierUrl + u" make=" + c.makeUrl;
}
static QString show(const ShopifyOrder &o)
{
    // The linked document is optional and has to be tested before its id is read. The amount may
    // arrive as text: "12.5" prints as 12.5, and a missing one as none.
    return o.id + u' ' + o.status + u" amount=" + show(o.amount) + u" doc="
           + (o.document ? o.document->id : QStringLiteral("none"));
}
static QString show(const AccountantFile &f)
{
    // A file that comes without vatMonths prints 1, the value the table expects for f2.
    return f.id + u" vat=" + show(f.vatMonths);
}
// Prints everything a download can carry beside its bytes, so a row for a plain PDF also proves
// that nothing was emailed, failed or left out.
static QString show(const HttpFile &f)
{
    QStringList left;
    // An entry without a reason keeps its colon, as in "b.pdf:", so it still shows up in the
    // expected text.
    for (const auto &[name, reason] : f.zipLeft)
        left.append(name + u':' + reason);
    return show(f.bytes) + u" name=" + show(f.name) + u" mime=" + show(f.mime) + u" emailed=" + show(f.emailed)
           + u" failed=" + show(f.failed) + u" left=[" + left.join(u',') + u']';
}
static QString show(const DriveStatus &d)
{
    // The status is optional while the other two fall back to false and 0, so an empty reply
    // prints "configured=false pending=0 status=none".
    return u"configured=" + show(d.configured) + u" pending=" + show(d.pending) + u" status=" + show(d.status);
}
static QString show(const DriveFile &f)
{
    // Url and error can be none, but the status is plain text: a null url and a numeric status
    // give "a|none||none", with nothing between the middle bars.
    return f.name + u'|' + show(f.url) + u'|' + f.status + u'|' + show(f.error);
}

namespace {

// The month used throughout; it must go out as 2024-03, with the leading zero, both in queries and
// in JSON bodies.
const YearMonth MARCH(2024, 3);

// A zip reply whose header lists the files that were left out, as a JSON array in base64. A value
// that can't be decoded must give an empty list and leave the download itself intact. The content
// type carries a parameter on purpose: the expected mime is just "application/zip".
ScriptedReply zip(const QByteArray &leftOut)
{
    return ScriptedReply::bytes(200, "PK", "application/zip; charset=binary")
        .header("Content-Disposition", "attachment; filename=\"m.zip\"")
        .header("X-Zip-Left-Out", leftOut);
}

// Each row names a call, the exact request it must send and the text expected for each reply. Ids
// with a blank or slash prove the encoding of path segments, such as "z/1" becoming z%2F1.
// Optional arguments that aren't given must be missing from the body rather than null: with
// neither notice set, the body is {}.
QList<Endpoint> connectionsTable()
{
    // Many replies are damaged on purpose. List entries that aren't objects are skipped, as are
    // scopes that aren't texts, and a missing list reads as an empty one. An order or file that is
    // null or a text gives none. Where the reply holds an address to open, a missing one or a
    // number gives an empty text, but one with a refused scheme or no scheme turns the call into
    // the error bad_address with status 0, although the server itself answered normally.
    return {
        // API keys, AI and automations.
        {"keys", shown([](IntegrationsApi &a) { return a.apiKeys(); }), Sent::none("GET", "/api/api-keys"),
         {{json(R"({"apiKeys":[{"id":"k1","scopes":["documents.view",3,"expenses.view"],"expiresAt":null},"x",)"
                R"({"id":"k2","expiresAt":"2030-01-01T00:00:00Z"}]})"),
           R"([k1|[documents.view,expenses.view]|exp=none, k2|[]|exp="2030-01-01T00:00:00Z"])"},
          {json("{}"), "[]"}}},
        {"new key", shown([](IntegrationsApi &a) { return a.createApiKey("חנות", {}, 30); }),
         Sent::json("POST", "/api/api-keys", R"({"name":"חנות","scopes":[],"days":30})"),
         {{json(R"({"key":"pk_live_abc"})"), "\"pk_live_abc\""}, {json("{}"), "\"\""}}},
        {"new key with scopes", shown([](IntegrationsApi &a) { return a.createApiKey("n", {"documents.view", "expenses.edit"}, 365); }),
         Sent::json("POST", "/api/api-keys", R"({"name":"n","scopes":["documents.view","expenses.edit"],"days":365})"),
         {{json(R"({"key":"k"})"), "\"k\""}}},
        {"revoke a key", shown([](IntegrationsApi &a) { return a.revokeApiKey("k 1"); }), Sent::none("DELETE", "/api/api-keys/k%201"),
         {{json("{}"), "done"}}},
        {"AI connections", shown([](IntegrationsApi &a) { return a.aiConnections(); }), Sent::none("GET", "/api/ai/connections"),
         {{json(R"({"connections":[{"id":"a1","app":"chat","mine":true,"canIssue":"true","lastUsedAt":7},1],)"
                R"("url":"https://mcp","canIssue":true,"canBank":true})"),
           "[a1|chat|true|false|none] url=https://mcp issue=true bank=true"},
          {json(R"({"canIssue":true})"), "[] url= issue=true bank=false"}}},
        {"AI may issue", shown([](IntegrationsApi &a) { return a.aiSetIssue("a1", false); }),
         Sent::json("PUT", "/api/ai/connections/a1", R"({"canIssue":false})"), {{json("{}"), "done"}}},
        {"disconnect", shown([](IntegrationsApi &a) { return a.aiDisconnect("z/1"); }), Sent::none("DELETE", "/api/ai/connections/z%2F1"),
         {{json("{}"), "done"}}},
        {"automations", shown([](IntegrationsApi &a) { return a.zapConnections(); }), Sent::none("GET", "/api/zap/connections"),
         {{json(R"({"connections":[{"id":"z1","kind":"zapier","lastAction":"issued"}],"on":true,"zapierUrl":"zu","makeUrl":"mu"})"),
           R"([z1|zapier|"issued"] on=true zapier=zu make=mu)"},
          {json("{}"), "[] on=false zapier= make="}}},
        // Stores.
        {"unlink a shop", shown([](IntegrationsApi &a) { return a.shopifyUnlink("s 1"); }),
         Sent::none("DELETE", "/api/shopify/shops/s%201"), {{json("{}"), "done"}}},
        {"retry a shop order", shown([](IntegrationsApi &a) { return a.shopifyRetry("o/1"); }),
         Sent::none("POST", "/api/shopify/orders/o%2F1/retry"),
         {{json(R"({"order":{"id":"o1","status":"done","amount":"12.5","document":{"id":"d1"}}})"), "o1 done amount=12.5 doc=d1"},
          {json(R"({"order":{"id":"o1"}})"), "o1  amount=none doc=none"},
          {json(R"({"order":null})"), "none"},
          {json(R"({"order":"o1"})"), "none"}}},
        {"unlink a site", shown([](IntegrationsApi &a) { return a.wixUnlink("w1"); }), Sent::none("DELETE", "/api/wix/sites/w1"),
         {{json("{}"), "done"}}},
        {"retry a site order", shown([](IntegrationsApi &a) { return a.wixRetry("o1"); }), Sent::none("POST", "/api/wix/orders/o1/retry"),
         {{json("{}"), "none"}}},
        {"unlink a store", shown([](IntegrationsApi &a) { return a.wooUnlink("w1"); }), Sent::none("DELETE", "/api/woo/stores/w1"),
         {{json("{}"), "done"}}},
        {"retry a store order", shown([](IntegrationsApi &a) { return a.wooRetry("o1"); }), Sent::none("POST", "/api/woo/orders/o1/retry"),
         {{json(R"({"order":{"id":"o1","status":"failed"}})"), "o1 failed amount=none doc=none"}}},
        {"connect a store", shown([](IntegrationsApi &a) { return a.wooConnect("https://shop.example/x?y=1&z"); }),
         Sent::json("POST", "/api/woo/connect", R"({"url":"https://shop.example/x?y=1&z"})"),
         {{json(R"({"authorizeUrl":"https://shop.example/wc-auth/v1/authorize?app=1"})"),
           "\"https://shop.example/wc-auth/v1/authorize?app=1\""},
          {json("{}"), "\"\""},
          {json(R"j({"authorizeUrl":"javascript:alert(1)"})j"), "error 0 bad_address"},
          {json(R"({"authorizeUrl":"http://shop.example/auth"})"), "error 0 bad_address"}}},
        // Accountants.
        {"invite an accountant", shown([](AccountantApi &a) { return a.inviteAccountant("a@b.co", "דנה"); }),
         Sent::json("POST", "/api/members/invite", R"({"email":"a@b.co","fullName":"דנה","roleKey":"accountant"})"),
         {{json("{}"), "done"}}},
        {"resend", shown([](AccountantApi &a) { return a.resendInvitation("i1"); }), Sent::none("POST", "/api/invitations/i1/resend"),
         {{json("{}"), "done"}}},
        {"one notice", shown([](AccountantApi &a) { return a.accountantSettings("u1", true, std::nullopt); }),
         Sent::json("PUT", "/api/accountant/mine/u1", R"({"monthlyMail":true})"), {{json("{}"), "done"}}},
        {"no notice", shown([](AccountantApi &a) { return a.accountantSettings("u1", std::nullopt, std::nullopt); }),
         Sent::json("PUT", "/api/accountant/mine/u1", "{}"), {{json("{}"), "done"}}},
        {"both notices", shown([](AccountantApi &a) { return a.accountantSettings("u1", false, true); }),
         Sent::json("PUT", "/api/accountant/mine/u1", R"({"monthlyMail":false,"missingNotice":true})"), {{json("{}"), "done"}}},
        {"client files", shown([](AccountantApi &a) { return a.accountantFiles(MARCH); }), Sent::none("GET", "/api/accountant/files?month=2024-03"),
         {{json(R"({"files":[{"id":"f1","vatMonths":2},1,{"id":"f2"}]})"), "[f1 vat=2, f2 vat=1]"}, {json("{}"), "[]"}}},
        {"one client file", shown([](AccountantApi &a) { return a.accountantFile("f 1", MARCH); }),
         Sent::none("GET", "/api/accountant/files/f%201?month=2024-03"),
         {{json(R"({"file":{"id":"f1"}})"), "f1 vat=1"}, {json(R"({"file":"f1"})"), "none"}, {json(R"({"file":null})"), "none"}}},
        {"client report", shown([](AccountantApi &a) { return a.accountantDownload("f1", AccountantApi::AccountantKind::Vat, MARCH); }),
         Sent::json("POST", "/api/accountant/files/f1/file/vat", R"({"month":"2024-03"})"),
         {{ScriptedReply::bytes(200, "%PDF", "application/pdf").header("Content-Disposition", "attachment; filename=\"vat.pdf\""),
           R"(bytes:%PDF name="vat.pdf" mime="application/pdf" emailed=0 failed=[] left=[])"}}},
        {"month's zip", shown([](AccountantApi &a) { return a.accountantZip(MARCH, 2); }),
         Sent::json("POST", "/api/accountant/zip", R"({"month":"2024-03","part":2})"),
         {{zip(QByteArray(R"([{"name":"a.pdf","reason":"big"},{"name":"b.pdf"}])").toBase64()),
           R"(bytes:PK name="m.zip" mime="application/zip" emailed=0 failed=[] left=[a.pdf:big,b.pdf:])"},
          {zip("not base64!"), R"(bytes:PK name="m.zip" mime="application/zip" emailed=0 failed=[] left=[])"}}},
        {"remind", shown([](AccountantApi &a) { return a.accountantRemind("f1", MARCH); }),
         Sent::json("POST", "/api/accountant/files/f1/remind", R"({"month":"2024-03"})"), {{json("{}"), "done"}}},
        {"invite a client", shown([](AccountantApi &a) { return a.accountantInviteClient("עסק", "x@y.co"); }),
         Sent::json("POST", "/api/accountant/clients/invite", R"({"name":"עסק","email":"x@y.co"})"), {{json("{}"), "done"}}},
        // Drive.
        {"connect the Drive", shown([](IntegrationsApi &a) { return a.driveConnect(); }), Sent::none("POST", "/api/drive/connect"),
         {{json(R"({"url":"https://accounts.google.com/o/oauth2?x=1"})"), "\"https://accounts.google.com/o/oauth2?x=1\""},
          {json(R"({"url":5})"), "\"\""},
          {json(R"({"url":"file:///etc/passwd"})"), "error 0 bad_address"}}},
        {"disconnect the Drive", shown([](IntegrationsApi &a) { return a.driveDisconnect(); }), Sent::none("POST", "/api/drive/disconnect"),
         {{json(R"({"message":"נותק"})"), "\"נותק\""}, {json("{}"), "\"\""}}},
        {"pick a folder", shown([](IntegrationsApi &a) { return a.drivePickStart(); }), Sent::none("POST", "/api/drive/pick/start"),
         {{json(R"({"url":"https://picker.example/p"})"), "\"https://picker.example/p\""},
          {json(R"({"url":"//picker.example/p"})"), "error 0 bad_address"}}},
        {"reset the folder", shown([](IntegrationsApi &a) { return a.driveFolderReset(); }), Sent::none("DELETE", "/api/drive/folder"),
         {{json(R"({"message":"m"})"), "\"m\""}}},
        {"catch up", shown([](IntegrationsApi &a) { return a.driveSync(); }), Sent::none("POST", "/api/drive/sync"),
         {{json(R"({"drive":{"configured":true,"pending":2,"status":"active"}})"), R"(configured=true pending=2 status="active")"},
          {json("{}"), "configured=false pending=0 status=none"}}},
        {"the backup's state", shown([](IntegrationsApi &a) { return a.driveStatus(); }), Sent::none("GET", "/api/drive"),
         {{json(R"({"drive":{"configured":true,"status":"active"}})"), R"(configured=true pending=0 status="active")"},
          {json("{}"), "configured=false pending=0 status=none"}}},
        {"save reports", shown([](IntegrationsApi &a) { return a.driveReport("vat", MARCH, 2); }),
         Sent::json("POST", "/api/drive/reports", R"({"kind":"vat","period":"2024-03","months":2})"),
         {{json(R"({"files":[{"name":"a","url":null,"status":3},7,{"name":"b","url":"u","status":"done","error":"e"}]})"),
           R"([a|none||none, b|"u"|done|"e"])"},
          {json("{}"), "[]"}}},
    };
}

} // namespace

// The table covers one call at a time; the slots below cover what needs many inputs or several
// calls on the same memory.
class TestApi2Connections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the table and the other slots.
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, connectionsTable)
    void browserAddresses_data();
    void browserAddresses();
    void writesForgetTheirOwnFamily();
};

// One row per address with the verdict of both checks. The second verdict is false wherever the
// first is, except for plain http to this machine, which only the web window accepts.
void TestApi2Connections::browserAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("inWindow"); // kept for the web window alone
    QTest::newRow("https") << "https://accounts.example.com/o/auth?a=1&b=%20#f" << true << true;
    // The scheme is compared without regard to case, and the address still has to come back as it
    // was written.
    QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true << true;
    QTest::newRow("nothing") << "" << true << true;
    QTest::newRow("http") << "http://example.com/" << false << false;
    // A port and a path don't matter here; it is the host that makes the difference between this
    // row and the one before.
    QTest::newRow("http to this machine") << "http://127.0.0.1:18080/demo-ita/consent" << false << true;
    QTest::newRow("http to localhost") << "http://localhost/x" << false << true;
    QTest::newRow("http to a look-alike") << "http://127.0.0.1.example.com/x" << false << false;
    // A user and password rule an address out even for the local host that would otherwise be
    // accepted.
    QTest::newRow("http to this machine, a password") << "http://u:p@127.0.0.1/x" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << false << false;
    QTest::newRow("script") << "javascript:alert(1)" << false << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false << false;
    // The right scheme alone isn't enough: with three slashes the host is empty.
    QTest::newRow("no host") << "https:///path" << false << false;
    QTest::newRow("relative") << "/oauth/start" << false << false;
    // This form takes its scheme from the page it is used on, and here there is none.
    QTest::newRow("scheme-relative") << "//example.com/x" << false << false;
    QTest::newRow("with a password") << "https://user:pw@example.com/" << false << false;
    // Blanks are not trimmed away; the address is refused as it stands.
    QTest::newRow("blanks around") << " https://example.com/" << false << false;
    QTest::newRow("not a URL") << "https://exa mple.com/" << false << false;
}

// An address is either returned unchanged or refused with an exception; a check that tidied it up
// would fail here too.
void TestApi2Connections::browserAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, kept);
    QFETCH(bool, inWindow);
    // Both checks run on the same row, each with its own expected verdict. They have the same
    // signature, which lets the two pairs form one list.
    for (const auto &[check, keeps] : {std::pair{&browserAddress, kept}, std::pair{&webWindowAddress, inWindow}}) {
        try {
            QCOMPARE(check(url), url);
            // Reached only when the check returned, so an address that should have been refused
            // fails here.
            QVERIFY2(keeps, qPrintable(url));
        } catch (const ApiException &e) {
            // The opposite case: an exception is right only for an address that should not be
            // kept.
            QVERIFY2(!keeps, qPrintable(url));
            // The whole exception is compared, so the status 0, the code and the message are all
            // fixed.
            QCOMPARE(e, ApiException(0, ErrorCode::BAD_ADDRESS, BrowserAddress::BAD_ADDRESS_MESSAGE));
        }
    }
}

// Remembers one answer per family, makes a single write and looks at what is left. Dropping too
// little would leave stale data on show, while dropping too much would cause needless loading, so
// the remaining list is compared in full.
void TestApi2Connections::writesForgetTheirOwnFamily()
{
    Fixture f;
    QVERIFY(f.start());
    // The writes need only some successful answer, so every path gets an empty object.
    f.server.setFallback([](const RecordedRequest &) { return json("{}"); });
    // The address with a month is there to show that a remembered answer is dropped with its
    // family even when it has a query.
    const QStringList families{"/api/ai/connections", "/api/zap/connections", "/api/shopify", "/api/wix", "/api/woo",
                               "/api/members", "/api/accountant/files?month=2024-03", "/api/drive", "/api/me"};
    // Has to run before every write, or the families dropped by the earlier ones would still be
    // missing.
    const auto rememberAll = [&] {
        for (const QString &p : families)
            QVERIFY(f.remember(p.toUtf8(), "{}"));
    };
    // Goes through the families in their listed order, so the result can be compared directly with
    // the one from without.
    const auto left = [&] {
        QStringList kept;
        for (const QString &p : families) {
            if (f.remembered(p))
                kept.append(p);
        }
        return kept;
    };
    // The expected rest: all families but the given ones, in the same order. The names must match
    // the list exactly, including the query.
    const auto without = [&](const QStringList &gone) {
        QStringList kept = families;
        for (const QString &p : gone)
            kept.removeAll(p);
        return kept;
    };

    rememberAll();
    // The outcome text is ignored here and below; what counts is the effect on the remembered
    // answers.
    outcome(shown([](IntegrationsApi &a) { return a.aiDisconnect("z1"); }), *f.api);
    QCOMPARE(left(), without({"/api/ai/connections"}));
    rememberAll();
    outcome(shown([](IntegrationsApi &a) { return a.wixUnlink("w1"); }), *f.api);
    // The other two kinds of store, shopify and woo, must stay remembered.
    QCOMPARE(left(), without({"/api/wix"}));
    rememberAll();
    outcome(shown([](AccountantApi &a) { return a.inviteAccountant("a", "b"); }), *f.api);
    // The invitation is posted under /api/members, so it drops that family and not the
    // accountant's files.
    QCOMPARE(left(), without({"/api/members"}));
    rememberAll();
    outcome(shown([](AccountantApi &a) { return a.accountantRemind("f1", MARCH); }), *f.api);
    // The write goes to one file's path, f1, yet the list of the whole month is dropped.
    QCOMPARE(left(), without({"/api/accountant/files?month=2024-03"}));
    rememberAll();
    outcome(shown([](IntegrationsApi &a) { return a.driveReport("income", MARCH, 1); }), *f.api);
    // Saving a report posts below /api/drive, so the remembered state of the backup goes with it.
    QCOMPARE(left(), without({"/api/drive"}));
    rememberAll();
    outcome(shown([](AccountantApi &a) { return a.resendInvitation("i1"); }), *f.api);
    // The path of this write, under /api/invitations, belongs to none of the families listed, and
    // here everything is dropped, /api/me included.
    QCOMPARE(left(), QStringList());
    // A downloaded file forgets nothing.
    rememberAll();
    // Scripted for this one path, because the fallback's JSON is not the file that the call
    // expects.
    f.server.on("POST", "/api/accountant/zip", zip(""));
    outcome(shown([](AccountantApi &a) { return a.accountantZip(MARCH, 1); }), *f.api);
    // The zip is requested with a POST like the writes above, so the method alone doesn't decide
    // whether answers are dropped.
    QCOMPARE(left(), families);
}

PELVO_TEST_GUILESS_MAIN(TestApi2Connections)
#include "tst_api_integrations.moc"
