// The account statement sheet over the demo business on the loopback test
// server: the open documents and their total, the recipients rules and the
// e-mail send, the WhatsApp send with the opener replaced by a recorder, the
// chat number rules, failures, and pictures in Hebrew and English, light and dark.

#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrlQuery>

using namespace AppTest;

namespace {

// The sheet in a shown parent widget, with a count of its closings. The layer gets passed as the
// sheet's parent, and the close callback captures this rig, so the rig must outlive the sheet.
struct StmtRig
{
    QWidget layer;
    // Turns null if the sheet is deleted, so a reference taken from it holds only while the sheet
    // lives.
    QPointer<MStatementSheet> sheet;
    // Tests wait for 1 as the end of a successful send, and expect 0 after a refusal.
    int closed = 0;

    StmtRig(AppModel &app, const QString &id)
    {
        layer.resize(700, 900);
        layer.show();
        sheet = new MStatementSheet(app, id, QStringLiteral("לקוח הדגמה"), [this] { ++closed; }, &layer);
        // A child created under a parent that is already visible stays hidden until it is shown
        // itself.
        sheet->show();
    }
};

} // namespace

class TestStatementSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Qt Test runs this after each test function, even a failed one. The openers set in the
    // WhatsApp test hold a reference to a local list, which must not be called once that test has
    // returned.
    void cleanup()
    {
        WebOpen::setOpener(nullptr);
        WebOpen::setDesktop(nullptr);
    }

    void rules()
    {
        // Semicolons and commas both separate, spaces around an address are dropped, and the order
        // typed is kept.
        QCOMPARE(StatementRules::recipients(QStringLiteral("a@x.co; b@y.co, c@z.co")),
                 (QStringList{QStringLiteral("a@x.co"), QStringLiteral("b@y.co"), QStringLiteral("c@z.co")}));
        QVERIFY(StatementRules::recipients(QStringLiteral(" ,; ,")).isEmpty());
        // One day has its own wording, other positive counts carry the number, and zero or a
        // negative count gives no text.
        QCOMPARE(StatementRules::lateText(1), QStringLiteral("באיחור של יום אחד"));
        QCOMPARE(StatementRules::lateText(5), QStringLiteral("באיחור של 5 ימים"));
        QVERIFY(StatementRules::lateText(0).isEmpty());
        QVERIFY(StatementRules::lateText(-3).isEmpty());
        // Digits of any script count as the document page's share reads them.
        QCOMPARE(StatementRules::chatNumber(QStringLiteral("050-123 4567")), QStringLiteral("972501234567"));
        // Both spellings end as the same digits: 050-123 4567 loses its dash, space and leading
        // zero and gains 972, while +972 only loses its plus and spaces.
        QCOMPARE(StatementRules::chatNumber(QStringLiteral("+972 50 123 4567")), QStringLiteral("972501234567"));
        QCOMPARE(StatementRules::chatNumber(QStringLiteral("٠٥٠١٢٣٤٥٦٧")), QStringLiteral("972501234567"));
        QCOMPARE(StatementRules::chatNumber(QStringLiteral("03-5551234")), QStringLiteral("97235551234"));
        // Seven digits are too few even with a leading zero, so the result is empty; the nine of
        // 03-5551234 pass.
        QCOMPARE(StatementRules::chatNumber(QStringLiteral("0355512")), QString());
        const auto link = StatementRules::chatLink(QStringLiteral("0501234567"), QStringLiteral("שלום & תודה?"));
        QVERIFY(link);
        QCOMPARE(link->path(), QStringLiteral("/972501234567"));
        // The ampersand and question mark must be encoded in the link. A bare ampersand would end
        // the value after the first word.
        QCOMPARE(QUrlQuery(*link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QStringLiteral("שלום & תודה?"));
        // A number that is refused still gives a link, only with no number in its path.
        QCOMPARE(StatementRules::chatLink(QStringLiteral("12"), QString())->path(), QStringLiteral("/"));
    }

    void mailSend()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        StmtRig rig(*app, QStringLiteral("c-demo-1"));
        MStatementSheet &sheet = *rig.sheet;
        QVERIFY(until([&] { return sheet.statement().has_value(); }));
        QVERIFY(!sheet.statement()->items.isEmpty()); // the client's open invoices
        QVERIFY(sheet.mailButton());
        QVERIFY(!sheet.toField()->text().isEmpty()); // the statement's e-mail filled it

        // Separators alone give an empty recipients list, so mail() stops before sending. The
        // toast and the idle state are checked at once, without waiting.
        sheet.toField()->setText(QStringLiteral(" ;, "));
        sheet.mail();
        QCOMPARE(app->toast()->text, QStringLiteral("כתבו לאן לשלוח"));
        QVERIFY(sheet.busy().isEmpty());

        sheet.toField()->setText(QStringLiteral("a@x.co; b@y.co, c@z.co"));
        // A paste of 2500 characters keeps the first 2000.
        sheet.messageBox()->editor()->selectAll();
        sheet.messageBox()->editor()->insertPlainText(QString(2500, u'א'));
        QCOMPARE(sheet.messageBox()->text().size(), MStatementSheet::MESSAGE_MAX);
        // Selecting everything makes the next insert replace the long text. Its outer spaces and
        // newline are gone from the message checked below.
        sheet.messageBox()->editor()->selectAll();
        sheet.messageBox()->editor()->insertPlainText(QStringLiteral("  שלום\n"));
        const ChangeLog changes(*app);
        QTest::mouseClick(sheet.mailButton(), Qt::LeftButton);
        // The click marks the sheet busy before any reply can arrive, which is what makes the next
        // call do nothing.
        QCOMPARE(sheet.busy(), QStringLiteral("mail"));
        sheet.whatsapp(); // nothing while a send runs
        QVERIFY(until([&] { return rig.closed == 1; }));
        QCOMPARE(app->toast()->text, QStringLiteral("מצב החשבון נשלח"));
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        const auto sent = f.server.requestsTo("POST", "/api/clients/c-demo-1/statement");
        // Both channels post to this same path, so a count of one also proves that the WhatsApp
        // call sent nothing.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("channel").toString(), QStringLiteral("email"));
        QCOMPARE(sent.first().json().value("to").toString(), QStringLiteral("a@x.co,b@y.co,c@z.co"));
        QCOMPARE(sent.first().json().value("message").toString(), QStringLiteral("שלום"));
        // The default of true makes a missing field fail here: the request has to carry an
        // explicit false.
        QCOMPARE(sent.first().json().value("payLink").toBool(true), false);
    }

    void whatsappSendAndFailures()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QList<QUrl> opened;
        // Both ways of opening a link record into one list, so the size of one checked later means
        // exactly one of them ran, once.
        WebOpen::setOpener([&opened](const QUrl &u) { opened.append(u); });
        WebOpen::setDesktop([&opened](const QUrl &u) {
            opened.append(u);
            return true;
        });
        StmtRig rig(*app, QStringLiteral("c-demo-1"));
        MStatementSheet &sheet = *rig.sheet;
        QVERIFY(until([&] { return sheet.statement().has_value(); }));

        // A refusal keeps the sheet open with the server's words.
        f.server.queue("POST", "/api/clients/c-demo-1/statement",
                       {ScriptedReply::error(429, QStringLiteral("rate"), QStringLiteral("נסו שוב בעוד דקה."))});
        sheet.whatsapp();
        QVERIFY(until([&] { return sheet.busy().isEmpty(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("נסו שוב בעוד דקה."));
        QCOMPARE(rig.closed, 0);
        QVERIFY(opened.isEmpty());

        // The scripted refusal answered the first request only; this press gets the demo server's
        // own reply.
        QTest::mouseClick(sheet.whatsappButton(), Qt::LeftButton);
        QVERIFY(until([&] { return rig.closed == 1; }));
        QCOMPARE(opened.size(), 1);
        const QUrl link = opened.first();
        QCOMPARE(link.scheme(), QStringLiteral("https"));
        QCOMPARE(link.path(), u'/' + StatementRules::chatNumber(sheet.statement()->phone));
        QVERIFY(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).contains(u"pelvo.example/s/c-demo-1"));
        const auto sent = f.server.requestsTo("POST", "/api/clients/c-demo-1/statement");
        QCOMPARE(sent.last().json().value("channel").toString(), QStringLiteral("share"));
        // A missing field reads as an empty string too, so this accepts either.
        QCOMPARE(sent.last().json().value("to").toString(), QString());
    }

    void loadFailure()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Queued before the rig exists, because the sheet loads its statement without being asked.
        f.server.queue("GET", "/api/clients/c-demo-1/statement",
                       {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("תקלה בשרת."))});
        StmtRig rig(*app, QStringLiteral("c-demo-1"));
        QVERIFY(until([&] { return rig.sheet->error().has_value(); }));
        QCOMPARE(*rig.sheet->error(), QStringLiteral("תקלה בשרת."));
        QVERIFY(!rig.sheet->mailButton());
        QVERIFY(!rig.sheet->hasActions());
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            // A new rig for each look, so the sheet is built with that look's language and colours
            // already in force.
            StmtRig rig(*app, QStringLiteral("c-demo-1"));
            QVERIFY(until([&] { return rig.sheet->statement().has_value(); }));
            // The body fits its new content a layout pass or two later: the list of
            // invoices then has its full height.
            QVERIFY(until([&] {
                // Looked up afresh on each poll, as the list may not exist yet.
                const auto *list = rig.sheet->findChild<QWidget *>(QStringLiteral("stmtlist"));
                return list && list->height() >= list->sizeHint().height();
            }));
            QVERIFY(LookShots::grab(&rig.layer).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"statement-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestStatementSheet)
#include "tst_statementsheet.moc"
