// The first-document guide's controller and rules: the draft body and number
// check as tables, step one's checks in order, and the controller over real
// sockets against the demo: a new client and draft, the same again after going
// back (updated, not made twice), a stored client the server no longer has, a
// stored draft issued elsewhere, a tax number taken by another business, issuing
// to the done page and sharing by chat or clipboard.

#include "Core/UserDefaults.h"
#include "Core/data/SessionStore.h"
#include "Mac/FirstInvoice/GuideBody.h"
#include "Mac/FirstInvoice/MGuide.h"
#include "Mac/Support/WebOpen.h"
#include "mac/app/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace AppTest;

namespace {

// Goes through the real writer and Qt's own parser, so the tests read what would be sent. Text
// that is not valid JSON comes back as an empty object and fails the key count in body().
QJsonObject jsonOf(const JObj &o)
{
    QByteArray text;
    o.writeTo(text);
    return QJsonDocument::fromJson(text).object();
}

// Answers that pass every check of step one. Tests change one field at a time, so a failure can
// only come from that field.
GuideState stepOne()
{
    GuideState s;
    s.name = QStringLiteral("לקוח מהמדריך");
    s.desc = QStringLiteral("ייעוץ");
    s.amount = QStringLiteral("100");
    s.paidAsked = true;
    return s;
}

// Lets the running request finish. It means something only after a call that sets busy before it
// returns, as next1() does; otherwise it could pass before any work began.
bool idle(MGuide &g)
{
    return until([&] { return !g.model().busy(); });
}

} // namespace

// The table tests for the body and the rules call the guide's functions directly. The others each
// build their own Fixture and demo app, so requests counted on the server belong to that test
// alone.
class TestGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void body_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("payments");
        QTest::addColumn<QString>("notes");
        // A receipt has no lines: its description, trimmed, goes to the notes, and the money to
        // one payment.
        QTest::newRow("receipt") << "receipt" << false << " שיעור " << "100.50" << "" << 0 << 1 << "שיעור";
        QTest::newRow("tax receipt") << "tax_receipt" << false << "x" << "50" << "bit" << 1 << 1 << "";
        QTest::newRow("tax invoice") << "tax_invoice" << false << "x" << "50" << "" << 1 << 0 << "";
        // In full mode a blank description with a zero amount makes no line at all; the next row
        // shows that an amount alone is enough for one.
        QTest::newRow("full, nothing typed") << "tax_invoice" << true << " " << "0" << "" << 0 << 0 << "";
        QTest::newRow("full with an amount") << "proforma" << true << "" << "50" << "" << 1 << 0 << "";
    }

    void body()
    {
        QFETCH(QString, type);
        QFETCH(bool, full);
        QFETCH(QString, desc);
        QFETCH(QString, amount);
        QFETCH(QString, pay);
        QFETCH(int, lines);
        QFETCH(int, payments);
        QFETCH(QString, notes);
        GuideState s;
        s.full = full;
        s.desc = desc;
        s.pay = pay;
        s.incVat = true;
        // The table's amount is the line price, and 118 is the sum paid. They differ on purpose,
        // so a mix-up of the two shows in the checks below.
        const QJsonObject b = jsonOf(guideWebBody(s, type, true, *Decimal::strict(amount),
                                                  *Decimal::strict(QStringLiteral("118")), QStringLiteral("2025-01-02")));
        // The count is the same for every type, so a key added or dropped for just one of them is
        // caught here.
        QCOMPARE(b.keys().size(), 9);
        QCOMPARE(b.value("lines").toArray().size(), lines);
        QCOMPARE(b.value("payments").toArray().size(), payments);
        QCOMPARE(b.value("notes").toString(), notes);
        if (lines) {
            const QJsonObject line = b.value("lines").toArray().first().toObject();
            QCOMPARE(line.value("unitPrice").toString(), guidePlain(*Decimal::strict(amount)));
            QVERIFY(line.value("priceIncludesVat").toBool());
            // Only the "full with an amount" row gets here: a line needs some description, so a
            // general one is filled in.
            if (isBlank(desc))
                QCOMPARE(line.value("description").toString(), QStringLiteral("פריט כללי"));
        }
        if (payments) {
            const QJsonObject p = b.value("payments").toArray().first().toObject();
            QCOMPARE(p.value("amount").toString(), QStringLiteral("118"));
            // "bit" has no method key of its own: it goes as "other" with a reference beside it.
            // The receipt row, with no method chosen, goes as a transfer without one.
            QCOMPARE(p.value("methodKey").toString(), pay == u"bit" ? QStringLiteral("other") : QStringLiteral("transfer"));
            QCOMPARE(p.contains("reference"), pay == u"bit");
        }
    }

    void rules()
    {
        QCOMPARE(guidePlain(*Decimal::strict(QStringLiteral("100.50"))), QStringLiteral("100.5"));
        // An empty result means the number is fine. Spaces around it and leading zeros are
        // allowed, so "007" passes while "000" below does not.
        QVERIFY(!guideNumCheck(QStringLiteral(" 42 "), QStringLiteral("tax_invoice")));
        QVERIFY(!guideNumCheck(QStringLiteral("007"), QStringLiteral("tax_invoice")));
        for (const char *badNumber : {"0", "000", "-5", "+5", "1 2", "12a", "1234567890"})
            QCOMPARE(*guideNumCheck(QString::fromLatin1(badNumber), QStringLiteral("tax_invoice")),
                     QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה"));
        // A blank field gets its own message, which names the document type, instead of the one
        // for a wrong number.
        QCOMPARE(*guideNumCheck(QStringLiteral("  "), QStringLiteral("receipt")), QStringLiteral("כתבו את מספר הקבלה"));
        GuideDone done;
        // Sent needs both an address and an email result that did not fail. A result with no
        // status set still counts as sent.
        QVERIFY(!guideSent(done));
        done.sentTo = QStringLiteral("a@b.co");
        done.email = EmailResult{};
        QVERIFY(guideSent(done));
        done.email->status = QStringLiteral("failed");
        QVERIFY(!guideSent(done));
        // The {0} stays in the title: the function does not put the recipient in itself.
        QCOMPARE(guideDoneTitle(QStringLiteral("tax_receipt"), true), QStringLiteral("החשבונית נשלחה ל{0}"));
        QCOMPARE(guideDoneTitle(QStringLiteral("receipt"), false), QStringLiteral("הקבלה הופקה"));
        // Chat links take the international number without a plus, so a local leading 0 becomes
        // 972 and both forms give the same digits.
        QCOMPARE(guideChatPhone(QStringLiteral("+972501234567")), QStringLiteral("972501234567"));
        QCOMPARE(guideChatPhone(QStringLiteral("0501234567")), QStringLiteral("972501234567"));
        QCOMPARE(guideAmount(QStringLiteral("₪1,234.50")).normalized().toString(), QStringLiteral("1234.5"));
        // A negative amount reads as zero instead of keeping its sign.
        QVERIFY(guideAmount(QStringLiteral("-3")).isZero());
    }

    // Step one's checks stop at the first failure, in their order.
    void next1Checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The key is the one errFor() reports, which need not be the field's name: paidAsked is
        // reported as "paid".
        QTest::addColumn<QString>("key");
        QTest::newRow("paid not answered") << "paidAsked" << "" << "paid";
        QTest::newRow("no name") << "name" << " " << "name";
        QTest::newRow("bad contact") << "contact" << "abc" << "contact";
        QTest::newRow("no description") << "desc" << "" << "desc";
        QTest::newRow("amount zero") << "amount" << "0" << "amount";
        QTest::newRow("amount too big") << "amount" << "100000000" << "amount";
        QTest::newRow("amount unreadable") << "amount" << "abc" << "amount";
    }

    void next1Checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, key);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MGuide g(*app, 1, {});
        GuideState s = stepOne();
        if (field == u"paidAsked")
            s.paidAsked = false;
        else if (field == u"name")
            s.name = value;
        else if (field == u"contact")
            s.contact = value;
        else if (field == u"desc")
            s.desc = value;
        else if (field == u"amount")
            s.amount = value;
        g.model().set(s);
        g.next1(false);
        QCOMPARE(g.model().errFor(), std::optional<QString>(key));
        // A failed check answers within the call itself, so nothing is waited for, and no client
        // is sent to the server.
        QVERIFY(!g.model().busy());
        QVERIFY(f.server.requestsTo("POST", "/api/clients").isEmpty());
    }

    // One guide taken through its whole life. Each part starts from the state the part before it
    // left, and the request counts are totals since the start, so the order of the parts matters.
    void clientAndDraftPaths()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        std::optional<MScreen> closedWith;
        bool closed = false;
        MGuide g(*app, 1, [&](std::optional<MScreen> next) {
            closed = true;
            closedWith = next;
        });
        GuideState s = stepOne();
        s.amount = QStringLiteral("₪1,000.00");
        g.model().set(s);
        g.next1(false);
        // Busy must be set before next1() returns, or the second call just below would make
        // another client and draft.
        QVERIFY(g.model().busy());
        g.next1(false); // a second submit while saving does nothing
        QVERIFY(idle(g));
        QVERIFY2(!g.model().err(), qPrintable(g.model().err().value_or(QString())));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        const GuideState saved = g.model().st();
        QVERIFY(!saved.clientId.isEmpty());
        QVERIFY(saved.clientMine);
        QVERIFY(!saved.draftId.isEmpty());
        // The amount is stored cleaned of its sign, comma and empty decimals: "₪1,000.00" becomes
        // "1000".
        QCOMPARE(saved.amount, QStringLiteral("1000"));
        // This business goes from step 1 straight to 3, and back() later returns to 1, not 2. The
        // stored answers carry the same step.
        QCOMPARE(g.model().step(), qint64(3));
        QCOMPARE(saved.step, qint64(3));
        // The demo's catalog gives its rate in percent: still 18 %.
        QVERIFY(g.model().cat());
        QCOMPARE(g.model().rate().normalized().toString(), QStringLiteral("0.18"));
        // The answers are stored as they stand.
        QCOMPARE(GuideState::of(app->sessionStore().prefs().text(QStringLiteral("guide:") + app->guideKey())), saved);

        // Back and again, unchanged: the client is not touched, the draft replaced.
        g.back();
        QCOMPARE(g.model().step(), qint64(1));
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/*").size(), 0);
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        QCOMPARE(f.server.requestsTo("PUT", "/api/documents/*").size(), 1);
        // The draft keeps its id when replaced; the last part of this test relies on that id.
        QCOMPARE(g.model().st().draftId, saved.draftId);

        // A new contact updates the guide's own client.
        g.back();
        GuideState withMail = g.model().st();
        withMail.contact = QStringLiteral("new@client.example");
        g.model().set(withMail);
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/*").size(), 1);

        // A stored client the server no longer has: a new one is made.
        g.back();
        GuideState gone = g.model().st();
        // Only the id is spoiled. The contact typed before stays, and the document is sent to it
        // at the end.
        gone.clientId = QStringLiteral("c-gone");
        g.model().set(gone);
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 2);
        QVERIFY(g.model().st().clientId != u"c-gone");

        // Issued: the done page, the stored answers gone. The numbering can still be
        // set, so the first number is asked.
        g.go();
        // The missing number stops go() at once, before anything is issued.
        QCOMPARE(g.model().errFor(), std::optional<QString>(QStringLiteral("lastNo")));
        // Typing clears the error, and the spaces and leading zeros pass as they do in
        // guideNumCheck().
        g.numTyped(QStringLiteral(" 0042 "));
        QVERIFY(!g.model().err());
        g.go();
        QVERIFY(idle(g));
        QVERIFY2(g.model().done(), qPrintable(g.model().err().value_or(QString())));
        QCOMPARE(g.model().done()->doc.status, QStringLiteral("issued"));
        // With the document issued, the saved answers must go, or the guide would offer to resume
        // work already done.
        QVERIFY(!app->sessionStore().prefs().contains(QStringLiteral("guide:") + app->guideKey()));
        QCOMPARE(g.model().done()->sentTo, QStringLiteral("new@client.example"));
        QVERIFY(guideSent(*g.model().done()));

        // The stored draft was issued meanwhile: a new draft replaces it.
        MGuide again(*app, 1, {});
        GuideState old = stepOne();
        // The first guide has just issued this draft, so the second cannot go on writing to it.
        old.draftId = saved.draftId;
        again.model().set(old);
        again.next1(false);
        QVERIFY(idle(again));
        QVERIFY(again.model().st().draftId != saved.draftId);
        QVERIFY(!again.model().st().draftId.isEmpty());

        // The full editor: closes with the draft's editor.
        again.toEditor();
        QVERIFY(closedWith == std::nullopt); // the first guide's callback was not called
    }

    void shareByChatOrClipboard()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MGuide g(*app, 1, {});
        GuideState s = stepOne();
        // The hyphen is dropped in the done page's phone, and the chat link then turns the leading
        // 0 into 972.
        s.contact = QStringLiteral("050-1234567");
        g.model().set(s);
        g.next1(false);
        QVERIFY(idle(g));
        g.numTyped(QStringLiteral("5001"));
        g.issue();
        QVERIFY(idle(g));
        QVERIFY(g.model().done());
        QCOMPARE(g.model().done()->phone, QStringLiteral("0501234567"));
        QList<QUrl> opened;
        // Catches the link instead of opening it. The function refers to the local list, so it is
        // taken out again below while the list still exists.
        WebOpen::setOpener([&](const QUrl &u) { opened.append(u); });
        g.whatsApp();
        QVERIFY(until([&] { return !opened.isEmpty(); }));
        QVERIFY(opened.first().toString().contains(QStringLiteral("/972501234567?text=")));
        WebOpen::setOpener(nullptr);

        // Without a number: the text goes to the clipboard with a toast.
        GuideDone noPhone = *g.model().done();
        noPhone.phone.clear();
        g.model().setDone(noPhone);
        // Emptied first, so that the wait below can only be met by text that this call put there.
        QGuiApplication::clipboard()->clear();
        g.whatsApp();
        QVERIFY(until([&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("/d/")); }));
        QVERIFY(until([&] { return app->toast() && app->toast()->text == u"ההודעה עם הקישור הועתקה"; }));
    }

    void takenNumber()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MGuide g(*app, 2, {});
        GuideState s = stepOne();
        s.legal = QStringLiteral("דנה לוי");
        s.ent = QStringLiteral("company");
        s.tax = QStringLiteral("510000011"); // the second demo business's
        s.step = 2;
        g.model().set(s);
        g.model().setStep(2);
        g.next2();
        QVERIFY(idle(g));
        // A number held by another business is a state of its own, not an error text, so err()
        // stays empty.
        QVERIFY(g.taken());
        QVERIFY(!g.model().err());

        // The checks of step two: the tax message follows the entity.
        GuideState noTax = s;
        noTax.tax.clear();
        noTax.ent = QStringLiteral("partnership");
        g.model().set(noTax);
        g.next2();
        // This check answers within the call, so there is no wait. The message names the
        // partnership's number because the entity was changed along with the blank tax field.
        QCOMPARE(*g.model().err(), QStringLiteral("צריך את מספר השותפות כדי להמשיך."));
        GuideState badTax = s;
        badTax.tax = QStringLiteral("123456789");
        g.model().set(badTax);
        g.next2();
        // A number that is filled in but not accepted is marked through taxLeft(), and the focus
        // goes back to its field.
        QVERIFY(g.model().taxLeft());
        QCOMPARE(g.focusTo(), std::optional<GdFocus>(GdFocus::tax));
    }
};

PELVO_TEST_MAIN(TestGuide)
#include "tst_guide.moc"
