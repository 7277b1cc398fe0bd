// The new-client sheet's registry lookups (the name proposed only after the wait
// and only for the newest typing, the company number found or not, a failed
// registry counting as none) and the statement sheet's read with its failures.

#include "core/ui/AppModelTestSupport.h"

#include "Core/FakeClock.h"
#include "Core/ui/clients/NewClientModel.h"
#include "Core/ui/clients/StatementModel.h"
#include "tests/TestMain.h"

#include <QSignalSpy>

#include <chrono>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Checks the registry searches of NewClientModel and the load of StatementModel against scripted
// replies. Name and number searches ask the same registry address and answer by signals, which a
// QSignalSpy collects; the statement model is instead polled until it holds a statement or an
// error. The name search waits on a clock the test advances by hand, while the number search needs
// no such push. These two hits serve both searches: an active company and an inactive one.
const QByteArray HITS = R"({"results":[{"number":"515555555","name":"נגרות השרון בע״מ","kind":"company","status":"פעילה","active":true},)"
                        R"({"number":"516666666","name":"נגרות הגליל בע״מ","kind":"company","status":"מחוקה","active":false}]})";

// The tax number is empty by default because a typed one rules out the search by name.
NewClientFields company(const QString &name, const QString &tax = QString())
{
    NewClientFields f;
    f.kind = QStringLiteral("company");
    f.name = name;
    f.tax = tax;
    return f;
}

using Sheet = AppFixture;

} // namespace

class TstNewClientModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameWaitsForTheLastTyping();
    void number_data();
    void number();
    void statement_data();
    void statement();
};

// Two typings in a row must end in one request, for the second text. The clock moves by advance(),
// so the test does not sleep through the wait.
void TstNewClientModel::nameWaitsForTheLastTyping()
{
    Sheet s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/registry", json(HITS));
    FakeClock clock;
    ModelPtr<NewClientModel> model(new NewClientModel(*s.app));
    QSignalSpy hits(model.get(), &NewClientModel::hitsFound);
    model->suggest(company(QStringLiteral("נגר")), true, QString());
    clock.advance(200ms);
    model->suggest(company(QStringLiteral("נגרות")), true, QString()); // the newer typing replaces the wait
    // The full wait counted from the second typing, after which its search is due.
    clock.advance(std::chrono::milliseconds(NewClientModel::SEARCH_WAIT_MS));
    QVERIFY(until([&] { return hits.size() == 1; }));
    // The inactive company is passed on too; the model does not filter it out.
    QCOMPARE(hits.first().first().value<QList<RegistryHit>>().size(), 2);
    const QList<RecordedRequest> asked = s.f.server.requestsTo("GET", "/api/registry");
    // A single request shows that the first typing was dropped before it reached the server.
    QCOMPARE(asked.size(), 1);
    // The Hebrew query is percent-encoded in the recorded target, so it is decoded before
    // comparing.
    QVERIFY(QUrl::fromPercentEncoding(asked.first().target).endsWith(QStringLiteral("q=נגרות")));

    // Not searched (the field left): none at once, nothing asked.
    model->suggest(company(QStringLiteral("נגרות")), false, QString());
    // Read without waiting, so the empty list must be emitted inside suggest() itself: the count
    // goes from 1 to 2.
    QCOMPARE(hits.size(), 2);
    QVERIFY(hits.last().first().value<QList<RegistryHit>>().isEmpty());
    QCOMPARE(s.f.count("GET", "/api/registry"), 1);
}

void TstNewClientModel::number_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("asked");
    // The hyphens are dropped, 51-555555-5 becoming 515555555, which is the number of the first
    // hit.
    QTest::newRow("listed") << "51-555555-5" << json(HITS) << "נגרות השרון בע״מ" << 1;
    QTest::newRow("not listed") << "515555555" << json(R"({"results":[]})") << "" << 1;
    QTest::newRow("registry down") << "515555555" << ScriptedReply::error(503, "down", QStringLiteral("x")) << "" << 1;
    // Eight digits are one short. The hits are scripted all the same, so a request sent by mistake
    // would show in the count and in the name.
    QTest::newRow("too short") << "51555555" << json(HITS) << "" << 0;
}

void TstNewClientModel::number()
{
    QFETCH(QString, typed);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, found);
    QFETCH(int, asked);
    Sheet s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/registry", reply);
    ModelPtr<NewClientModel> model(new NewClientModel(*s.app));
    QSignalSpy numbers(model.get(), &NewClientModel::numberFound);
    model->lookNumber(company(QString(), typed));
    // The signal comes in every row, even when nothing is asked, so a caller waiting for it is not
    // left hanging.
    QVERIFY(until([&] { return numbers.size() == 1; }));
    // The signal carries an optional: a number not listed, a failed registry and a short number
    // all arrive as no hit, read here as an empty name.
    const auto hit = numbers.first().first().value<std::optional<RegistryHit>>();
    QCOMPARE(hit ? hit->name : QString(), found);
    QCOMPARE(s.f.count("GET", "/api/registry"), asked);
}

// In the items column -1 stands for no statement at all, which keeps it apart from a statement
// with zero items.
void TstNewClientModel::statement_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("error");
    QTest::newRow("read") << json(R"({"clientName":"אבי","email":"avi@example.com","total":"130","items":[{"id":"i1","typeName":"חשבונית מס","number":"1","open":"130","currency":"ILS"}]})")
                          << 1 << "";
    QTest::newRow("refused") << ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה")) << -1
                             << "אין הרשאה";
    // Without words from the server the model falls back to its own text.
    QTest::newRow("refused without words") << ScriptedReply::error(500, "server", QString()) << -1
                                           << "החשבוניות לא נטענו";
}

void TstNewClientModel::statement()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, items);
    QFETCH(QString, error);
    Sheet s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/clients/c1/statement", reply);
    ModelPtr<StatementModel> model(new StatementModel(*s.app, QStringLiteral("c1")));
    model->load();
    // Ends on either result, so a refused row does not run into the timeout.
    QVERIFY(until([&] { return model->statement() || model->error(); }));
    QCOMPARE(model->statement() ? int(model->statement()->items.size()) : -1, items);
    QCOMPARE(model->error().value_or(QString()), error);
    // The statement is absent in the refused rows and must not be dereferenced there.
    if (model->statement())
        QCOMPARE(model->statement()->email, QStringLiteral("avi@example.com"));
}

PELVO_TEST_GUILESS_MAIN(TstNewClientModel)
#include "tst_newclientmodel.moc"
