// The signed-in user, support-view requests and the service's notices.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/SupportApi.h"
#include "Core/data/api/UserRecords.h"
#include "Core/data/records/Me.h"

using namespace ApiTest;

// An empty field prints as nothing, so a record read from {} gives " biz= rentals=false": a
// missing flag reads as false.
static QString show(const Me &m)
{
    return m.userId + u" biz=" + m.businessId + u" rentals=" + show(m.rentals);
}
// Each field keeps its bar even when empty, so the text shows which one was filled: id s2 with
// endsAt t2 alone gives "s2||t2|".
static QString show(const SupportView &v)
{
    return v.id + u'|' + v.by + u'|' + v.endsAt + u'|' + v.askExpiresAt;
}
// A side that the answer lacks, or gives as something other than an object, prints as none.
static QString show(const SupportViews &v)
{
    return u"ask=" + show(v.ask) + u" active=" + show(v.active);
}
// Five bars part the six fields; a notice that holds only its id gives "n3|||||".
static QString show(const PelvoNotice &n)
{
    return n.id + u'|' + n.body + u'|' + n.place + u'|' + n.at + u'|' + n.buttonLabel + u'|' + n.buttonUrl;
}

namespace {

// Each row pairs a call with the request it must send and the text each answer must read as. The
// ids "s 1" and "n/1" test the path encoding: a bare slash would split the id into two segments,
// so it must travel as n%2F1.
QList<Endpoint> userTable()
{
    // The notices row mixes shapes in one list: the plain string "skip" is dropped, a notice
    // without an id is kept, and a button that is not an object leaves label and url empty.
    return {
        {"me", shown([](AccountApi &a) { return a.me(); }), Sent::none("GET", "/api/me"),
         {{json(R"({"userId":"u1","businessId":"b1","rentals":true})"), "u1 biz=b1 rentals=true"},
          {json("{}"), " biz= rentals=false"}}},
        {"support view", shown([](SupportApi &a) { return a.supportView(); }), Sent::none("GET", "/api/support-view"),
         {{json(R"({"ask":{"id":"s1","by":"דנה","askExpiresAt":"t1"},"active":{"id":"s2","endsAt":"t2"}})"),
           "ask=s1|דנה||t1 active=s2||t2|"},
          {json(R"({"ask":"s1","active":{"id":"s2"}})"), "ask=none active=s2|||"},
          {json("{}"), "ask=none active=none"}}},
        {"answer a request", shown([](SupportApi &a) { return a.supportViewAnswer("s 1", false); }),
         Sent::json("POST", "/api/support-view/s%201/answer", R"({"yes":false})"), {{json("{}"), "done"}}},
        {"stop a view", shown([](SupportApi &a) { return a.supportViewStop("s2"); }),
         Sent::json("POST", "/api/support-view/s2/stop", "{}"), {{json("{}"), "done"}}},
        {"notices", shown([](NoticesApi &a) { return a.pelvoNotices(); }), Sent::none("GET", "/api/pelvo-notices"),
         {{json(R"({"notices":[{"id":"n1","body":"שלום","place":"home","at":"t",)"
                R"("button":{"label":"לפרטים","url":"https://x"}},"skip",)"
                R"({"body":"b","button":{"label":"L"}},{"id":"n3","button":"x"}]})"),
           "[n1|שלום|home|t|לפרטים|https://x, |b|||L|, n3|||||]"},
          {json("{}"), "[]"}}},
        {"close a notice", shown([](NoticesApi &a) { return a.pelvoNoticeClose("n/1"); }),
         Sent::json("POST", "/api/pelvo-notices/n%2F1/close", "{}"), {{json("{}"), "done"}}},
    };
}

} // namespace

class TestApiUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, userTable)
    void meKeepsTheBusinessForSealedData();
};

// The sealed bank operations pick their secret by the business of the last
// answer of me(); a failed read leaves it.
void TestApiUser::meKeepsTheBusinessForSealedData()
{
    Fixture f;
    QVERIFY(f.start());
    QCOMPARE(f.api->sealBusiness(), QString());
    // Handed out in this order, one to each me() below, so the calls must follow the list.
    f.server.queue("GET", "/api/me",
                   {json(R"({"userId":"u1","businessId":"b1"})"), json(R"({"userId":"u1","businessId":"b2"})"),
                    refused(), json(R"({"userId":"u1"})")});

    QCOMPARE(outcome(shown([](AccountApi &a) { return a.me(); }), *f.api), QStringLiteral("u1 biz=b1 rentals=false"));
    QCOMPARE(f.api->sealBusiness(), QStringLiteral("b1"));
    QCOMPARE(outcome(shown([](AccountApi &a) { return a.me(); }), *f.api), QStringLiteral("u1 biz=b2 rentals=false"));
    QCOMPARE(f.api->sealBusiness(), QStringLiteral("b2"));
    QCOMPARE(outcome(shown([](AccountApi &a) { return a.me(); }), *f.api), REFUSED);
    QCOMPARE(f.api->sealBusiness(), QStringLiteral("b2"));
    // This read succeeds without a businessId, so it clears the kept business, where the refused
    // read before it left b2.
    QCOMPARE(outcome(shown([](AccountApi &a) { return a.me(); }), *f.api), QStringLiteral("u1 biz= rentals=false"));
    QCOMPARE(f.api->sealBusiness(), QString());
}

PELVO_TEST_GUILESS_MAIN(TestApiUser)
#include "tst_api_user.moc"
