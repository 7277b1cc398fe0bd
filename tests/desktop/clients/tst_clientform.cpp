// The client card form and the read-only card over the demo business: edits that
// live with the page and vanish when typed back, the kind relabelling the tax id,
// the checks in their order, a save over the wire, a refusal that keeps the
// edits, the read-only rows, and pictures in Hebrew and English, light and dark.

#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MClientForm.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/LiftBtn.h"
#include "desktop/AppTestSupport.h"
#include "desktop/ClientFormRig.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QJsonObject>
#include <QTest>

using namespace AppTest;

namespace {

// Asks the app's ClientsApi on every call and waits for the answer, so a call after a save checks
// what the demo now returns. An unknown id gives a default Client, whose id is empty.
Client demoClient(AppModel &app, const QString &id)
{
    const QList<Client> all = Async::waitFor(apiOf<ClientsApi>(app).clients());
    for (const Client &c : all) {
        if (c.id == id)
            return c;
    }
    return Client();
}

} // namespace

// The two tests that open the form each start a demo app on their own Fixture; the helper and
// read-only tests work on plain values.
class TestClientForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void helperRules()
    {
        QCOMPARE(clientCurrencyOptions(QString()).size(), 4);
        // A currency outside the usual four still gets an entry, last in the list and with its
        // bare code as the label.
        QCOMPARE(clientCurrencyOptions(QStringLiteral("CHF")).last(), qMakePair(QStringLiteral("CHF"), QStringLiteral("CHF")));
        QCOMPARE(clientCurName(QString()), QStringLiteral("₪ שקל"));
        QCOMPARE(clientCurName(QStringLiteral("JPY")), QStringLiteral("JPY"));
        const auto terms = clientFormTerms(75);
        QCOMPARE(terms.size(), 7);
        // 75 is not a usual term, so it is added in numeric place, at index 4 of 7, and not at the
        // end. 30 is already listed, so the count below stays at 6.
        QCOMPARE(terms.at(4), qMakePair(qint64(75), QStringLiteral("שוטף + 75")));
        QCOMPARE(terms.first().second, QStringLiteral("מיידי"));
        QCOMPARE(clientFormTerms(30).size(), 6);
        QVERIFY(clientTextLtr(QStringLiteral("Globex GmbH")));
        // Digits alone do not make a text left-to-right, and one Hebrew word among Latin ones is
        // enough to rule it out.
        QVERIFY(!clientTextLtr(QStringLiteral("12-34")));
        QVERIFY(!clientTextLtr(QStringLiteral("Acme אקמה")));
        QVERIFY(!clientTextLtr(QString()));
        BankAccount acct;
        acct.account = QStringLiteral("123-456");
        // The hyphen is dropped and the missing branch leaves no part behind, but an empty bank
        // number keeps its word, hence the two spaces.
        QCOMPARE(clientAcctText(acct), QStringLiteral("בנק  · חשבון 123456"));
        acct.bank = QStringLiteral("12");
        // The first character is an Arabic-Indic digit. Only ASCII digits are kept, so the branch
        // reads 45.
        acct.branch = QStringLiteral("٣45");
        QCOMPARE(clientAcctText(acct), QStringLiteral("בנק 12 · סניף 45 · חשבון 123456"));
    }

    void editsKindChecksAndSave()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const Client client = demoClient(*app, QStringLiteral("c-demo-2"));
        QVERIFY(!client.id.isEmpty());
        ClientFormRig rig(*app, client);
        MClientForm &form = rig.form;
        QVERIFY(rig.form.saveButton()->disabled());
        QVERIFY(rig.form.cancelButton()->disabled());

        // A change makes edits; typing it back drops them.
        MClientField *city = form.field(QStringLiteral("city"));
        city->setText(client.address.city + u"X");
        QVERIFY(rig.edits);
        QVERIFY(!form.saveButton()->disabled());
        // Edits are judged by comparing with the stored client, not by whether a field was
        // touched.
        city->setText(client.address.city);
        QVERIFY(!rig.edits);
        QVERIFY(form.saveButton()->disabled());

        // The kind relabels the tax id and marks it left, so a bad number shows at once.
        form.field(QStringLiteral("taxId"))->setText(QStringLiteral("12345"));
        // The number is already bad, but nothing is shown while the field has not been left.
        QVERIFY(!form.field(QStringLiteral("taxId"))->below());
        form.kindSelect()->setValue(QStringLiteral("individual"));
        QCOMPARE(form.taxLabel()->text(), QStringLiteral("ת״ז"));
        QVERIFY(form.taxLeft());
        QCOMPARE(form.field(QStringLiteral("taxId"))->below(), std::optional<QString>(QStringLiteral("מספר לא תקין")));
        // The same 12345 brings no error for a foreign client, so the message depends on the kind
        // as well as the text.
        form.kindSelect()->setValue(QStringLiteral("foreign"));
        QCOMPARE(form.taxLabel()->text(), QStringLiteral("מספר מזהה"));
        QVERIFY(!form.field(QStringLiteral("taxId"))->below());
        // Back to a kind that checks the number, so 12345 is bad again for the saves below.
        form.kindSelect()->setValue(QStringLiteral("company"));

        // The checks, first failure only: name before tax id; half a bank account.
        form.field(QStringLiteral("name"))->setText(QStringLiteral("  "));
        // Two spaces count as no name. The tax id is bad too, yet the toast speaks only of the
        // name.
        form.save();
        QCOMPARE(app->toast()->text, QStringLiteral("יש להזין שם לקוח"));
        form.field(QStringLiteral("name"))->setText(QStringLiteral("חנות הפרחים של גלית"));
        // The toast's id shows whether a new one was raised; the text alone could not tell a
        // repeat from the old toast.
        const qint64 before = app->toast()->id;
        form.save();
        QCOMPARE(app->toast()->id, before); // a bad tax id: only the field's line
        form.field(QStringLiteral("taxId"))->setText(QStringLiteral("515234565"));
        form.field(QStringLiteral("bank"))->setText(QStringLiteral("12"));
        // With the name and tax id now passing, the save gets as far as the bank check, where a
        // bank number without an account is refused.
        form.save();
        QCOMPARE(app->toast()->text, QStringLiteral("לחשבון בנק צריך מספר בנק ומספר חשבון"));
        form.field(QStringLiteral("account"))->setText(QStringLiteral("445566"));
        form.termsSelect()->setValue(QStringLiteral("45"));
        // The wildcard covers every client id: none of the refused saves above may have reached
        // the server.
        QVERIFY(f.server.requestsTo("PUT", "/api/clients/*").isEmpty());

        // A refusal keeps the edits; then the save goes through.
        f.server.queue("PUT", "/api/clients/c-demo-2",
                       {ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הלקוח השתנה."))});
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(form.busy());
        QVERIFY(until([&] { return !form.busy(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("הפרטים לא נשמרו: הלקוח השתנה."));
        QVERIFY(rig.edits);
        // Created after the refusal, so the single change counted below belongs to the successful
        // save.
        const ChangeLog changes(*app);
        // Nothing is typed again: this save sends the edits that the refusal left in the form.
        form.save();
        // The saved client and the end of the busy state are awaited separately, so the test does
        // not rely on which comes first.
        QVERIFY(until([&] { return rig.saved.size() == 1; }));
        QVERIFY(until([&] { return !form.busy(); }));
        QVERIFY(!rig.edits);
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        QCOMPARE(app->toast()->text, QStringLiteral("פרטי הלקוח נשמרו"));
        // The refused PUT went to the same path, so the last request is the one that was accepted.
        const QJsonObject sent = f.server.requestsTo("PUT", "/api/clients/c-demo-2").last().json();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("חנות הפרחים של גלית"));
        // The select holds the term as the string "45", but it must go out as a JSON number.
        QCOMPARE(sent.value("paymentTermsDays").toInteger(), 45);
        QCOMPARE(rig.saved.first().bank.account, QStringLiteral("445566"));
        // The demo keeps it.
        QCOMPARE(demoClient(*app, QStringLiteral("c-demo-2")).name, QStringLiteral("חנות הפרחים של גלית"));
    }

    void readOnlyCard()
    {
        Client c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("לקוח ריק");
        c.kind = QStringLiteral("foreign");
        c.bank.bank = QStringLiteral("12");
        MClientDetails empty(c);
        const QStringList values = empty.values();
        QCOMPARE(values.size(), 8);
        QCOMPARE(values.at(0), QStringLiteral("—"));
        QCOMPARE(values.at(1), QStringLiteral("—"));
        QCOMPARE(values.at(5), QStringLiteral("מיידי"));
        QCOMPARE(values.at(6), QStringLiteral("₪ שקל"));
        // A bank number without an account number is shown as no bank account at all.
        QCOMPARE(values.at(7), QStringLiteral("לא נשמר"));
        c.taxId = QStringLiteral("515234565");
        c.paymentTermsDays = 30;
        c.bank.account = QStringLiteral("778899");
        MClientDetails full(c);
        // The number is wrapped in a left-to-right isolate (U+2066 to U+2069), which keeps its
        // order inside right-to-left text.
        QCOMPARE(full.values().at(0), QChar(0x2066) + QStringLiteral("515234565") + QChar(0x2069));
        QCOMPARE(full.values().at(5), QStringLiteral("שוטף + 30"));
        QCOMPARE(full.values().at(7), QStringLiteral("בנק 12 · חשבון 778899"));
    }

    // The pictures are not compared with anything; the test fails only if the demo app is not
    // ready or a file cannot be written.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const Client client = demoClient(*app, QStringLiteral("c-demo-1"));
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            // A new form for each look, built after the language is loaded, starts from the stored
            // client without the previous round's edits.
            ClientFormRig rig(*app, client);
            rig.form.field(QStringLiteral("taxId"))->setText(QStringLiteral("1234"));
            // Changing the kind also marks the tax id as left, so the picture includes the error
            // line under 1234.
            rig.form.kindSelect()->setValue(QStringLiteral("individual"));
            QVERIFY(LookShots::grab(&rig.form).save(ViewkitTest::shotsDir(QStringLiteral("clientextras"))
                                                        .filePath(u"clientform-" + look.tag() + u".png")));
            MClientDetails details(client);
            details.resize(600, 420);
            QVERIFY(LookShots::grab(&details).save(ViewkitTest::shotsDir(QStringLiteral("clientextras"))
                                                       .filePath(u"clientdetails-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestClientForm)
#include "tst_clientform.moc"
