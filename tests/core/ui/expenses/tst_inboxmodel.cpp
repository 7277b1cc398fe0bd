// The intake sheets' models without widgets, over the test server: a first load
// refused without words, the loads ending when the sheet stops them, and the
// confirmed changes running to their end (toast, announcement) after the sheet
// has let go of its model, and telling nothing when another business opened
// before their answer came.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/expenses/InboxModel.h"

#include <functional>
#include <memory>

using namespace ModelTest;

namespace {

QByteArray inboxWaJson(const QByteArray &code)
{
    return R"({"available":true,"number":"972535550100","code":")" + code
         + R"(","links":[{"phone":"+972 54/123","shown":"054-123"}]})";
}

struct InboxHost
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        Business b;
        b.id = QStringLiteral("b1");
        AppModelTest::setBusiness(*app, b);
        return true;
    }

    int firstIndexOf(const QByteArray &path) const
    {
        const QList<RecordedRequest> all = f.server.requests();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path() == path)
                return i;
        return -1;
    }
};

} // namespace

class TestInboxModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void firstLoadRefused_data()
    {
        QTest::addColumn<bool>("mail"); // else WhatsApp
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mail, with words") << true << "השרת לא זמין" << "השרת לא זמין";
        QTest::newRow("mail, without words") << true << " " << GENERIC_FAILURE;
        QTest::newRow("WhatsApp, with words") << false << "השרת לא זמין" << "השרת לא זמין";
        QTest::newRow("WhatsApp, without words") << false << "" << GENERIC_FAILURE;
    }
    void firstLoadRefused()
    {
        QFETCH(bool, mail);
        QFETCH(QString, words);
        QFETCH(QString, shown);
        InboxHost h;
        QVERIFY(h.start());
        const ScriptedReply refused = ScriptedReply::error(503, QStringLiteral("down"), words);
        std::optional<QString> error;
        if (mail) {
            h.f.server.on("GET", "/api/expenses/mailbox", refused);
            auto m = std::make_shared<MailboxModel>(*h.app);
            m->start();
            QVERIFY(until([&] { return m->error().has_value(); }));
            error = m->error();
            QVERIFY(!m->mailbox());
            m->stop();
        } else {
            h.f.server.on("GET", "/api/expenses/whatsapp", refused);
            auto m = std::make_shared<WaBoxModel>(*h.app);
            m->start();
            QVERIFY(until([&] { return m->error().has_value(); }));
            error = m->error();
            QVERIFY(!m->box());
            m->stop();
        }
        QCOMPARE(*error, shown);
    }

    // The sheet goes, or another business opens: the reads under way are dropped
    // and no reload follows, however long the clock runs. The same business with
    // new details keeps them going.
    void stopEndsTheLoads_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("otherBusiness"); // else the sheet stops them
        QTest::newRow("mail") << true << false;
        QTest::newRow("WhatsApp") << false << false;
        QTest::newRow("mail, another business") << true << true;
        QTest::newRow("WhatsApp, another business") << false << true;
    }
    void stopEndsTheLoads()
    {
        QFETCH(bool, mail);
        QFETCH(bool, otherBusiness);
        FakeClock clock;
        InboxHost h;
        QVERIFY(h.start());
        const QByteArray path = mail ? "/api/expenses/mailbox" : "/api/expenses/whatsapp";
        h.f.server.on("GET", path, ScriptedReply::never());
        std::shared_ptr<QObject> m;
        std::function<void()> stop;
        if (mail) {
            auto box = std::make_shared<MailboxModel>(*h.app);
            box->start();
            stop = [box] { box->stop(); };
            m = box;
        } else {
            auto box = std::make_shared<WaBoxModel>(*h.app);
            box->start();
            stop = [box] { box->stop(); };
            m = box;
        }
        QVERIFY(until([&] { return h.f.count("GET", path) == 1; }));
        Business renamed = *BusinessStore::of(*h.app).business();
        renamed.tradeName = QStringLiteral("שם חדש");
        AppModelTest::setBusiness(*h.app, renamed);
        // Still reloading: the period passes, the next read goes out.
        QVERIFY(until([&] {
            clock.advance(std::chrono::seconds(1));
            return h.f.count("GET", path) == 2;
        }));
        const QList<RecordedRequest> all = h.f.server.requests();
        QList<int> held;
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path() == path)
                held.append(i);
        if (otherBusiness) {
            Business other;
            other.id = QStringLiteral("b2");
            AppModelTest::setBusiness(*h.app, other);
        } else {
            stop();
        }
        stop = {};
        for (int i : held)
            QVERIFY(h.f.server.waitForDisconnect(i));
        clock.advance(std::chrono::milliseconds(MailboxModel::RELOAD_MS * 3));
        QVERIFY(until([] { return !Async::drain(); }));
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("GET", path), 2);
    }

    // The user's change is made even when the sheet let go of its model while it
    // was out: its toast shows and the expenses are announced changed.
    void changesOutliveTheirSheet_data()
    {
        QTest::addColumn<QString>("change"); // mail, unlink or code
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("readAfter"); // box reads after the change
        QTest::newRow("new address") << "mail" << QByteArray("POST") << QByteArray("/api/expenses/mailbox/replace")
                                     << "הכתובת הוחלפה" << 0;
        QTest::newRow("phone unlinked") << "unlink" << QByteArray("DELETE")
                                        << QByteArray("/api/expenses/whatsapp/links/%2B972%2054%2F123")
                                        << "המספר נותק" << 1;
        QTest::newRow("new link code") << "code" << QByteArray("POST") << QByteArray("/api/expenses/whatsapp/replace")
                                       << "קוד החיבור הוחלף" << 0;
    }
    void changesOutliveTheirSheet() { changeEnds(false); }

    // The same change answered once the user has switched to another business:
    // nothing of it is told there, and the other business's box is not read.
    void changesAnsweredInAnotherBusinessTellNothing_data() { changesOutliveTheirSheet_data(); }
    void changesAnsweredInAnotherBusinessTellNothing() { changeEnds(true); }

private:
    void changeEnds(bool switched)
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, toast);
        QFETCH(int, readAfter);
        InboxHost h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses/mailbox", json(R"({"available":true,"address":"a@b"})"));
        h.f.server.on("GET", "/api/expenses/whatsapp", json(inboxWaJson("PV-1")));
        h.f.server.on(method, path, ScriptedReply::never());
        const ChangeLog changes(*h.app);
        const QByteArray boxPath = change == u"mail" ? "/api/expenses/mailbox" : "/api/expenses/whatsapp";
        if (change == u"mail") {
            auto m = std::make_shared<MailboxModel>(*h.app);
            m->start();
            QVERIFY(until([&] { return m->mailbox().has_value(); }));
            m->replace();
            m->replace(); // under way: one request
            QVERIFY(m->replacing());
            m->stop();
        } else {
            auto m = std::make_shared<WaBoxModel>(*h.app);
            m->start();
            QVERIFY(until([&] { return m->box().has_value(); }));
            const std::optional<WaLink> link = change == u"unlink" ? std::optional<WaLink>(m->box()->links.value(0))
                                                                   : std::nullopt;
            m->act(link);
            m->act(link); // under way: one request
            QVERIFY(m->busy());
            m->stop();
        }
        QVERIFY(until([&] { return h.f.count(method, path) == 1; }));
        const int reads = h.f.count("GET", boxPath);
        if (switched) {
            Business other;
            other.id = QStringLiteral("b2");
            AppModelTest::setBusiness(*h.app, other);
        }
        QVERIFY(h.f.server.respond(h.firstIndexOf(path), json(change == u"mail" ? R"({"available":true,"address":"c@d"})"
                                                                                 : inboxWaJson("PV-2"))));
        if (switched) {
            QVERIFY(settle());
            QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
            QCOMPARE(h.f.count("GET", boxPath), reads);
            return;
        }
        QVERIFY(until([&] { return toastText(*h.app) == toast; }));
        QCOMPARE(h.f.count(method, path), 1);
        QCOMPARE(h.f.count("GET", boxPath) - reads, readAfter);
        QVERIFY(changes.count(ApiRoot::EXPENSES) >= 1);
    }
};

PELVO_TEST_GUILESS_MAIN(TestInboxModel)
#include "tst_inboxmodel.moc"
