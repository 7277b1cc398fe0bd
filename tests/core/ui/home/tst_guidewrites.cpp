// The first-document guide's writes and rules: the draft body and number check
// as tables, step one's checks in order, and the model over real sockets against
// the demo: a new client and draft, the same again after going back (updated, not
// made twice), a stored client the server no longer has, a stored draft issued
// elsewhere, a tax number taken by another business, a refused save, issuing to
// the done page, the share text, the model going while a save is on the wire, and
// a client or draft whose create's answer was lost, corrected and sent again.

#include "Core/Text.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/home/GuideBody.h"
#include "Core/ui/home/GuideModel.h"
#include "Core/ui/home/GuideRules.h"
#include "core/ui/AppModelTestSupport.h"
#include "Core/data/Http.h"
#include "Core/data/records/RecordSupport.h"
#include "tests/MadeSince.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/TestServer.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

QJsonObject jsonOf(const JObj &o)
{
    QByteArray text;
    o.writeTo(text);
    return QJsonDocument::fromJson(text).object();
}

GuideState stepOne()
{
    GuideState s;
    s.name = QStringLiteral("לקוח מהמדריך");
    s.desc = QStringLiteral("ייעוץ");
    s.amount = QStringLiteral("100");
    s.paidAsked = true;
    return s;
}

bool idle(GuideModel &g)
{
    return until([&] { return !g.busy(); });
}

enum class GuideLoss {
    afterMade,  // the server made it, its answer dropped on the way back
    beforeMade, // the connection closed before the server took it
};

} // namespace

Q_DECLARE_METATYPE(GuideLoss)

class TestGuideWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    // The demo's law office has issued documents: its home offers no first-document
    // guide, as for any business whose documents are not the guide's own draft.
    void officeWithDocumentsHasNoGuide()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QString office = QString::fromLatin1(DemoService::LAW_BUSINESS);
        BusinessStore::of(*app).switchBusiness(office);
        QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == office; }));
        const DocPage page = Async::waitFor(apiOf<DocsApi>(*app).documents());
        QVERIFY(std::any_of(page.items.cbegin(), page.items.cend(), [](const Doc &d) { return d.status == u"issued"; }));
        QCOMPARE(guideMode(*app, page.items), std::nullopt);
    }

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
        QTest::newRow("receipt") << "receipt" << false << " שיעור " << "100.50" << "" << 0 << 1 << "שיעור";
        QTest::newRow("tax receipt") << "tax_receipt" << false << "x" << "50" << "bit" << 1 << 1 << "";
        QTest::newRow("tax invoice") << "tax_invoice" << false << "x" << "50" << "" << 1 << 0 << "";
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
        const QJsonObject b = jsonOf(guideWebBody(s, type, true, *Decimal::strict(amount),
                                                  *Decimal::strict(QStringLiteral("118")), QStringLiteral("2025-01-02")));
        QCOMPARE(b.keys().size(), 9);
        QCOMPARE(b.value("lines").toArray().size(), lines);
        QCOMPARE(b.value("payments").toArray().size(), payments);
        QCOMPARE(b.value("notes").toString(), notes);
        if (lines) {
            const QJsonObject line = b.value("lines").toArray().first().toObject();
            QCOMPARE(line.value("unitPrice").toString(), guidePlain(*Decimal::strict(amount)));
            QVERIFY(line.value("priceIncludesVat").toBool());
            if (isBlank(desc))
                QCOMPARE(line.value("description").toString(), QStringLiteral("פריט כללי"));
        }
        if (payments) {
            const QJsonObject p = b.value("payments").toArray().first().toObject();
            QCOMPARE(p.value("amount").toString(), QStringLiteral("118"));
            QCOMPARE(p.value("methodKey").toString(), pay == u"bit" ? QStringLiteral("other") : QStringLiteral("transfer"));
            QCOMPARE(p.contains("reference"), pay == u"bit");
        }
    }

    void rules()
    {
        QCOMPARE(guidePlain(*Decimal::strict(QStringLiteral("100.50"))), QStringLiteral("100.5"));
        QVERIFY(!guideNumCheck(QStringLiteral(" 42 "), QStringLiteral("tax_invoice")));
        QVERIFY(!guideNumCheck(QStringLiteral("007"), QStringLiteral("tax_invoice")));
        for (const char *badNumber : {"0", "000", "-5", "+5", "1 2", "12a", "1234567890"})
            QCOMPARE(*guideNumCheck(QString::fromLatin1(badNumber), QStringLiteral("tax_invoice")),
                     QStringLiteral("מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה"));
        QCOMPARE(*guideNumCheck(QStringLiteral("  "), QStringLiteral("receipt")), QStringLiteral("כתבו את מספר הקבלה"));
        GuideDone done;
        QVERIFY(!guideSent(done));
        done.sentTo = QStringLiteral("a@b.co");
        done.email = EmailResult{};
        QVERIFY(guideSent(done));
        done.email->status = QStringLiteral("failed");
        QVERIFY(!guideSent(done));
        QCOMPARE(guideDoneTitle(QStringLiteral("tax_receipt"), true), QStringLiteral("החשבונית נשלחה ל{0}"));
        QCOMPARE(guideDoneTitle(QStringLiteral("receipt"), false), QStringLiteral("הקבלה הופקה"));
        QCOMPARE(guideChatPhone(QStringLiteral("+972501234567")), QStringLiteral("972501234567"));
        QCOMPARE(guideChatPhone(QStringLiteral("0501234567")), QStringLiteral("972501234567"));
        QCOMPARE(guideAmount(QStringLiteral("₪1,234.50")).normalized().toString(), QStringLiteral("1234.5"));
        QVERIFY(guideAmount(QStringLiteral("-3")).isZero());
    }

    // Step one's checks stop at the first failure, in their order.
    void next1Checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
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
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 1));
        GuideModel &g = *gHeld;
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
        g.set(s);
        g.next1(false);
        QCOMPARE(g.errFor(), std::optional<QString>(key));
        QVERIFY(!g.busy());
        QVERIFY(f.server.requestsTo("POST", "/api/clients").isEmpty());
    }

    void clientAndDraftPaths()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 1));
        GuideModel &g = *gHeld;
        QSignalSpy closed(&g, &GuideModel::closed);
        GuideState s = stepOne();
        s.amount = QStringLiteral("₪1,000.00");
        g.set(s);
        g.next1(false);
        QVERIFY(g.busy());
        g.next1(false); // a second submit while saving does nothing
        QVERIFY(idle(g));
        QVERIFY2(!g.err(), qPrintable(g.err().value_or(QString())));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        const GuideState saved = g.st();
        QVERIFY(!saved.clientId.isEmpty());
        QVERIFY(saved.clientMine);
        QVERIFY(!saved.draftId.isEmpty());
        QCOMPARE(saved.amount, QStringLiteral("1000"));
        QCOMPARE(g.step(), qint64(3));
        QCOMPARE(saved.step, qint64(3));
        // The demo's catalog gives its rate in percent: still 18 %.
        QVERIFY(g.cat());
        QCOMPARE(g.rate().normalized().toString(), QStringLiteral("0.18"));
        // The answers are stored as they stand.
        QCOMPARE(GuideState::of(sessionOf(*app).prefs().text(QStringLiteral("guide:") + GuideStore::of(*app).key())), saved);

        // Back and again, unchanged: the client is not touched, the draft replaced.
        g.back();
        QCOMPARE(g.step(), qint64(1));
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/*").size(), 0);
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        QCOMPARE(f.server.requestsTo("PUT", "/api/documents/*").size(), 1);
        QCOMPARE(g.st().draftId, saved.draftId);

        // A new contact updates the guide's own client.
        g.back();
        GuideState withMail = g.st();
        withMail.contact = QStringLiteral("new@client.example");
        g.set(withMail);
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/*").size(), 1);

        // A stored client the server no longer has: a new one is made.
        g.back();
        GuideState gone = g.st();
        gone.clientId = QStringLiteral("c-gone");
        g.set(gone);
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 2);
        QVERIFY(g.st().clientId != u"c-gone");

        // Issued: the done page, the stored answers gone. The business has issued tax
        // invoices before, so no first number is asked: the invoice goes on from them.
        const qint64 next = Records::integer(
            Async::waitFor(apiCoreOf(*app).http().get(QStringLiteral("/api/numbering/next?type=tax_invoice"))), "nextNumber");
        QVERIFY(next > 1);
        g.go();
        QVERIFY(idle(g));
        QVERIFY(g.errFor() != std::optional<QString>(QStringLiteral("lastNo")));
        QVERIFY2(g.done(), qPrintable(g.err().value_or(QString())));
        QCOMPARE(g.done()->doc.status, QStringLiteral("issued"));
        QCOMPARE(g.done()->doc.number, std::optional<qint64>(next));
        QVERIFY(!sessionOf(*app).prefs().contains(QStringLiteral("guide:") + GuideStore::of(*app).key()));
        QCOMPARE(g.done()->sentTo, QStringLiteral("new@client.example"));
        QVERIFY(guideSent(*g.done()));

        // The stored draft was issued meanwhile: a new draft replaces it.
        ModelPtr<GuideModel> againHeld(new GuideModel(*app, 1));
        GuideModel &again = *againHeld;
        GuideState old = stepOne();
        old.draftId = saved.draftId;
        again.set(old);
        again.next1(false);
        QVERIFY(idle(again));
        QVERIFY(again.st().draftId != saved.draftId);
        QVERIFY(!again.st().draftId.isEmpty());

        // The full editor: closes with the draft's editor.
        QSignalSpy againClosed(&again, &GuideModel::closed);
        again.toEditor();
        QCOMPARE(againClosed.size(), 1);
        const GuideExit exit = againClosed.first().first().value<GuideExit>();
        QCOMPARE(exit.to, GuideExit::To::editor);
        QCOMPARE(exit.id, again.st().draftId);
        QCOMPARE(closed.size(), 0); // the first guide did not close
    }

    // The issued document's share text comes with the client's chat number.
    void shareText()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 1));
        GuideModel &g = *gHeld;
        GuideState s = stepOne();
        s.contact = QStringLiteral("050-1234567");
        g.set(s);
        g.next1(false);
        QVERIFY(idle(g));
        g.numTyped(QStringLiteral("5001"));
        g.issue();
        QVERIFY(idle(g));
        QVERIFY(g.done());
        QCOMPARE(g.done()->phone, QStringLiteral("0501234567"));
        QSignalSpy shared(&g, &GuideModel::shareReady);
        g.share();
        QVERIFY(until([&] { return !shared.isEmpty(); }));
        QVERIFY(shared.first().at(0).toString().contains(QStringLiteral("/d/")));
        QCOMPARE(shared.first().at(1).toString(), QStringLiteral("972501234567"));

        // A refused link: the server's words, no text.
        const QByteArray sharePath = "/api/documents/" + g.done()->doc.id.toUtf8() + "/share";
        f.server.queue("POST", sharePath, {ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה"))});
        g.share();
        QVERIFY(until([&] { return app->toast() && app->toast()->text == u"אין הרשאה"; }));
        QCOMPARE(shared.size(), 1);
    }

    // A refused save shows the server's words (a fallback without any) and leaves
    // the draft unsent; the model can be sent again.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server's words") << "שם הלקוח ארוך מדי" << "שם הלקוח ארוך מדי";
        QTest::newRow("no words") << "" << "לא נשמר. נסו שוב";
    }

    void refusedSave()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/clients", {ScriptedReply::error(422, "invalid", message)});
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 1));
        GuideModel &g = *gHeld;
        g.set(stepOne());
        g.next1(false);
        QVERIFY(idle(g));
        QCOMPARE(g.err(), std::optional<QString>(shown));
        QCOMPARE(g.errFor(), std::nullopt);
        QCOMPARE(g.step(), qint64(1));
        QVERIFY(f.server.requestsTo("POST", "/api/documents").isEmpty());
        g.next1(false);
        QVERIFY(idle(g));
        QVERIFY(!g.err());
        QCOMPARE(g.step(), qint64(3));
    }

    // The model's holder goes while its save waits for the server: the model is
    // retired, its work cancelled; the answer, when it comes, ends the save, nothing
    // more is sent, and only then does the model go.
    void goneWhileSaving()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/clients", {ScriptedReply::never()});
        QPointer<GuideModel> g = new GuideModel(*app, 1);
        ModelPtr<GuideModel> holder(g.data());
        g->set(stepOne());
        g->next1(false);
        QVERIFY(g->busy());
        QVERIFY(until([&] { return !f.server.requestsTo("POST", "/api/clients").isEmpty(); }));
        const int held = f.server.requestsTo("POST", "/api/clients").first().index;
        holder.reset();
        QVERIFY(g); // still at work
        f.server.respond(held, ScriptedReply::json(201, R"({"id":"c-late"})"));
        QTRY_VERIFY(!g);
        QVERIFY(f.server.waitForIdle());
        QVERIFY(f.server.requestsTo("POST", "/api/documents").isEmpty());
        QCOMPARE(app->phase(), Phase::ready);
    }

    // Page 1 sent while the answer to the client's or the draft's create is lost:
    // the guide says it was not saved, the user corrects the page (or not) and sends
    // it again. The business holds one new client and one new draft, of the answers
    // sent last, and the guide goes on with them.
    void lostCreateThenCorrected_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<GuideLoss>("loss");
        QTest::addColumn<QString>("name");   // before the second send
        QTest::addColumn<QString>("amount"); // before the second send
        const QString name = stepOne().name;
        const QString amount = stepOne().amount;
        const QString renamed = QStringLiteral("לקוח מהמדריך בע״מ");
        const QByteArray clients = "/api/clients";
        const QByteArray docs = "/api/documents";
        QTest::newRow("client made, as it was") << clients << GuideLoss::afterMade << name << amount;
        QTest::newRow("client made, the name corrected") << clients << GuideLoss::afterMade << renamed << amount;
        QTest::newRow("client made, the amount corrected") << clients << GuideLoss::afterMade << name << QStringLiteral("250");
        QTest::newRow("client not made, the name corrected") << clients << GuideLoss::beforeMade << renamed << amount;
        QTest::newRow("draft made, as it was") << docs << GuideLoss::afterMade << name << amount;
        QTest::newRow("draft made, the amount corrected") << docs << GuideLoss::afterMade << name << QStringLiteral("250");
        QTest::newRow("draft made, the name corrected") << docs << GuideLoss::afterMade << renamed << amount;
        QTest::newRow("draft not made, the amount corrected") << docs << GuideLoss::beforeMade << name << QStringLiteral("250");
    }

    void lostCreateThenCorrected()
    {
        QFETCH(QByteArray, target);
        QFETCH(GuideLoss, loss);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        Fixture f;
        CutRelay relay;
        AppModel *app = readyDemoThrough(f, relay);
        QVERIFY(app);
        const QList<Client> before = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 1));
        GuideModel &g = *gHeld;
        g.set(stepOne());
        if (loss == GuideLoss::afterMade)
            relay.cutNextWrite(CutRelay::Cut::reset, target);
        else
            f.server.queue("POST", target, {ScriptedReply::closeConnection()});
        g.next1(false);
        QVERIFY(idle(g));
        QVERIFY(f.server.waitForIdle());
        QVERIFY(g.err());
        QCOMPARE(g.step(), qint64(1));
        QCOMPARE(f.server.requestsTo("POST", target).size(), 1);

        GuideState corrected = g.st();
        corrected.name = name;
        corrected.amount = amount;
        g.set(corrected);
        g.next1(false);
        QVERIFY(idle(g));
        QVERIFY(f.server.waitForIdle());
        QVERIFY2(!g.err(), qPrintable(g.err().value_or(QString())));
        QCOMPARE(g.step(), qint64(3));

        // One new client, of the name sent last, the guide's own.
        const QList<Client> after = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
        const QList<Client> made = madeSince(before, after);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().name, name);
        QCOMPARE(g.st().clientId, made.first().id);
        QCOMPARE(f.server.madeBy("POST", "/api/clients"), 1);
        // One new draft, of the answers sent last.
        QCOMPARE(f.server.madeBy("POST", "/api/documents"), 1);
        const DocDetail draft = Async::waitFor(apiOf<DocsApi>(*app).document(g.st().draftId));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.clientName, name);
        QCOMPARE(draft.doc.subtotal.normalized().toString(), g.net().normalized().toString());
        QCOMPARE(g.net().normalized().toString(), amount);
    }

    void takenNumber()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        ModelPtr<GuideModel> gHeld(new GuideModel(*app, 2));
        GuideModel &g = *gHeld;
        GuideState s = stepOne();
        s.legal = QStringLiteral("דנה לוי");
        s.ent = QStringLiteral("company");
        s.tax = QStringLiteral("510000011"); // the second demo business's
        s.step = 2;
        g.set(s);
        g.setStep(2);
        g.next2();
        QVERIFY(idle(g));
        QVERIFY(g.taken());
        QVERIFY(!g.err());

        // The checks of step two: the tax message follows the entity.
        GuideState noTax = s;
        noTax.tax.clear();
        noTax.ent = QStringLiteral("partnership");
        g.set(noTax);
        g.next2();
        QCOMPARE(*g.err(), QStringLiteral("צריך את מספר השותפות כדי להמשיך."));
        GuideState badTax = s;
        badTax.tax = QStringLiteral("123456789");
        g.set(badTax);
        g.next2();
        QVERIFY(g.taxLeft());
        QCOMPARE(g.focusTo(), std::optional<GuideFocus>(GuideFocus::tax));
    }
};

PELVO_TEST_MAIN(TestGuideWrites)
#include "tst_guidewrites.moc"
