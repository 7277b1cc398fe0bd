// The bank operations: sealed accounts and transactions opened with the
// business's keys, the server's pages, and the search over sealed transactions
// made on the device with its minute-long, per-business keeping of the rows.

#include "core/data/api/ApiTestSupport.h"
#include "core/data/records/SealFixtures.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/LocalFile.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/BankSealOpener.h"
#include "Core/data/HttpFile.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/CashFilter.h"
#include "Core/data/records/Me.h"

#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThreadPool>
#include <QUrlQuery>

using namespace ApiTest;

// An absent field leaves its place empty, so an account whose details stayed sealed reads "a1||"
// and can be told from an opened one, "a1|600|12345".
static QString show(const CashAccount &a)
{
    return a.id + u'|' + a.branch + u'|' + a.number;
}
static QString show(const BankTx &t)
{
    return t.id + u'|' + t.name + u'|' + t.description;
}
// QMap walks its keys in ascending order, so the text does not depend on the order of the server's
// answer; an empty key comes first.
static QString show(const QMap<QString, QString> &m)
{
    QStringList parts;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        parts.append(it.key() + u'=' + it.value());
    return u'{' + parts.join(u',') + u'}';
}
// Rows are counted and not listed, which keeps the expected text short for pages of any size. A
// test that cares what the rows hold reads page.rows itself.
static QString show(const BankTxPage &p)
{
    QStringList days;
    for (auto it = p.days.cbegin(); it != p.days.cend(); ++it)
        days.append(it.key() + u':' + QString::number(it.value()));
    return u"rows=" + QString::number(p.rows.size()) + u" total=" + show(p.total) + u" credit=" + show(p.credit)
           + u" debit=" + show(p.debit) + u" days=[" + days.join(u',') + u']';
}

namespace {

// The two secrets differ so that b1 and b2 end up with different keys: rows sealed for one
// business cannot pass for rows of the other.
const QByteArray SECRET = QByteArray(32, '\x2A');
const QByteArray SECRET_B2 = QByteArray(32, '\x11');

// A client whose bank opener holds a secret for business b1 (and b2), and whose
// user is of business b1.
struct BankFixture : Fixture
{
    // Held by the fixture because the opener handed to the api is built on *lock.
    std::unique_ptr<BankLockStore> lock;

    // Call this before anything else in a test. start() has to succeed first, since the lock is
    // built from the fixture's secrets and prefs. The closing switch to b1 sends GET /api/me, so
    // request 0 is already used up when a test begins, and the first request of the test itself
    // has index 1.
    bool startSealed()
    {
        if (!start())
            return false;
        lock = std::make_unique<BankLockStore>(secrets, *prefs);
        // Each secret is stored under "bk:" and the business id. The entry for b3 is there but is
        // no base64, which gives a business with a record and no usable secret; b9, used below,
        // has no record at all.
        secrets->set(QStringLiteral("banklock"),
                     QString::fromUtf8(R"({"bk:b1":")" + SECRET.toBase64() + R"(","bk:b2":")" + SECRET_B2.toBase64()
                                       + R"(","bk:b3":"not base64!"})"));
        api->setBankOpener(std::make_shared<BankSealOpener>(*lock));
        return switchTo("b1");
    }

    // The client learns its business from the answer to me(), so a switch is one queued answer and
    // one call. That call adds one to requestCount(), which tests comparing counts across a switch
    // must allow for. A failed call comes back as false, so that the caller's QVERIFY reports it.
    bool switchTo(const QByteArray &business)
    {
        server.queue("GET", "/api/me", {json(R"({"businessId":")" + business + R"("})")});
        try {
            Async::waitFor(api->client<AccountApi>().me());
        } catch (...) {
            return false;
        }
        return true;
    }
};

// Any business other than b2 is sealed with SECRET. The id goes into the keys along with the
// secret, and the "tx" label matches what is sealed: accounts use "account" instead.
QString sealedTx(const QByteArray &business, const QByteArray &payload)
{
    const auto keys = BankSealKeys::of(business == "b2" ? SECRET_B2 : SECRET, QString::fromUtf8(business));
    return sealText(*keys, "tx", payload);
}

// Transactions t0 … t(count-1): every tenth is a rent payment in (credit 100),
// the others purchases out (debit 10), on the days 2024-01-01 … 2024-01-05 in turn;
// all sealed for the business.
ScriptedReply transactions(const RecordedRequest &r, int count, const QByteArray &business, bool withTotal = true)
{
    // Each text is sealed once per answer and shared by all rows of its kind, which keeps answers
    // of thousands of rows cheap.
    const QString rent = sealedTx(business, R"({"n":"דמי שכירות","d":"העברה","r":"1"})");
    const QString shop = sealedTx(business, R"({"n":"קניות","d":"כרטיס","r":"2"})");
    const QUrlQuery query(QString::fromUtf8(r.query()));
    const int offset = query.queryItemValue("offset").toInt();
    const int limit = query.queryItemValue("limit").toInt();
    QByteArray rows;
    // The end is cut to count: offset 2000 and limit 1000 of 2300 rows give t2000 to t2299, and an
    // offset past the end gives an empty list.
    for (int i = offset; i < std::min(count, offset + limit); ++i) {
        const bool isRent = i % 10 == 0;
        if (!rows.isEmpty())
            rows += ',';
        // The day is i % 5 + 1. Rents have i divisible by 10, so they all fall on 2024-01-01;
        // purchases fall on that day when i ends in 5, and twice as often on each of the other
        // four days.
        rows += R"({"id":"t)" + QByteArray::number(i) + R"(","date":"2024-01-0)" + QByteArray::number(i % 5 + 1)
                + R"(","type":")" + (isRent ? "credit" : "debit") + R"(","amount":")" + (isRent ? "100" : "10")
                + R"(","sealed":")" + (isRent ? rent : shop).toLatin1() + R"("})";
    }
    QByteArray body = R"({"transactions":[)" + rows + "]";
    if (withTotal)
        body += R"(,"total":)" + QByteArray::number(count);
    return json(body + "}");
}

// The period "all" adds nothing to the request, as the targets below show, so whatever else
// appears in a target comes from the word or from a field the test sets.
CashFilter everything(QString q)
{
    CashFilter filter;
    filter.period = QStringLiteral("all");
    filter.q = std::move(q);
    return filter;
}

// The lambda copies the filter and the numbers, so the call does not depend on the caller's
// variables. The result is text for failures too, such as REFUSED, so callers that need only the
// request can ignore it.
QString page(ApiCore &api, const CashFilter &filter, qint64 offset, qint64 limit)
{
    return outcome(shown([=](BankApi &a) { return a.bankTxPage(filter, offset, limit); }), api);
}

// Pass the requestCount() taken before the calls of interest, and the list holds their targets in
// the order of arrival.
QList<QByteArray> targets(const TestServer &server, int from)
{
    QList<QByteArray> list;
    for (int i = from; i < server.requestCount(); ++i)
        list.append(server.request(i).target);
    return list;
}

// Each entry is a name, a call, the request that call must send, and pairs of a server answer with
// the text the result must show. One request can thus be checked against several answers, such as
// a file and a missing one.
QList<Endpoint> bankTable()
{
    // Two rules are easy to break here. A device of nullopt leaves the parameter out while an
    // empty string sends "device="; suggestions instead drop empty values but do send a single
    // space. For account names a filled nickname beats bankName, a later entry with the same id
    // replaces the earlier one (a1 ends as its second nickname), an entry without id is kept under
    // the empty key, and the bare 3 is skipped.
    return {
        {"device keys", shown([](BankApi &a) { return a.bankKeys(std::nullopt); }), Sent::none("GET", "/api/bank/keys"),
         {{json(R"({"enabled":true,"devices":[]})"), R"({"enabled":true,"devices":[]})"}}},
        {"device keys, empty device", shown([](BankApi &a) { return a.bankKeys(QString()); }),
         Sent::none("GET", "/api/bank/keys?device="), {{json("{}"), "{}"}}},
        {"device keys of a device", shown([](BankApi &a) { return a.bankKeys(QStringLiteral("d 1/2")); }),
         Sent::none("GET", "/api/bank/keys?device=d%201%2F2"), {{json("{}"), "{}"}}},
        {"remove a device", shown([](BankApi &a) { return a.removeBankDevice("d1"); }), Sent::none("DELETE", "/api/bank/devices/d1"),
         {{json(R"({"devices":[]})"), R"({"devices":[]})"}}},
        {"cheque image", shown([](BankApi &a) { return a.chequeImage("c 1"); }), Sent::none("GET", "/api/bank/cheques/c%201/image"),
         {{file("JPG"), "bytes:JPG"}, {missing(), "none"}}},
        {"account names", shown([](BankApi &a) { return a.bankAccountNames(); }), Sent::none("GET", "/api/bank/accounts"),
         {{json(R"({"accounts":[{"id":"a1","nickname":"","bankName":"הפועלים"},{"id":"a2","nickname":"עסקי","bankName":"x"},)"
                R"({"bankName":"לאומי"},{"id":"a1","nickname":"שוב"},3]})"),
           "{=לאומי,a1=שוב,a2=עסקי}"}}},
        {"suggestions", shown([](BankApi &a) { return a.bankTxSuggest("t1", "", "", ""); }),
         Sent::none("GET", "/api/bank/transactions/t1/suggest"), {{json("{}"), "{}"}}},
        {"suggestions, why only", shown([](BankApi &a) { return a.bankTxSuggest("t1", "", "", "שכר דירה"); }),
         Sent::none("GET", "/api/bank/transactions/t1/suggest?why=%D7%A9%D7%9B%D7%A8%20%D7%93%D7%99%D7%A8%D7%94"),
         {{json("{}"), "{}"}}},
        {"suggestions, all three", shown([](BankApi &a) { return a.bankTxSuggest("t1", " ", "c&1", "w"); }),
         Sent::none("GET", "/api/bank/transactions/t1/suggest?payer=%20&client=c%261&why=w"), {{json("{}"), "{}"}}},
        {"remember a payer", shown([](BankApi &a) { return a.rememberPayer("דנה", "c1"); }),
         Sent::json("PUT", "/api/bank/payers", R"({"name":"דנה","clientId":"c1"})"), {{json("{}"), "done"}}},
    };
}

} // namespace

// BankSuggest has no text form of its own; the table only needs the call to succeed.
static QString show(const BankSuggest &)
{
    return QStringLiteral("{}");
}

// Each test builds its own fixture with its own server, so no answers or kept rows pass from one
// test to the next. What the tests do share is process-wide: the pinned clock and the thread
// pool's size, and both are put back after use.
class TestApi2Bank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    // Qt Test runs this after each test function. A failing QCOMPARE returns from the test at
    // once, so the clock is released here and not at the end of the test that pinned it.
    void cleanup() { pinCurrentInstant(std::nullopt); }
    API_ENDPOINT_TABLE(endpoints, bankTable)
    void accountsOpened();
    void serverPagesOpenTheirRows();
    void largePagesOpenInThePool();
    void blankSearchOrNoSecretGoesToTheServer();
    void searchOnTheDevice();
    void keptRowsServeLaterPages();
    void keptRowsBelongToOneBusiness();
    void fetchStops();
    void importZipAndCsv();
    void updateTransaction();
};

void TestApi2Bank::accountsOpened()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    const auto keys = BankSealKeys::of(SECRET, "b1");
    const QByteArray sealed = sealText(*keys, "account", R"({"b":"600","n":"12345"})").toLatin1();
    // Three kinds of entry: details sealed as text, a "sealed" that is merely true beside readable
    // details, and a bare string. The first is opened, the second keeps its own details, the third
    // is dropped.
    const QByteArray answer = R"({"accounts":[{"id":"a1","sealed":")" + sealed + R"("},)"
                              R"({"id":"a2","branch":"1","accountNumber":"2","sealed":true},"x"]})";
    f.server.on("GET", "/api/bank/accounts", json(answer));
    // The call is kept in a variable so that the same one runs against three clients that differ
    // in what they can open.
    const auto accounts = shown([](BankApi &a) { return a.bankAccounts(); });
    QCOMPARE(outcome(accounts, *f.api), QStringLiteral("[a1|600|12345, a2|1|2]"));

    // Without the secret the sealed details stay closed.
    QVERIFY(f.switchTo("b9"));
    // b9 has no stored secret. The list still succeeds, with a1's branch and number empty, so one
    // unopened account does not cost the user the others.
    QCOMPARE(outcome(accounts, *f.api), QStringLiteral("[a1||, a2|1|2]"));

    // Without an opener nothing is opened: the account as it came.
    Fixture plain;
    QVERIFY(plain.start());
    plain.server.on("GET", "/api/bank/accounts", json(answer));
    QCOMPARE(outcome(accounts, *plain.api), QStringLiteral("[a1||, a2|1|2]"));
}

void TestApi2Bank::serverPagesOpenTheirRows()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 3, "b1"); });
    // The answer holds t0, a credit of 100, yet credit shows 0 and days is empty: for a page
    // without a search word the client takes the sums from the server and does not add them up
    // from the rows.
    QCOMPARE(page(*f.api, everything(""), 0, 2), QStringLiteral("rows=2 total=3 credit=0 debit=0 days=[]"));
    // Index 1, because request 0 was the GET /api/me of startSealed(). An empty word also leaves
    // "q" out.
    QCOMPARE(f.server.request(1).target, QByteArray("/api/bank/transactions?offset=0&limit=2"));
    // Asked a second time because page() shows just the number of rows, and here the opened name
    // and description matter.
    const auto rows = Async::waitFor(f.api->client<BankApi>().bankTxPage(everything(""), 0, 2)).rows;
    QCOMPARE(show(rows), QStringLiteral("[t0|דמי שכירות|העברה, t1|קניות|כרטיס]"));

    // The server's totals and days as it sends them.
    f.server.on("GET", "/api/bank/transactions",
                json(R"({"transactions":[],"total":"7","credit":12.5,"debit":"x","days":{"2024-01-02":3,"2024-01-03":"2","x":true}})"));
    // Numbers are read leniently: "7" and "2" count as 7 and 2, while "x" and true become 0
    // without failing the page. The day key "x" is passed on unchecked.
    QCOMPARE(page(*f.api, everything(""), 0, 50),
             QStringLiteral("rows=0 total=7 credit=12.5 debit=0 days=[2024-01-02:3,2024-01-03:2,x:0]"));
}

// A page large enough to be opened and decoded in the thread pool, its rows in
// parts on several threads at once, opens every sealed row with the business's
// keys as a small page does, in the server's order; so does the full fetch of a
// search, its pages as large.
void TestApi2Bank::largePagesOpenInThePool()
{
    // Raised to at least 4 so that parts of a page can run side by side even on a machine with
    // fewer cores.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(threads, 4));
    // Restores the size on an early return from a failed check too. Being declared before the
    // fixture, it is destroyed after it, so the pool keeps its size until the fixture is gone.
    const auto restore = qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
    BankFixture f;
    QVERIFY(f.startSealed());
    constexpr int count = 3000;
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) {
        // Every answer is one page of all the rows, the search's fetch included.
        RecordedRequest all = r;
        // The recorded request is const, so a copy gets the new target. A search that asks for
        // fewer rows is thereby still given all 3000 in one answer.
        all.target = "/api/bank/transactions?offset=0&limit=" + QByteArray::number(count);
        return transactions(all, count, "b1");
    });
    const BankTxPage page = Async::waitFor(f.api->client<BankApi>().bankTxPage(everything(""), 0, count));
    QCOMPARE(page.rows.size(), qsizetype(count));
    for (int i = 0; i < count; ++i) {
        const BankTx &tx = page.rows[i];
        // The ids must run t0, t1, t2 and on, which fails if parts finished by different threads
        // are joined in the wrong order.
        QCOMPARE(tx.id, u"t" + QString::number(i));
        QCOMPARE(tx.name, i % 10 ? QStringLiteral("קניות") : QStringLiteral("דמי שכירות"));
        QCOMPARE(tx.description, i % 10 ? QStringLiteral("כרטיס") : QStringLiteral("העברה"));
        // The mark stays set after opening: it tells how the row arrived, not whether its text can
        // be read.
        QVERIFY(tx.sealed);
    }
    QCOMPARE(page.total, qint64(count));
    // Of 3000 rows every tenth is a rent, so 300 match, worth 300 × 100 = 30000, though the page
    // itself holds 2. Rows counted twice or lost between threads would show in these sums.
    QCOMPARE(outcome(shown([](BankApi &a) { return a.bankTxPage(everything("שכירות"), 0, 2); }), *f.api),
             QStringLiteral("rows=2 total=300 credit=30000 debit=0 days=[2024-01-01:300]"));
}

void TestApi2Bank::blankSearchOrNoSecretGoesToTheServer()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("GET", "/api/bank/transactions", json(R"({"transactions":[]})"));
    // Blanks alone are no search even though the secret is held, and they are not sent as "q"
    // either.
    page(*f.api, everything("   "), 0, 50);
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/bank/transactions?offset=0&limit=50"));

    QVERIFY(f.switchTo("b3")); // a secret that is no base64
    // Without a usable secret the server must search, so the trimmed word goes out with the
    // caller's own offset and limit. A search on the device would ask for offset 0 and limit 1000
    // with no word.
    page(*f.api, everything(" שכר "), 20, 50);
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/bank/transactions?q=%D7%A9%D7%9B%D7%A8&offset=20&limit=50"));

    Fixture plain; // no opener
    QVERIFY(plain.start());
    plain.server.on("GET", "/api/bank/transactions", json(R"({"transactions":[]})"));
    CashFilter filter = everything("x y");
    filter.type = QStringLiteral("in");
    page(*plain.api, filter, 0, 10);
    // In this query a space is written "+", unlike the "%20" of the suggestion requests above.
    QCOMPARE(plain.server.lastRequest().target, QByteArray("/api/bank/transactions?type=in&q=x+y&offset=0&limit=10"));
}

// The word may be part of a name or a description. For the card search the page's two rows are t1
// and t2, on the 2nd and 3rd; each of those days counts all its matches, 2300 / 5 = 460, not just
// the row on the page. The debit is 2070 × 10 = 20700.
void TestApi2Bank::searchOnTheDevice()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 2300, "b1"); });
    const int before = f.server.requestCount();

    // 230 rent payments match; the page holds 50 of them, the totals all 230.
    QCOMPARE(page(*f.api, everything("שכירות"), 0, 50),
             QStringLiteral("rows=50 total=230 credit=23000 debit=0 days=[2024-01-01:230]"));
    // The word is not sent. All rows are fetched 1000 at a time until the total of 2300 is
    // reached, so three requests go out, the last still asking for a full 1000 though 300 are
    // left.
    QCOMPARE(targets(f.server, before),
             (QList<QByteArray>{"/api/bank/transactions?offset=0&limit=1000", "/api/bank/transactions?offset=1000&limit=1000",
                                "/api/bank/transactions?offset=2000&limit=1000"}));

    // The card purchases: 2070 rows over four days; days count only the page's dates.
    QCOMPARE(page(*f.api, everything("כרטיס"), 0, 2),
             QStringLiteral("rows=2 total=2070 credit=0 debit=20700 days=[2024-01-02:460,2024-01-03:460]"));
}

void TestApi2Bank::keptRowsServeLaterPages()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 30, "b1"); });
    // A fixed instant makes the age of the kept rows exact: it is 0 until the test itself moves
    // the clock.
    const QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    pinCurrentInstant(start);

    page(*f.api, everything("קניות"), 0, 10);
    int sent = f.server.requestCount();
    // A later page within the minute: from the kept rows, whatever the word.
    QCOMPARE(page(*f.api, everything("קניות"), 10, 10), QStringLiteral("rows=10 total=27 credit=0 debit=270 days=[2024-01-01:3,2024-01-02:6,2024-01-03:6,2024-01-04:6,2024-01-05:6]"));
    // A different word is answered without a request because what is kept is the unsearched rows.
    // Offset 1 of the 3 rents leaves 2 on the page, while the total and the credit still cover all
    // 3.
    QCOMPARE(page(*f.api, everything("שכירות"), 1, 10), QStringLiteral("rows=2 total=3 credit=300 debit=0 days=[2024-01-01:3]"));
    QCOMPARE(f.server.requestCount(), sent);

    // A first page always fetches afresh.
    page(*f.api, everything("קניות"), 0, 10);
    QCOMPARE(f.server.requestCount(), sent + 1);
    sent = f.server.requestCount();

    // Another filter, or a minute gone: fetched again.
    CashFilter other = everything("קניות");
    other.status = QStringLiteral("open");
    page(*f.api, other, 10, 10);
    // Though the caller asked for offset 10, a fetch starts at 0, since the search needs all rows
    // of the filter before it can pick a page.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/bank/transactions?status=open&offset=0&limit=1000"));
    // Rows are kept for one filter at a time: the fetch for status "open" pushed out the first
    // filter's rows, so this call has to fetch again.
    page(*f.api, everything("קניות"), 10, 10);
    QCOMPARE(f.server.requestCount(), sent + 2);
    page(*f.api, everything("קניות"), 10, 10); // kept again for the first filter
    QCOMPARE(f.server.requestCount(), sent + 2);
    // Exactly 60 seconds after the rows were fetched they already count as too old; the limit
    // itself is not within the minute.
    pinCurrentInstant(start.addSecs(60));
    page(*f.api, everything("קניות"), 10, 10);
    QCOMPARE(f.server.requestCount(), sent + 3);
}

void TestApi2Bank::keptRowsBelongToOneBusiness()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 20, "b1"); });
    page(*f.api, everything("שכירות"), 0, 10);
    QCOMPARE(page(*f.api, everything("שכירות"), 1, 10), QStringLiteral("rows=1 total=2 credit=200 debit=0 days=[2024-01-01:2]"));
    const int sent = f.server.requestCount();

    // Another business within the minute: its own rows, never the kept ones.
    QVERIFY(f.switchTo("b2"));
    // The answers must now be sealed with b2's secret, as the search matches the opened text and
    // rows that stay closed would not match.
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 10, "b2"); });
    // Of b2's 10 rows just t0 is a rent, so offset 1 gives an empty page, and no days since days
    // follow the page's dates. Rows left over from b1 would show total=2.
    QCOMPARE(page(*f.api, everything("שכירות"), 1, 10), QStringLiteral("rows=0 total=1 credit=100 debit=0 days=[]"));
    QCOMPARE(f.server.requestCount(), sent + 2); // me, then the fetch

    // And back: the first business's rows are fetched again too.
    QVERIFY(f.switchTo("b1"));
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 20, "b1"); });
    QCOMPARE(page(*f.api, everything("שכירות"), 1, 10), QStringLiteral("rows=1 total=2 credit=200 debit=0 days=[2024-01-01:2]"));
    QCOMPARE(f.server.requestCount(), sent + 4);
}

void TestApi2Bank::fetchStops()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    int before = f.server.requestCount();
    // No total: one page only.
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) { return transactions(r, 1500, "b1", false); });
    // 1500 rows exist, but without a total the search ends after the first 1000 and finds 1000 /
    // 10 = 100 rents. The limit of 500 does not cut them.
    QCOMPARE(page(*f.api, everything("שכירות"), 0, 500), QStringLiteral("rows=100 total=100 credit=10000 debit=0 days=[2024-01-01:100]"));
    QCOMPARE(f.server.requestCount(), before + 1);

    // An empty page ends it, whatever the total says.
    before = f.server.requestCount();
    // The claimed total of 5000 would otherwise keep the fetch asking for pages that never bring a
    // row. The search reports the total it counted itself, which is 0.
    f.server.on("GET", "/api/bank/transactions", json(R"({"transactions":[],"total":5000})"));
    QCOMPARE(page(*f.api, everything("x"), 0, 50), QStringLiteral("rows=0 total=0 credit=0 debit=0 days=[]"));
    QCOMPARE(f.server.requestCount(), before + 1);

    // A failed page fails the search and keeps nothing.
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) {
        // The first 1000 rows arrive and the second page is refused, so the failure comes when
        // part of the rows is already at hand. That part is not returned as a result.
        return r.target.contains("offset=1000") ? refused() : transactions(r, 1500, "b1");
    });
    QCOMPARE(page(*f.api, everything("שכירות"), 0, 50), REFUSED);
    before = f.server.requestCount();
    // The offset is above 0 so that kept rows may be used. The clock is not pinned in this test,
    // so this relies on less than a minute having passed since the empty fetch.
    page(*f.api, everything("שכירות"), 10, 50); // the empty fetch above is what is kept
    QCOMPARE(f.server.requestCount(), before);
}

void TestApi2Bank::importZipAndCsv()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    f.server.on("POST", "/api/bank/import", json(R"({"imported":3})"));
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    {
        // The inner block ends the QFile's life, which flushes and closes it, so both bytes are on
        // disk before the upload reads them.
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("PK") == 2);
    }
    QCOMPARE(outcome(shown([archive](BankApi &a) {
                         return a.bankImportZip("גיבוי.zip", LocalFile::open(archive, 100));
                     }),
                     *f.api),
             QStringLiteral(R"({"imported":3})"));
    const RecordedRequest upload = f.server.lastRequest();
    QCOMPARE(upload.target, QByteArray("/api/bank/import"));
    // The upload carries the name given to the call, not the "a.zip" on disk, and writes it as
    // plain UTF-8 in the part's header. The file's bytes follow unchanged after the blank line.
    QVERIFY(upload.body.contains("name=\"file\"; filename=\"גיבוי.zip\"\r\nContent-Type: application/octet-stream\r\n\r\nPK\r\n"));

    f.server.on("GET", "/api/bank/transactions.csv", ScriptedReply::bytes(200, "a,b", "text/csv"));
    CashFilter filter = everything("שכר דירה");
    QVERIFY(Async::waitFor(f.api->client<BankApi>().bankCsv(filter)).has_value());
    // The export sends the word to the server even though b1's secret is held: unlike the list, it
    // is not searched on the device. It has no offset or limit, so an empty word leaves no query
    // at all.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/bank/transactions.csv?q=%D7%A9%D7%9B%D7%A8+%D7%93%D7%99%D7%A8%D7%94"));
    QVERIFY(Async::waitFor(f.api->client<BankApi>().bankCsv(everything(""))).has_value());
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/bank/transactions.csv"));
}

void TestApi2Bank::updateTransaction()
{
    BankFixture f;
    QVERIFY(f.startSealed());
    const QByteArray sealed = sealedTx("b1", R"({"n":"שם","d":"תיאור"})").toLatin1();
    // Three answers are queued for three runs of the same call, used in this order: a sealed
    // transaction, one that is no object, and a refusal.
    f.server.queue("POST", "/api/bank/transactions/t%201",
                   {json(R"({"transaction":{"id":"t 1","sealed":")" + sealed + R"("}})"), json(R"({"transaction":5})"), refused()});
    const auto update = shown([](BankApi &a) { return a.updateBankTx("t 1", parsed(R"({"class":"private","a":1})")); });
    QCOMPARE(outcome(update, *f.api), QStringLiteral("t 1|שם|תיאור"));
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"class":"private","a":1})"));
    // A "transaction" that is not an object gives an empty record and no failure, so a caller
    // cannot take a returned record as proof that the server sent one.
    QCOMPARE(outcome(update, *f.api), QStringLiteral("||"));

    // The answers are put in the cache just before the refused write, so that write alone can
    // account for their loss.
    QVERIFY(f.remember("/api/bank/transactions/t%201", "{}"));
    QVERIFY(f.remember("/api/bank/accounts", "{}"));
    QVERIFY(f.remember("/api/clients/c1", "{}"));
    // A refused write still drops what is remembered under /api/bank, the accounts included, while
    // the client's record stays.
    QCOMPARE(outcome(update, *f.api), REFUSED);
    QVERIFY(!f.remembered("/api/bank/transactions/t%201"));
    QVERIFY(!f.remembered("/api/bank/accounts"));
    QVERIFY(f.remembered("/api/clients/c1"));
}

PELVO_TEST_GUILESS_MAIN(TestApi2Bank)
#include "tst_api_bank.moc"
