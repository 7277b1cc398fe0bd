// The tax-authority connection and the allocation-only invoices; numbering,
// the second-factor status and the signed-in devices.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/Attention.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/Reminders.h"

using namespace ApiTest;

// The invoice reply carries just an id and a typeCode, so the other parts show what the reading
// derives: 320 comes out as tax_receipt, 999 as tax_invoice, and the origin is allocation for
// both.
static QString show(const Doc &d)
{
    return d.id + u'|' + d.type + u'|' + d.typeName + u'|' + d.origin;
}
// Status and daysLeft print as none when the reply lacks them, which keeps "not told" apart from a
// zero or an empty text. A daysLeft sent as the text "12.9" is expected as 12: the fraction is
// cut, not rounded.
static QString show(const Consent &c)
{
    return u"configured=" + show(c.configured) + u" connected=" + show(c.connected) + u" status=" + show(c.status)
           + u" daysLeft=" + show(c.daysLeft) + u" expired=" + show(c.expired);
}
static QString show(const ItaVerify &v)
{
    // Reference and date are joined as bare text while the two amounts go through show, so absence
    // looks different in each: a reply of just valid=true gives true|||none|none.
    return show(v.valid) + u'|' + v.reference + u'|' + v.invoiceDate + u'|' + show(v.amountBeforeVat) + u'|' + show(v.vatAmount);
}
static QString show(const Attention &a)
{
    // Wrong types do not fail the whole list: numberText 7 is not text and reads as none, totalIls
    // true reads as 0, and the 3 among the actions is dropped. The amount "12.50" keeps its final
    // zero, which a trip through a floating-point number would lose.
    return a.documentId + u'|' + show(a.numberText) + u'|' + show(a.totalIls) + u'|' + show(a.actions);
}
static QString show(const Series &s)
{
    // An empty series object prints as ||0|1, so an untold next number is 1 while untold digits
    // are 0.
    return s.type + u'|' + s.prefix + u'|' + show(s.digits) + u'|' + show(s.nextNumber);
}
static QString show(const NextNumber &n)
{
    // minIssueDate is optional and must be tested before it is dereferenced. A reply of
    // 2024-03-05T00:00:00Z is expected as 2024-03-05, the day alone.
    return n.text + u'|' + show(n.number) + u'|' + show(n.first) + u'|' + show(n.canSet) + u"|min="
           + (n.minIssueDate ? n.minIssueDate->toString() : QStringLiteral("none"));
}
static QString show(const MfaStatus &m)
{
    // An empty reply prints sms=false/true/ because texts falls back to true although available
    // falls back to false; the two defaults are separate.
    return u"fresh=" + show(m.fresh) + u" hours=" + show(m.freshWindowHours) + u" email=" + show(m.email) + u" sms="
           + show(m.sms.available) + u'/' + show(m.sms.texts) + u'/' + m.sms.phone;
}
static QString show(const Device &d)
{
    // The ip goes through show, so a null or absent address prints as none and a present one in
    // quotes; lastSeen is bare text and leaves an empty part when absent.
    return d.id + u'|' + show(d.current) + u'|' + show(d.ip) + u'|' + d.lastSeen;
}

namespace {

// Each row gives a name, a call, the request it must send, and pairs of reply and expected printed
// outcome. Further pairs in a row pin down defaults and wrong types for the same call.
QList<Endpoint> itaTable()
{
    // Optional arguments decide what is sent. A draft of nullopt leaves the query key out, an
    // empty draft still sends &draft=, and "d 1" travels as d%201. A next number of nullopt
    // likewise leaves nextNumber out of the body. A call can also fail after a good reply: connect
    // turns an http address into bad_address with status 0, and a series that is an array ends as
    // missing in response.
    return {
        {"allocation-only invoices", shown([](ItaApi &a) { return a.allocationInvoices(); }),
         Sent::none("GET", "/api/allocation-only?invoices=1"),
         {{json(R"({"items":[{"id":"a1","typeCode":320},"x",{"id":"a2","typeCode":999}]})"),
           "[a1|tax_receipt|חשבונית מס - קבלה|allocation, a2|tax_invoice|חשבונית מס|allocation]"},
          {json("{}"), "[]"}}},
        {"consent", shown([](ItaApi &a) { return a.consent(); }), Sent::none("GET", "/api/ita/consent"),
         {{json(R"({"consent":{"configured":true,"connected":true,"status":"active","daysLeft":"12.9"}})"),
           R"(configured=true connected=true status="active" daysLeft=12 expired=false)"},
          {json(R"({"consent":"x"})"), "configured=false connected=false status=none daysLeft=none expired=false"},
          {json("{}"), "configured=false connected=false status=none daysLeft=none expired=false"}}},
        {"connect", shown([](ItaApi &a) { return a.itaConnect(); }), Sent::none("POST", "/api/ita/connect"),
         {{json(R"({"url":"https://openapi.taxes.gov.il/consent?x=1"})"), "\"https://openapi.taxes.gov.il/consent?x=1\""},
          {json("{}"), "\"\""},
          {json(R"({"url":"http://openapi.taxes.gov.il/consent"})"), "error 0 bad_address"}}},
        {"disconnect", shown([](ItaApi &a) { return a.itaDisconnect(); }), Sent::none("POST", "/api/ita/disconnect"),
         {{json(R"({"message":"נותק"})"), "\"נותק\""}, {json("{}"), "\"\""}}},
        {"check", shown([](ItaApi &a) { return a.itaCheck(); }), Sent::none("POST", "/api/ita/check"),
         {{json(R"({"ms":812.9})"), "812"}, {json(R"({"ms":"97"})"), "97"}, {json(R"({"ms":null})"), "0"}, {json("{}"), "0"}}},
        {"verify", shown([](ItaApi &a) { return a.itaVerify("", "123"); }),
         Sent::json("POST", "/api/ita/verify", R"({"supplierTaxId":"","allocationNumber":"123"})"),
         {{json(R"({"valid":true})"), "true|||none|none"},
          {json(R"({"valid":true,"invoice":{"reference":"r","invoiceDate":"2024-01-01","amountBeforeVat":"100","vatAmount":18}})"),
           "true|r|2024-01-01|100|18"}}},
        {"attention", shown([](ItaApi &a) { return a.attention(); }), Sent::none("GET", "/api/ita/attention"),
         {{json(R"({"documents":[{"documentId":"d1","totalIls":"12.50","actions":["retry",3],"numberText":7},)"
                R"(1,{"documentId":"d2","totalIls":true}]})"),
           "[d1|none|12.50|[retry], d2|none|0|[]]"},
          {json("{}"), "[]"}}},
        // Numbering and devices.
        {"numbering", shown([](DocSettingsApi &a) { return a.numbering(); }), Sent::none("GET", "/api/numbering"),
         {{json(R"({"series":[{"type":"receipt","prefix":"R","digits":4,"nextNumber":"12"},null,{}]})"), "[receipt|R|4|12, ||0|1]"},
          {json("{}"), "[]"}}},
        {"next number", shown([](DocsApi &a) { return a.nextNumber("tax_invoice", std::nullopt); }),
         Sent::none("GET", "/api/numbering/next?type=tax_invoice"),
         {{json(R"({"numberText":"0012","nextNumber":12,"first":true,"minIssueDate":"2024-03-05T00:00:00Z"})"),
           "0012|12|true|false|min=2024-03-05"},
          {json("{}"), "|1|false|false|min=none"}}},
        {"next number of a draft", shown([](DocsApi &a) { return a.nextNumber("tax_invoice", QStringLiteral("d 1")); }),
         Sent::none("GET", "/api/numbering/next?type=tax_invoice&draft=d%201"), {{json("{}"), "|1|false|false|min=none"}}},
        {"next number, empty draft", shown([](DocsApi &a) { return a.nextNumber("x", QString()); }),
         Sent::none("GET", "/api/numbering/next?type=x&draft="), {{json("{}"), "|1|false|false|min=none"}}},
        {"first number", shown([](DocsApi &a) { return a.setFirstNumber("tax_invoice", 1000); }),
         Sent::json("PUT", "/api/numbering/tax_invoice", R"({"nextNumber":1000})"), {{json("{}"), "done"}}},
        {"series", shown([](DocSettingsApi &a) { return a.setNumbering("receipt", "R-", 4, std::nullopt); }),
         Sent::json("PUT", "/api/numbering/receipt", R"({"prefix":"R-","digits":4})"),
         {{json(R"({"series":{"type":"receipt","prefix":"R-","digits":4}})"), "receipt|R-|4|1"},
          {json(R"({"series":[]})"), "missing in response"}}},
        {"series with a next number", shown([](DocSettingsApi &a) { return a.setNumbering("receipt", "", 6, 1000); }),
         Sent::json("PUT", "/api/numbering/receipt", R"({"prefix":"","digits":6,"nextNumber":1000})"),
         {{json(R"({"series":{"type":"receipt"}})"), "receipt||0|1"}}},
        {"second factor", shown([](AccountApi &a) { return a.mfaStatus(); }), Sent::none("GET", "/api/mfa"),
         {{json(R"({"fresh":true,"freshWindowHours":"12","email":true,"sms":{"available":true,"texts":false,"phone":"050"}})"),
           "fresh=true hours=12 email=true sms=true/false/050"},
          {json("{}"), "fresh=false hours=0 email=false sms=false/true/"}}},
        {"devices", shown([](AccountApi &a) { return a.devices(); }), Sent::none("GET", "/api/session/devices"),
         {{json(R"({"devices":[{"id":"s1","current":true,"ip":null,"lastSeen":"t"},2,{"id":"s2","ip":"1.2.3.4"}]})"),
           R"([s1|true|none|t, s2|false|"1.2.3.4"|])"},
          {json("{}"), "[]"}}},
        {"sign the others out", shown([](AccountApi &a) { return a.revokeOthers(); }), Sent::none("POST", "/api/session/devices/revoke"),
         {{json(R"({"revoked":3})"), "3"}, {json("{}"), "0"}}},
    };
}

} // namespace

class TestApi2Ita : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once, before the first test slot, so the defaults are in place
    // before a test makes its Fixture.
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, itaTable)
    void failedWritesForgetTheirFamily();
    void signingOthersOutForgetsEverything();
};

// Both writes fail, each in its own way, and the remembered replies of their family must go all
// the same: after a failure the client cannot be sure that the server changed nothing.
void TestApi2Ita::failedWritesForgetTheirFamily()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/ita/disconnect", refused());
    // An empty object is a successful reply without the series that setNumbering reads back, so
    // this write fails on its answer and not by a refusal.
    f.server.on("PUT", "/api/numbering/receipt", json("{}"));
    QVERIFY(f.remember("/api/ita/consent", "{}"));
    QVERIFY(f.remember("/api/numbering", "{}"));
    QVERIFY(f.remember("/api/numbering/next?type=tax_invoice", "{}"));
    QCOMPARE(outcome(shown([](ItaApi &a) { return a.itaDisconnect(); }), *f.api), REFUSED);
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<ItaApi>().consent(); }));
    // The limit of the rule: a failed disconnect drops the consent but leaves numbering alone. It
    // also proves the entry was still there before the next write.
    QVERIFY(f.remembered("/api/numbering"));

    // A series saved for one type forgets the list and every next number.
    QCOMPARE(outcome(shown([](DocSettingsApi &a) { return a.setNumbering("receipt", "R", 4, std::nullopt); }), *f.api),
             QStringLiteral("missing in response"));
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<DocSettingsApi>().numbering(); }));
    QVERIFY(!f.remembered("/api/numbering/next?type=tax_invoice"));
}

void TestApi2Ita::signingOthersOutForgetsEverything()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/session/devices/revoke", json(R"({"revoked":3})"));
    // The peek at the end says something only if this is the path that clients() reads, query
    // included.
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    QVERIFY(f.remember("/api/numbering", "{}"));
    QCOMPARE(outcome(shown([](AccountApi &a) { return a.revokeOthers(); }), *f.api), QStringLiteral("3"));
    // Asked of the cache as a whole, so a leftover entry of any family fails here, not just the
    // two stored above.
    QVERIFY(f.http->cache().paths().isEmpty());
    QVERIFY(!f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); }));
}

// Q_OBJECT is used in a .cpp file, so the generated .moc has to be included after the class;
// without it the meta-object code is not compiled in and the link fails.
PELVO_TEST_GUILESS_MAIN(TestApi2Ita)
#include "tst_api_ita.moc"
