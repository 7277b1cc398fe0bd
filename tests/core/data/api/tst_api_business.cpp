// Businesses, business names, the change mark, business switches and exchange
// rates.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Business.h"

using namespace ApiTest;

// Absent fields leave their places empty, so a business with nothing but an id reads "b2|||||".
static QString show(const BusinessRef &b)
{
    return b.id + u'|' + b.legalName + u'|' + b.tradeName + u'|' + b.roleName + u'|' + b.roleKey + u'|' + b.taxId;
}
static QString show(const InactiveBusiness &b)
{
    return b.id + u'|' + b.legalName + u'|' + b.tradeName + u'|' + b.taxId;
}
// The licence date is shown with quotes when present and as "none" when absent, so an empty date
// would not be mistaken for a missing one.
static QString show(const Business &b)
{
    return u"business " + b.id + u" licensed=" + show(b.licensedFrom) + u" sampleOff=" + show(b.sampleOff);
}
static QString show(const ExchangeRate &r)
{
    return r.rate + u" @ " + r.date;
}

namespace {

// Both lists come in one answer, and each holds an entry that is no object, 7 and "x", which must
// be skipped without losing its neighbours. The two calls below read the same answer and each must
// return its own list.
const QByteArray BUSINESSES = R"({"businesses":[{"id":"b1","legalName":"L","tradeName":"T","roleName":"בעלים",)"
                              R"("roleKey":"owner","taxId":"5"},7,{"id":"b2"}],)"
                              R"("inactive":[{"id":"b3","legalName":"L3","tradeName":"T3","taxId":"9"},"x"]})";

QList<Endpoint> businessTable()
{
    // For the change mark, a missing resource or a mark of the wrong type means "none", but a 500
    // stays an error. A written business must come back as an object: an array or nothing is
    // "missing in response", whereas {} is accepted as an empty one. An exchange rate counts only
    // as text; the number 3.7 reads as empty. The logo's length is given as 6 because its bytes
    // include a zero, where a plain C string would end.
    return {
        {"businesses", shown([](SettingsApi &a) { return a.businesses(); }), Sent::none("GET", "/api/businesses"),
         {{json(BUSINESSES), "[b1|L|T|בעלים|owner|5, b2|||||]"},
          {json(R"({"inactive":[{"id":"b3"}]})"), "[]"}}},
        {"inactive businesses", shown([](SettingsApi &a) { return a.inactiveBusinesses(); }),
         Sent::none("GET", "/api/businesses"),
         {{json(BUSINESSES), "[b3|L3|T3|9]"}, {json(R"({"businesses":[{"id":"b1"}]})"), "[]"}}},
        {"activate", shown([](SettingsApi &a) { return a.activateBusiness("b 1"); }),
         Sent::none("POST", "/api/businesses/b%201/activate"), {{json("{}"), "done"}}},
        {"select", shown([](SettingsApi &a) { return a.selectBusiness("b1"); }),
         Sent::json("POST", "/api/session/business", R"({"businessId":"b1"})"), {{json("{}"), "done"}}},
        {"starter", shown([](SettingsApi &a) { return a.starterBusiness(); }),
         Sent::none("POST", "/api/businesses/starter"), {{json(R"({"id":"b9"})"), "\"b9\""}, {json("{}"), "\"\""}}},
        {"delete a name", shown([](NamesApi &a) { return a.deleteBrand("n1", false); }),
         Sent::none("DELETE", "/api/business/names/n1"), {{json("{}"), "done"}}},
        {"delete a name, keep its documents", shown([](NamesApi &a) { return a.deleteBrand("n?1", true); }),
         Sent::none("DELETE", "/api/business/names/n%3F1?keep=1"), {{json("{}"), "done"}}},
        {"name uses", shown([](NamesApi &a) { return a.brandUses("n1"); }),
         Sent::none("GET", "/api/business/name-uses/n1"),
         {{json(R"({"uses":[{"kind":"recurring","n":2},3,{"z":null}]})"), R"([{"kind":"recurring","n":2}, {"z":null}])"},
          {json("{}"), "[]"}}},
        {"restore a name", shown([](NamesApi &a) { return a.restoreBrand("n1"); }),
         Sent::none("POST", "/api/business/names/n1/restore"), {{json("{}"), "done"}}},
        {"name logo upload", shown([](NamesApi &a) { return a.putBrandLogo("n1", QByteArray("\x89PNG\0\1", 6)); }),
         Sent{"PUT", "/api/business/names/n1/logo", "image/png", QByteArray("\x89PNG\0\1", 6)},
         {{json("{}"), "done"}}},
        {"name logo", shown([](NamesApi &a) { return a.brandLogo("n1"); }),
         Sent::none("GET", "/api/business/logos/n1"), {{file("PNG"), "bytes:PNG"}, {missing(), "none"}}},
        {"name for a client", shown([](NamesApi &a) { return a.brandForClient("c#1"); }),
         Sent::none("GET", "/api/business/names/for-client/c%231"),
         {{json(R"({"brandId":"n2"})"), "\"n2\""}, {json(R"({"brandId":2})"), "\"\""}}},
        {"income by name", shown([](ReportsApi &a) { return a.incomeByName("2024-05"); }),
         Sent::none("GET", "/api/reports/income-by-name?from=2024-05&to=2024-05"),
         {{json(R"({"names":[{"id":"n1","total":"10.50"}]})"), R"({"names":[{"id":"n1","total":"10.50"}]})"},
          {json("{}"), "{}"}}},
        {"change mark", shown([](SettingsApi &a) { return a.changes(); }), Sent::none("GET", "/api/changes"),
         {{json(R"({"mark":"m7"})"), "\"m7\""}, {json(R"({"mark":7})"), "none"}, {missing(), "none"},
          {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("x")), "error 500 boom"}}},
        {"licensed from", shown([](SettingsApi &a) { return a.setLicensedFrom("2024-01-01"); }),
         Sent::json("PUT", "/api/business/licensed", R"({"from":"2024-01-01"})"),
         {{json(R"({"business":{"id":"b1","licensedFrom":"2024-01-01"}})"),
           "business b1 licensed=\"2024-01-01\" sampleOff=false"},
          {json("{}"), "missing in response"},
          {json(R"({"business":[]})"), "missing in response"}}},
        {"sample off", shown([](SettingsApi &a) { return a.setSampleOff(true); }),
         Sent::json("PUT", "/api/business/sample", R"({"off":true})"),
         {{json(R"({"business":{"id":"b1","sampleOff":true}})"), "business b1 licensed=none sampleOff=true"},
          {json(R"({"business":{}})"), "business  licensed=none sampleOff=false"},
          {json("{}"), "missing in response"}}},
        {"exchange rate", shown([](DocsApi &a) { return a.exchangeRate("US D"); }),
         Sent::none("GET", "/api/exchange-rate?currency=US%20D"),
         {{json(R"({"rate":"3.7125","date":"2024-05-01"})"), "3.7125 @ 2024-05-01"},
          {json(R"({"rate":3.7})"), " @ "}}},
    };
}

} // namespace

// The endpoint table checks what is sent and how answers are read. The three tests after it check
// something a table row cannot show: which remembered answers are gone once a write has ended,
// well or badly.
class TestApiBusiness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, businessTable)
    void choosingABusinessForgetsEverything();
    void nameWritesForgetOnlyTheBusiness();
    void missingBusinessForgetsFirst();
};

void TestApiBusiness::choosingABusinessForgetsEverything()
{
    Fixture f;
    QVERIFY(f.start());
    // The refusal is deliberate: the cache has to be emptied even when the switch fails, so that
    // no answer of one business can be shown under another.
    f.server.on("POST", "/api/session/business", refused());
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[]})"));

    QCOMPARE(outcome(shown([](SettingsApi &a) { return a.selectBusiness("b2"); }), *f.api), REFUSED);
    // Looks at the whole cache, not just the two paths put in above, so an entry added by the
    // failed call itself would be noticed too.
    QVERIFY(f.http->cache().paths().isEmpty());
}

void TestApiBusiness::nameWritesForgetOnlyTheBusiness()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("DELETE", "/api/business/names/n1", json("{}"));
    QVERIFY(f.remember("/api/business/name-uses/n1", R"({"uses":[]})"));
    // This path starts with the same letters as /api/business but is a different segment.
    // Forgetting by a bare text prefix would wrongly drop it along with the names.
    QVERIFY(f.remember("/api/businesses", R"({"businesses":[]})"));

    // Both paths were remembered before the write, so the checks below tell apart what it drops
    // and what it leaves.
    QCOMPARE(outcome(shown([](NamesApi &a) { return a.deleteBrand("n1", true); }), *f.api), QStringLiteral("done"));
    QVERIFY(!f.remembered("/api/business/name-uses/n1"));
    QVERIFY(f.remembered("/api/businesses"));
}

// The write has ended when the answer turns out to lack the business: the stale
// answers are gone before the caller hears of it.
void TestApiBusiness::missingBusinessForgetsFirst()
{
    Fixture f;
    QVERIFY(f.start());
    // The server accepts the write and answers {}, so the failure arises on the client, when it
    // looks for the business in an answer that arrived in good order.
    f.server.on("PUT", "/api/business/sample", json("{}"));
    QVERIFY(f.remember("/api/business/settings", "{}"));

    QCOMPARE(outcome(shown([](SettingsApi &a) { return a.setSampleOff(false); }), *f.api),
             QStringLiteral("missing in response"));
    // Were the answer read first and the cache cleared afterwards, the failure would skip the
    // clearing and the old settings would go on being served.
    QVERIFY(!f.remembered("/api/business/settings"));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// below, after the class.
PELVO_TEST_GUILESS_MAIN(TestApiBusiness)
#include "tst_api_business.moc"
