// The landlords' area: rentals page, switch, buildings, leases, months, files,
// tenants' cheques and charges.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/data/records/RentalsPageIndex.h"

using namespace ApiTest;

// Checks the calls of the landlords' area against a scripted server: the request that goes out,
// and the record made from the answer. Two tables hold the cases, one for the page, leases,
// buildings and files, the other for cheques and charges. A row runs its call, compares the
// request, then compares each reply's decoded result as text made by the show overloads. A last
// test looks at which remembered answers a lease write drops. The texts nest, so a change to how a
// lease is shown alters the expected text of most rows.
static QString show(const Rental &r)
{
    return u"lease " + r.id + u' ' + r.clientName;
}
// The list of missing members is part of the text, so a draft lacking nothing ends in "[]" and one
// without a rent in "[rent]".
static QString show(const RentalDraft &d)
{
    return u"draft " + d.id + u' ' + show(d.missing);
}
// The suffix appears only when rentalsIndexOf finds nothing for the page. No expected text
// contains it, so a page decoded without its index fails its row, even when the page is empty.
static QString show(const RentalsPage &p)
{
    // A page comes with the index of its leases made beside its decoding.
    return u"page " + show(p.rentals) + u" period=" + p.period + u" drafts=" + show(p.drafts)
         + (rentalsIndexOf(p) ? QString() : QStringLiteral(" without its index"));
}
static QString show(const RentalOffer &o)
{
    return u"offer " + o.clientId;
}
// The offer may be absent: an answer with "offer":"x" shows "none", since text is not an object.
static QString show(const RentalSwitch &s)
{
    return u"on=" + show(s.on) + u' ' + show(s.offer);
}
// The lease may be absent while the period and flags are still read. The answer to a month change
// brings only `doc` and shows "none period=2024-06 counted=false moved=true".
static QString show(const RentalDocCard &c)
{
    return show(c.rental) + u" period=" + c.period + u" counted=" + show(c.counted) + u" moved=" + show(c.moved);
}
// Lease and draft are separate and may each be absent, so an answer can show either, both or "none
// / none".
static QString show(const RentalSaved &s)
{
    return show(s.rental) + u" / " + show(s.draft);
}
// The document id is quoted, which makes an answer without one visible as doc="" beside the lease.
static QString show(const LeaseDoc &l)
{
    return show(l.rental) + u" doc=" + show(l.documentId);
}
static QString show(const Doc &d)
{
    return u"doc " + d.id + u' ' + d.type;
}
// The email part is kept as the JSON object that was sent. Any other kind, such as true, shows as
// "none", and so does a document given as bare text.
static QString show(const CheckMinus &m)
{
    return show(m.rental) + u" / " + show(m.document) + u" / " + show(m.email);
}

namespace {

// The usual answer of calls that give back a single lease, shared so that their rows differ only
// in the request.
const QByteArray LEASE = R"({"rental":{"id":"r1","clientName":"דנה"}})";
const QString LEASE_SHOWN = QStringLiteral("lease r1 דנה");
// A lease with empty members, not an absent one: "lease ", an empty id, a space and an empty name
// leave two spaces at the end. Calls that return the lease itself give this for "{}", where those
// with an optional lease give "none".
const QString NO_LEASE_SHOWN = QStringLiteral("lease  ");

// Made afresh for the call and for the expected body, so the two agree as long as both come from
// the same values. The rows thus check that the whole form is sent, not how json() writes it.
RentalInput form()
{
    RentalInput in;
    in.clientId = QStringLiteral("c1");
    in.address = QStringLiteral("הרצל 1");
    in.rent = QStringLiteral("4500.00");
    in.guaranteeAmount = QStringLiteral("1000");
    return in;
}

// Requests worth noting: an empty month asks for /api/rentals without a query, while "2024/04" is
// encoded as month=2024%2F04. Ids and months in a path are encoded as one segment, so the month
// "2024/05" becomes 2024%2F05. makeTenant posts to the same path as createRental but sends just
// the client id. endRental sends "{}" to end a lease and adds "undo":true only to take that back.
// A building without units still sends an empty list, and a unit without a floor sends "".
QList<Endpoint> rentalTable()
{
    // Answers worth noting: a lease is read from the `rental` member, so {"id":"r1"} at the top
    // gives an empty lease, as does a `rental` that is an array. The switch counts as on only for
    // a real true, not for the text "true". The number 3 among the rentals is skipped and the
    // leases around it keep their order. A lease file the server does not have gives none instead
    // of a failure, and a building answer without an id gives an empty string.
    return {
        {"page of this month", shown([](RentalsApi &a) { return a.rentals(QString()); }),
         Sent::none("GET", "/api/rentals"),
         {{json(R"({"rentals":[{"id":"r1"},3,{"id":"r2"}],"month":{"period":"2024-05"},"drafts":[{"id":"d1"}]})"),
           "page [lease r1 , lease r2 ] period=2024-05 drafts=[draft d1 []]"},
          {json("{}"), "page [] period= drafts=[]"}}},
        {"page of a month", shown([](RentalsApi &a) { return a.rentals("2024/04"); }),
         Sent::none("GET", "/api/rentals?month=2024%2F04"), {{json("{}"), "page [] period= drafts=[]"}}},
        {"switch", shown([](RentalsApi &a) { return a.rentalSwitch(); }), Sent::none("GET", "/api/rentals/switch"),
         {{json(R"({"on":true,"offer":{"clientId":"c1"}})"), "on=true offer c1"},
          {json(R"({"on":"true","offer":"x"})"), "on=false none"}}},
        {"switch set", shown([](RentalsApi &a) { return a.setRentalSwitch(false); }),
         Sent::json("PUT", "/api/rentals/switch", R"({"on":false})"),
         {{json(R"({"on":false,"offer":{"clientId":"c2"}})"), "on=false offer c2"}, {json("{}"), "on=false none"}}},
        {"offer closed", shown([](RentalsApi &a) { return a.closeRentalOffer(); }),
         Sent::json("POST", "/api/rentals/offer/close", "{}"), {{json("{}"), "done"}}},
        {"unit removed", shown([](RentalsApi &a) { return a.deleteRentalUnit("u 1"); }),
         Sent::none("DELETE", "/api/rentals/units/u%201"), {{json("{}"), "done"}}},
        {"new building", shown([](RentalsApi &a) {
             return a.newRentalBuilding("בניין", "הרצל 1", {{"1", "apartment", "2"}, {"חנות", "shop", ""}});
         }),
         Sent::json("POST", "/api/rentals/buildings",
                    R"({"name":"בניין","address":"הרצל 1","units":[{"name":"1","kind":"apartment","floor":"2"},)"
                    R"({"name":"חנות","kind":"shop","floor":""}]})"),
         {{json(R"({"buildingId":"bl1"})"), "\"bl1\""}, {json("{}"), "\"\""}}},
        {"new building without units", shown([](RentalsApi &a) { return a.newRentalBuilding("b", "a", {}); }),
         Sent::json("POST", "/api/rentals/buildings", R"({"name":"b","address":"a","units":[]})"),
         {{json("{}"), "\"\""}}},
        {"lease", shown([](RentalsApi &a) { return a.rental("r/1"); }), Sent::none("GET", "/api/rentals/r%2F1"),
         {{json(LEASE), LEASE_SHOWN}, {json(R"({"id":"r1"})"), NO_LEASE_SHOWN}}},
        {"rent card", shown([](RentalsApi &a) { return a.rentalDoc("d1"); }), Sent::none("GET", "/api/rentals/doc/d1"),
         {{json(R"({"rental":{"id":"r1"},"doc":{"period":"2024-05","counted":true,"moved":true}})"),
           "lease r1  period=2024-05 counted=true moved=true"},
          {json("{}"), "none period= counted=false moved=false"}}},
        {"rent card month", shown([](RentalsApi &a) { return a.setRentalDocMonth("d1", "2024-06"); }),
         Sent::json("PUT", "/api/rentals/doc/d1/month", R"({"period":"2024-06"})"),
         {{json(R"({"doc":{"period":"2024-06","moved":true}})"), "none period=2024-06 counted=false moved=true"}}},
        {"new lease", shown([](RentalsApi &a) { return a.createRental(form()); }),
         Sent::json("POST", "/api/rentals", form().json().description()),
         {{json(R"({"rental":{"id":"r3"}})"), "lease r3  / none"},
          {json(R"({"draft":{"id":"d2","missing":["rent"]}})"), "none / draft d2 [rent]"},
          {json("{}"), "none / none"}}},
        {"make a tenant", shown([](RentalsApi &a) { return a.makeTenant("c 9"); }),
         Sent::json("POST", "/api/rentals", R"({"clientId":"c 9"})"),
         {{json(R"({"rental":{"id":"r4"},"draft":{"id":"d4"}})"), "lease r4  / draft d4 []"}}},
        {"lease draft removed", shown([](RentalsApi &a) { return a.deleteRentalDraft("rd/1 x"); }),
         Sent::none("DELETE", "/api/rentals/drafts/rd%2F1%20x"), {{json("{}"), "done"}}},
        {"lease updated", shown([](RentalsApi &a) { return a.updateRental("r1", form()); }),
         Sent::json("PUT", "/api/rentals/r1", form().json().description()),
         {{json(LEASE), LEASE_SHOWN}, {json("{}"), NO_LEASE_SHOWN}}},
        {"rent step", shown([](RentalsApi &a) { return a.rentStep("r1", "5000", "2024-07-01"); }),
         Sent::json("POST", "/api/rentals/r1/rent", R"({"rent":"5000","from":"2024-07-01"})"),
         {{json(LEASE), LEASE_SHOWN}}},
        {"month marked", shown([](RentalsApi &a) { return a.markRentalMonth("r1", "2024/05", "paid"); }),
         Sent::json("PUT", "/api/rentals/r1/months/2024%2F05/mark", R"({"state":"paid"})"),
         {{json(LEASE), LEASE_SHOWN}, {json(R"({"rental":[]})"), NO_LEASE_SHOWN}}},
        {"lease ended", shown([](RentalsApi &a) { return a.endRental("r1", false); }),
         Sent::json("POST", "/api/rentals/r1/end", "{}"), {{json(LEASE), LEASE_SHOWN}}},
        {"end undone", shown([](RentalsApi &a) { return a.endRental("r1", true); }),
         Sent::json("POST", "/api/rentals/r1/end", R"({"undo":true})"), {{json(LEASE), LEASE_SHOWN}}},
        {"lease file", shown([](RentalsApi &a) { return a.rentalFile("f1"); }),
         Sent::none("GET", "/api/rentals/files/f1"), {{file("PDF"), "bytes:PDF"}, {missing(), "none"}}},
        {"lease file removed", shown([](RentalsApi &a) { return a.rentalFileDelete("f1"); }),
         Sent::none("DELETE", "/api/rentals/files/f1"), {{json("{}"), "done"}}},
    };
}

// Cheque and charge calls address the cheque or charge by its own id, without the lease's, and
// most of them answer with the lease as it now stands. Only the receipt for the cheques goes
// through the lease. Actions without arguments still post "{}", while removals send no body. The
// minus receipt trims its reason, newlines and tabs included, and sends "" when nothing is left.
QList<Endpoint> chequeTable()
{
    // The new document's id has a different name in different answers. A receipt and a deposit
    // give it as `documentId`, a returned cheque as `issuedDocumentId`. The second reply of
    // "cheque returned" pins this down: a `documentId` of "d6" is passed over and the id stays
    // empty. A charge's bill, like a lease file, gives none when it is not there.
    return {
        {"cheques receipt", shown([](RentalsApi &a) { return a.createChecksReceipt("r1"); }),
         Sent::json("POST", "/api/rentals/r1/checks/receipt", "{}"),
         {{json(R"({"rental":{"id":"r1","clientName":"דנה"},"documentId":"d9"})"), LEASE_SHOWN + u" doc=\"d9\""},
          {json("{}"), NO_LEASE_SHOWN + u" doc=\"\""}}},
        {"cheque removed", shown([](RentalsApi &a) { return a.deleteCheck("k 1"); }),
         Sent::none("DELETE", "/api/rentals/checks/k%201"), {{json(LEASE), LEASE_SHOWN}}},
        {"cheque deposited", shown([](RentalsApi &a) { return a.depositCheck("k1"); }),
         Sent::json("POST", "/api/rentals/checks/k1/deposit", "{}"),
         {{json(R"({"rental":{"id":"r1","clientName":"דנה"},"documentId":"d8"})"), LEASE_SHOWN + u" doc=\"d8\""},
          {json(LEASE), LEASE_SHOWN + u" doc=\"\""}}},
        {"cheque returned", shown([](RentalsApi &a) { return a.returnCheck("k1"); }),
         Sent::json("POST", "/api/rentals/checks/k1/return", "{}"),
         {{json(R"({"rental":{"id":"r1","clientName":"דנה"},"issuedDocumentId":"d7"})"), LEASE_SHOWN + u" doc=\"d7\""},
          {json(R"({"documentId":"d6"})"), NO_LEASE_SHOWN + u" doc=\"\""}}},
        {"minus receipt", shown([](RentalsApi &a) { return a.minusCheck("k1", " \n חזר מהבנק\t\n", true); }),
         Sent::json("POST", "/api/rentals/checks/k1/minus-receipt", R"({"reason":"חזר מהבנק","send":true})"),
         {{json(R"({"rental":{"id":"r1","clientName":"דנה"},"document":{"id":"m1","type":"receipt"},)"
                R"("email":{"status":"sent"}})"),
           LEASE_SHOWN + u" / doc m1 receipt / {\"status\":\"sent\"}"},
          {json(R"({"document":"m1","email":true})"), NO_LEASE_SHOWN + u" / none / none"}}},
        {"minus receipt, blank reason", shown([](RentalsApi &a) { return a.minusCheck("k1", " \n ", false); }),
         Sent::json("POST", "/api/rentals/checks/k1/minus-receipt", R"({"reason":"","send":false})"),
         {{json("{}"), NO_LEASE_SHOWN + u" / none / none"}}},
        {"cheque undone", shown([](RentalsApi &a) { return a.undoCheck("k1"); }),
         Sent::json("POST", "/api/rentals/checks/k1/undo", "{}"), {{json(LEASE), LEASE_SHOWN}}},
        {"charge stopped", shown([](RentalsApi &a) { return a.stopCharge("h1"); }),
         Sent::json("POST", "/api/rentals/charges/h1/stop", "{}"), {{json(LEASE), LEASE_SHOWN}}},
        {"charge removed", shown([](RentalsApi &a) { return a.deleteCharge("h1"); }),
         Sent::none("DELETE", "/api/rentals/charges/h1"), {{json(LEASE), LEASE_SHOWN}, {json("{}"), NO_LEASE_SHOWN}}},
        {"charge bill", shown([](RentalsApi &a) { return a.chargeFile("h/1"); }),
         Sent::none("GET", "/api/rentals/charges/h%2F1/file"), {{file("BILL"), "bytes:BILL"}, {missing(), "none"}}},
    };
}

} // namespace

class TestApiRentals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    // Each table has its own line here; a table that is not named in the class would have none of
    // its rows run.
    API_ENDPOINT_TABLE(rentals, rentalTable)
    API_ENDPOINT_TABLE(cheques, chequeTable)
    void leaseWritesForgetDocumentsToo();
};

// Leases draft documents: a write under "/api/rentals" also drops the document
// lists, and nothing else.
void TestApiRentals::leaseWritesForgetDocumentsToo()
{
    Fixture f;
    QVERIFY(f.start());
    // The write is refused on purpose, so what is dropped below cannot depend on the server having
    // accepted it.
    f.server.on("POST", "/api/rentals/checks/k1/undo", refused());
    // The answers are seeded before the write, one for each of three areas: the first two should
    // go and the third should stay.
    QVERIFY(f.remember("/api/rentals", "{}"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[]})"));
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));

    // Comparing with REFUSED proves that the call reached the scripted refusal and did not fail
    // earlier for some other reason.
    QCOMPARE(outcome(shown([](RentalsApi &a) { return a.undoCheck("k1"); }), *f.api), REFUSED);
    QVERIFY(!f.remembered("/api/rentals"));
    QVERIFY(!f.remembered("/api/documents"));
    // Marks the limit of the forgetting: without this check, a write that dropped everything
    // remembered would pass too.
    QVERIFY(f.remembered("/api/clients?status=all"));
}

PELVO_TEST_GUILESS_MAIN(TestApiRentals)
#include "tst_api_rentals.moc"
