// A client's account statement mailed from its sheet while the send's answer is
// lost, walked over the sheet against the demo business on real sockets. The
// answer is lost after the server mailed the statement (the relay drops it) or
// before it did (the connection reset unanswered); the user pressed twice, then
// presses again with the covering message corrected, the addresses changed, or as
// it was. Nothing the server answers tells which statements went, so a press
// again to the same addresses sends the lost statement under its key (the client
// gets it once, the sheet saying it went as sent before), and other addresses get
// the statement as it is now.

#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MTextBox.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/RecordedRequest.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace AppTest;

namespace {

enum class StatementLoss {
    afterSent,  // the server mailed it, its answer dropped on the way back
    beforeSent, // the connection reset before the server took it
};

void writeMessage(MStatementSheet &sheet, const QString &text)
{
    sheet.messageBox()->editor()->selectAll();
    sheet.messageBox()->editor()->insertPlainText(text);
}

// The demo client's statement sheet shown over a layer of the window, counting the
// times it closes. The count outlives the layer, whose going takes the sheet.
struct StatementHost
{
    int closed = 0;
    QWidget layer;
    QPointer<MStatementSheet> sheet;

    explicit StatementHost(AppModel &app)
    {
        layer.resize(700, 900);
        layer.show();
        sheet = new MStatementSheet(app, QStringLiteral("c-demo-1"), QStringLiteral("לקוח הדגמה"), [this] { ++closed; },
                                    &layer);
        sheet->show();
    }
};

} // namespace

Q_DECLARE_METATYPE(StatementLoss)

class TestStatementLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void statementMailedOnceAfterALostSend_data();
    void statementMailedOnceAfterALostSend();
    void eachLostAddressMailedOnce();
};

void TestStatementLostWalk::statementMailedOnceAfterALostSend_data()
{
    QTest::addColumn<StatementLoss>("loss");
    QTest::addColumn<QString>("to");      // before the second press
    QTest::addColumn<QString>("message"); // before the second press
    QTest::addColumn<QString>("told");    // the toast the second press ends with
    const QString to = QStringLiteral("pay@client.example, owner@client.example");
    const QString message = QStringLiteral("שלום, מצורף מצב החשבון");
    const QString corrected = QStringLiteral("שלום, מצורף מצב החשבון המעודכן");
    const QString sent = QStringLiteral("מצב החשבון נשלח");
    const QString sentBefore = QStringLiteral("מצב החשבון נשלח כפי שנכתב בשליחה שתשובתה לא הגיעה");
    QTest::newRow("made, as it was") << StatementLoss::afterSent << to << message << sent;
    QTest::newRow("made, the message corrected") << StatementLoss::afterSent << to << corrected << sentBefore;
    QTest::newRow("made, the addresses reordered, the message corrected")
        << StatementLoss::afterSent << QStringLiteral("OWNER@client.example; pay@client.example") << corrected
        << sentBefore;
    QTest::newRow("not made, the message corrected") << StatementLoss::beforeSent << to << corrected << sentBefore;
    QTest::newRow("made, another address") << StatementLoss::afterSent << QStringLiteral("books@client.example")
                                           << message << sent;
}

void TestStatementLostWalk::statementMailedOnceAfterALostSend()
{
    QFETCH(StatementLoss, loss);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, told);
    const QString firstTo = QStringLiteral("pay@client.example, owner@client.example");
    const QString firstMessage = QStringLiteral("שלום, מצורף מצב החשבון");
    const QByteArray path = "/api/clients/c-demo-1/statement";
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);

    StatementHost host(*app);
    QPointer<MStatementSheet> &sheet = host.sheet;
    const int &closed = host.closed;
    QVERIFY(until([&] { return sheet->statement().has_value() && sheet->mailButton(); }));
    sheet->toField()->setText(firstTo);
    writeMessage(*sheet, firstMessage);
    if (loss == StatementLoss::afterSent)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    QTest::mouseClick(sheet->mailButton(), Qt::LeftButton);
    sheet->mail(); // a second press while it sends sends nothing
    QVERIFY(until([&] { return sheet->busy().isEmpty() && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo("POST", path).size(), 1);
    QCOMPARE(closed, 0);
    QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
    // The sheet keeps what was written; the user corrects it (or not) and presses again.
    QCOMPARE(sheet->toField()->text(), firstTo);
    sheet->toField()->setText(to);
    writeMessage(*sheet, message);
    QTest::mouseClick(sheet->mailButton(), Qt::LeftButton);
    QVERIFY(until([&] { return closed == 1 && f.server.waitForIdle(); }));

    // The addresses of the lost send get the statement once; other addresses get
    // the one pressed last.
    const QList<RecordedRequest> sent = f.server.requestsTo("POST", path);
    QCOMPARE(sent.size(), 2);
    const bool sameAddresses = told != QStringLiteral("מצב החשבון נשלח") || to == firstTo;
    QCOMPARE(f.server.madeBy("POST", path), sameAddresses ? 1 : 2);
    const QJsonObject last = sent.last().json();
    QCOMPARE(last.value("message").toString(), sameAddresses ? firstMessage : message);
    QCOMPARE(last.value("to").toString(), sameAddresses ? sent.first().json().value("to").toString()
                                                        : QStringLiteral("books@client.example"));
    QCOMPARE(sent.last().header("Idempotency-Key").isEmpty(), false);
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameAddresses);
    QCOMPARE(app->toast()->text, told);
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

// Two e-mails lost in a row, to two sets of addresses: each, pressed again with its
// message corrected, goes as it was first sent, once.
void TestStatementLostWalk::eachLostAddressMailedOnce()
{
    const QByteArray path = "/api/clients/c-demo-1/statement";
    const QString first = QStringLiteral("pay@client.example");
    const QString second = QStringLiteral("books@client.example");
    const QString message = QStringLiteral("שלום, מצורף מצב החשבון");
    const QString corrected = QStringLiteral("שלום, מצורף מצב החשבון המעודכן");
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);

    StatementHost host(*app);
    QPointer<MStatementSheet> &sheet = host.sheet;
    const int &closed = host.closed;
    QVERIFY(until([&] { return sheet->statement().has_value() && sheet->mailButton(); }));
    writeMessage(*sheet, message);
    for (const QString &to : {first, second}) {
        sheet->toField()->setText(to);
        relay.cutNextWrite(CutRelay::Cut::reset, path);
        QTest::mouseClick(sheet->mailButton(), Qt::LeftButton);
        QVERIFY(until([&] { return sheet->busy().isEmpty() && f.server.waitForIdle(); }));
        QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
    }
    QCOMPARE(f.server.madeBy("POST", path), 2);
    QCOMPARE(closed, 0);

    // The second address first, then the first, each with the message corrected
    // (the sheet is left open after the first: its close is only counted here).
    for (const QString &to : {second, first}) {
        sheet->toField()->setText(to);
        writeMessage(*sheet, corrected);
        const int pressed = closed;
        QTest::mouseClick(sheet->mailButton(), Qt::LeftButton);
        QVERIFY(until([&] { return closed == pressed + 1 && f.server.waitForIdle(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("מצב החשבון נשלח כפי שנכתב בשליחה שתשובתה לא הגיעה"));
        QCOMPARE(f.server.requestsTo("POST", path).last().json().value("message").toString(), message);
    }
    QCOMPARE(f.server.madeBy("POST", path), 2);
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestStatementLostWalk)
#include "tst_demowalk_statementlost.moc"
