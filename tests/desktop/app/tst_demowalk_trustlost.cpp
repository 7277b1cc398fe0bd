// The law office's client money written while its answers are lost, walked over the
// case's page and its sheets against the demo's office on real sockets: a deposit, a
// refund to the client and a fee offset, each sent from its sheet, and a movement's
// cancellation from the movement's sheet. The answer is lost after the server made the
// write (the relay drops it) or before it did (the connection reset unanswered). The
// sheet says the write may have been recorded while it reads the case again; made, it
// ends as done (its toast, an offset's draft opened) and the case's page, its
// client-money tab, the cases list and the register show the one new balance, the
// server's own; not made, the sheet keeps what was typed and says so, and a second
// press sends the same write under the same key, made once.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"
#include "desktop/app/WalkLaw.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/I18n.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/SettleModel.h"
#include "Core/ui/cases/TrustModel.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Cases/MCaseTrustSheets.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QAccessible>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

const QString LOST_LAW = QString::fromLatin1(DemoService::LAW_BUSINESS);
// 28 December 2026, ten in the morning in Israel.
const QDateTime LOST_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);
const QString LOST_CASE = QStringLiteral("case-1");
const QByteArray LOST_TRUST_PATH = "/api/cases/case-1/trust";

enum class LostAnswer {
    afterMade,  // the server made the write, its answer dropped on the way back
    beforeMade, // the connection reset before the server took it
};

} // namespace

Q_DECLARE_METATYPE(LostAnswer)

class TestTrustLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { beginDemoCase(f, LOST_DAY); }
    void cleanup();
    void movementSheetAfterALostAnswer_data();
    void movementSheetAfterALostAnswer();
    void cancellationAfterALostAnswer_data();
    void cancellationAfterALostAnswer();
    void pressAfterAFailedCheckReadsFirst_data();
    void pressAfterAFailedCheckReadsFirst();
    void hoursAfterALostAnswer_data();
    void hoursAfterALostAnswer();
    void billAfterALostAnswer_data();
    void billAfterALostAnswer();
    void costAfterALostAnswer_data();
    void costAfterALostAnswer();
    void costWithAVoucherAfterALostAnswer_data();
    void costWithAVoucherAfterALostAnswer();
    void reconciliationAfterALostAnswer_data();
    void reconciliationAfterALostAnswer();
    void returnTwiceSavesOnce_data();
    void returnTwiceSavesOnce();
    void settlementNotMadeSentAgainOnce();

private:
    bool open(CutRelay &relay, const QString &lang);
    // The case's page on its client-money tab, once its case is read and the
    // reads it started are answered; none when they never are.
    MCase *casePage();
    void type(QWidget *in, const QString &name, const QString &text);
    // The case's trust as each screen shows it and as the server holds it:
    // "page/tab/list/register/server", and whether the server's movements add up to it.
    QString trustShown(MCase *page);

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
};

void TestTrustLostWalk::initTestCase()
{
    ViewkitTest::setUp();
}

void TestTrustLostWalk::cleanup()
{
    shown.reset();
    FilePanels::hooks() = {};
    router.reset();
    ViewkitTest::useLang(QStringLiteral("he"));
    QVERIFY(endDemoCase(f, app));
}

bool TestTrustLostWalk::open(CutRelay &relay, const QString &lang)
{
    useMemoryDefaults();
    ViewkitTest::useLang(lang);
    router = std::make_unique<MRouter>();
    app = readyDemoThroughIn(*f, relay, LOST_LAW);
    return app != nullptr;
}

MCase *TestTrustLostWalk::casePage()
{
    router->go(MScreen::lcase(LOST_CASE));
    AppStores::of(*app).cases().shared().setTab(QStringLiteral("trust"));
    auto *p = new MCase(*app, *router, MScreen::lcase(LOST_CASE));
    shown.reset(p);
    p->resize(1100, 1000);
    p->show();
    if (!until([&] { return p->model().lcase().has_value() && f->server.waitForIdle(); }))
        return nullptr;
    settle();
    return p;
}

void TestTrustLostWalk::type(QWidget *in, const QString &name, const QString &text)
{
    auto *field = in->findChild<MField *>(name);
    QVERIFY2(field, qPrintable(name));
    field->edit()->setText(text);
    Q_EMIT field->edit()->textEdited(text);
}

QString TestTrustLostWalk::trustShown(MCase *page)
{
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    settle();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    if (!until([&] { return reg->book().has_value() && f->count("GET", "/api/cases") > lists && f->server.waitForIdle(); }))
        return QStringLiteral("<not read>");
    settle();
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    if (!server.lcase || !page->model().lcase())
        return QStringLiteral("<no case>");
    QStringList said{ModelTest::plainAmount(page->model().lcase()->trust)};
    // The client-money tab's movements as drawn: each row's own balance, the newest first.
    Decimal tab = WalkLaw::trustMoved(*page->model().lcase());
    said << ModelTest::plainAmount(tab);
    for (const LegalCase &row : list->page().value_or(CasesPage()).cases)
        if (row.id == LOST_CASE)
            said << ModelTest::plainAmount(row.trust);
    for (const TrustByCase &c : reg->book()->byCase)
        if (c.caseId == LOST_CASE)
            said << ModelTest::plainAmount(c.total);
    said << ModelTest::plainAmount(server.lcase->trust);
    if (WalkLaw::trustMoved(*server.lcase) != server.lcase->trust)
        said << QStringLiteral("moves differ");
    return said.join(u'/');
}

void TestTrustLostWalk::movementSheetAfterALostAnswer_data()
{
    QTest::addColumn<QString>("key");    // the sheet opened
    QTest::addColumn<QString>("kind");   // the withdrawal's kind chip, none on a deposit
    QTest::addColumn<QString>("amount"); // typed; none for the offset's proposed amount
    QTest::addColumn<LostAnswer>("loss");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("after"); // the case's trust once the movement is made
    // Case 1 holds 12,000 for fees; its offset proposes the whole fees to bill, 8,538.60,
    // which wait in the trust for their two drafts.
    QTest::newRow("deposit, made") << "deposit" << "" << "1500" << LostAnswer::afterMade << "he" << "13500";
    QTest::newRow("deposit, not made") << "deposit" << "" << "1500" << LostAnswer::beforeMade << "he" << "13500";
    QTest::newRow("deposit, not made, in English") << "deposit" << "" << "1500" << LostAnswer::beforeMade << "en" << "13500";
    QTest::newRow("refund, made") << "withdraw" << "refund" << "500" << LostAnswer::afterMade << "he" << "11500";
    QTest::newRow("refund, not made") << "withdraw" << "refund" << "500" << LostAnswer::beforeMade << "he" << "11500";
    QTest::newRow("offset, made") << "offset" << "" << "" << LostAnswer::afterMade << "he" << "12000";
    QTest::newRow("offset, not made") << "offset" << "" << "" << LostAnswer::beforeMade << "he" << "12000";
}

void TestTrustLostWalk::movementSheetAfterALostAnswer()
{
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    QFETCH(LostAnswer, loss);
    QFETCH(QString, lang);
    QFETCH(QString, after);
    CutRelay relay;
    QVERIFY(open(relay, lang));
    if (key == u"offset")
        Async::waitFor(f->api->client<CasesApi>().caseFileUpload(LOST_CASE, QStringLiteral("הסכם כהן.pdf"), QString(),
                                                                 QStringLiteral("application/pdf"),
                                                                 QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("agreement")));
    MCase *page = casePage();
    QVERIFY(page);
    const QString before = trustShown(page);
    QCOMPARE(before, QStringLiteral("12000/12000/12000/12000/12000"));
    page->model().setSheet(key);
    QPointer<MCaseTrustSheet> s = qobject_cast<MCaseTrustSheet *>(page->sheetShown());
    QVERIFY(s);
    if (!kind.isEmpty()) {
        s->findChild<MCaseChoice *>(QStringLiteral("trustKinds"))->pick(kind);
        // The body drawn for the kind replaces the one before it, which goes a turn later.
        QVERIFY(until([&] { return s->findChildren<MField *>(QStringLiteral("trustAmount")).size() == 1; }));
    }
    if (!amount.isEmpty()) {
        type(s, QStringLiteral("trustAmount"), amount);
        type(s, QStringLiteral("trustRef"), QStringLiteral("4471"));
    }
    if (key == u"offset") {
        TrustForm form = s->model().form();
        form.notify = false;
        s->model().setForm(form);
    }
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::close, LOST_TRUST_PATH);
    else
        f->server.queue("POST", LOST_TRUST_PATH, {ScriptedReply::closeConnection()});
    // Pressed twice, as an impatient user does: one write goes.
    auto *save = s->findChild<MBtn *>(QStringLiteral("trustSave"));
    save->click();
    save->click();
    const QString checking = I18n::t(QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
    QVERIFY(until([&] { return f->server.requestsTo("POST", LOST_TRUST_PATH).size() == 1; }));
    if (loss == LostAnswer::afterMade) {
        // The case read again holds the movement: the sheet ends as done, as its
        // answer would have ended it.
        QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
        QCOMPARE(relay.cuts(), 1);
        QVERIFY(toastIs(*app, I18n::t(key == u"offset" ? QStringLiteral("הטיוטה מוכנה להפקה")
                                                       : QStringLiteral("נרשם בפיקדון"))));
        if (key == u"offset") {
            // The offset's first draft opens, as after an answered offset.
            QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::doc; }));
            QVERIFY(page->model().lcase()->docs.size() >= 2);
        }
    } else {
        QVERIFY(until([&] { return s && !s->model().busy() && s->model().error().has_value(); }));
        QCOMPARE(*s->model().error(), I18n::t(QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.")));
        QVERIFY(*s->model().error() != checking);
        QCOMPARE(page->sheetShown(), s.data());
        QCOMPARE(s->findChild<MText *>(QStringLiteral("trustError"))->text(), *s->model().error());
        QCOMPARE(f->server.madeBy("POST", LOST_TRUST_PATH), 0);
        // What was typed is still there, and nothing moved.
        if (!amount.isEmpty()) {
            QCOMPARE(s->findChild<MField *>(QStringLiteral("trustAmount"))->text(), amount);
            QCOMPARE(s->findChild<MField *>(QStringLiteral("trustRef"))->text(), QStringLiteral("4471"));
        }
        QCOMPARE(trustShown(page), before);
        // Return on the sheet's button is the second press: the same write, its same key.
        QVERIFY(s->findChild<MBtn *>(QStringLiteral("trustSave")));
        s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
        QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", LOST_TRUST_PATH);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(sent.last().body, sent.first().body);
    }
    QCOMPARE(f->server.madeBy("POST", LOST_TRUST_PATH), 1);
    QCOMPARE(trustShown(page), QStringLiteral("%1/%1/%1/%1/%1").arg(after));
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    const qsizetype kinds = std::count_if(server.lcase->moves.cbegin(), server.lcase->moves.cend(), [&](const CaseMove &mv) {
        return mv.kind == (kind.isEmpty() ? key : kind) && mv.id.startsWith(u"m-new-");
    });
    QCOMPARE(kinds, key == u"offset" ? 2 : 1);
}

void TestTrustLostWalk::cancellationAfterALostAnswer_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// The court fee of 3,000 paid from the case's trust cancelled by a counter entry from
// its sheet: the money comes back to the trust.
void TestTrustLostWalk::cancellationAfterALostAnswer()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    const QList<CaseMove> &moves = page->model().lcase()->moves;
    const auto first = std::find_if(moves.cbegin(), moves.cend(), [](const CaseMove &m) { return m.kind == u"fee"; });
    QVERIFY(first != moves.cend());
    const CaseMove fee = *first;
    QCOMPARE(ModelTest::plainAmount(fee.amount), QStringLiteral("3000"));
    const QByteArray path = "/api/case-trust/" + fee.id.toUtf8() + "/reverse";
    page->model().setLineMove(fee);
    QPointer<MCaseTrustLineSheet> s = qobject_cast<MCaseTrustLineSheet *>(page->moveShown());
    QVERIFY(s);
    type(s, QStringLiteral("moveWhy"), QStringLiteral("נרשמה בטעות"));
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    s->findChild<MBtn *>(QStringLiteral("moveReverse"))->click();
    s->findChild<MBtn *>(QStringLiteral("moveReverse"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1; }));
    if (loss == LostAnswer::afterMade) {
        QVERIFY(until([&] { return page->moveShown() == nullptr; }));
        QVERIFY(toastIs(*app, QStringLiteral("נוספה שורה נגדית")));
    } else {
        QVERIFY(until([&] { return s && !s->model().busy() && s->model().error().has_value(); }));
        QCOMPARE(*s->model().error(), QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        QCOMPARE(page->moveShown(), s.data());
        QCOMPARE(s->findChild<MField *>(QStringLiteral("moveWhy"))->text(), QStringLiteral("נרשמה בטעות"));
        QCOMPARE(f->server.madeBy("POST", path), 0);
        s->findChild<MBtn *>(QStringLiteral("moveReverse"))->click();
        QVERIFY(until([&] { return page->moveShown() == nullptr; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QCOMPARE(f->server.madeBy("POST", path), 1);
    // The fee cancelled once: 3,000 more in the trust on every screen.
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    QCOMPARE(std::count_if(server.lcase->moves.cbegin(), server.lcase->moves.cend(),
                           [](const CaseMove &mv) { return mv.kind == u"reverse"; }),
             1);
    QCOMPARE(trustShown(page), QStringLiteral("15000/15000/15000/15000/15000"));
}

void TestTrustLostWalk::pressAfterAFailedCheckReadsFirst_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// A deposit's answer lost, and the read that was to tell whether it was made lost
// too (the server hangs): the sheet says it cannot tell, and that a press checks
// first. The user then corrects the amount and presses: the case is read before
// anything is sent, so a deposit made is not made again under other figures, and
// one not made goes as the sheet now holds it.
void TestTrustLostWalk::pressAfterAFailedCheckReadsFirst()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    page->model().setSheet(QStringLiteral("deposit"));
    QPointer<MCaseTrustSheet> s = qobject_cast<MCaseTrustSheet *>(page->sheetShown());
    QVERIFY(s);
    type(s, QStringLiteral("trustAmount"), QStringLiteral("1500"));
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::close, LOST_TRUST_PATH);
    else
        f->server.queue("POST", LOST_TRUST_PATH, {ScriptedReply::closeConnection()});
    relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/cases/case-1");
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    const QString unsure = QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.");
    QVERIFY(until([&] { return s && !s->model().busy() && s->model().error() == std::optional<QString>(unsure); }));
    QCOMPARE(s->findChild<MText *>(QStringLiteral("trustError"))->text(), unsure);
    QCOMPARE(f->server.requestsTo("POST", LOST_TRUST_PATH).size(), 1);
    type(s, QStringLiteral("trustAmount"), QStringLiteral("1600"));
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
    QVERIFY(toastIs(*app, QStringLiteral("נרשם בפיקדון")));
    const QList<RecordedRequest> sent = f->server.requestsTo("POST", LOST_TRUST_PATH);
    QCOMPARE(sent.size(), loss == LostAnswer::afterMade ? 1 : 2);
    QCOMPARE(f->server.madeBy("POST", LOST_TRUST_PATH), 1);
    QCOMPARE(trustShown(page), loss == LostAnswer::afterMade ? QStringLiteral("13500/13500/13500/13500/13500")
                                                              : QStringLiteral("13600/13600/13600/13600/13600"));
}

void TestTrustLostWalk::hoursAfterALostAnswer_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// Two hours recorded on the case by hand (900 at its 450 an hour) with their answer
// lost: made, the sheet ends as saved and the fees to bill grow once; not made, it
// keeps the hours and words typed, and pressed again it sends them under the same key.
void TestTrustLostWalk::hoursAfterALostAnswer()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    const Decimal unbilled = page->model().lcase()->unbilled;
    const qsizetype entries = page->model().lcase()->time.size();
    const QByteArray path = "/api/cases/case-1/time";
    page->model().setSheet(QStringLiteral("hours"));
    QPointer<MSheet> s = page->sheetShown();
    QVERIFY(s);
    QVERIFY(until([&] { return f->server.waitForIdle(); })); // the office's lawyers read
    settle();
    type(s, QStringLiteral("hours"), QStringLiteral("2"));
    type(s, QStringLiteral("desc"), QStringLiteral("דיון בבית המשפט"));
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::close, path);
    else
        f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    s->findChild<MBtn *>(QStringLiteral("hoursSave"))->click();
    s->findChild<MBtn *>(QStringLiteral("hoursSave"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1; }));
    if (loss == LostAnswer::afterMade) {
        QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
        QVERIFY(toastIs(*app, QStringLiteral("השעות נרשמו")));
    } else {
        QVERIFY(until([&] {
            auto *line = s ? s->findChild<MText *>(QStringLiteral("error")) : nullptr;
            return line && line->text() == QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");
        }));
        QCOMPARE(page->sheetShown(), s.data());
        QCOMPARE(s->findChild<MField *>(QStringLiteral("hours"))->text(), QStringLiteral("2"));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(s->findChild<MText *>(QStringLiteral("error")))->role(), QAccessible::Notification);
        QCOMPARE(s->findChild<MField *>(QStringLiteral("desc"))->text(), QStringLiteral("דיון בבית המשפט"));
        QCOMPARE(f->server.madeBy("POST", path), 0);
        s->findChild<MBtn *>(QStringLiteral("hoursSave"))->click();
        QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QCOMPARE(f->server.madeBy("POST", path), 1);
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    settle();
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    QCOMPARE(server.lcase->time.size(), entries + 1);
    QCOMPARE(ModelTest::plainAmount(server.lcase->unbilled - unbilled), QStringLiteral("1062")); // 900 and its VAT
    QCOMPARE(ModelTest::plainAmount(page->model().lcase()->unbilled), ModelTest::plainAmount(server.lcase->unbilled));
}

void TestTrustLostWalk::billAfterALostAnswer_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// The case's fees billed from its documents sheet with the answer lost: made, the
// sheet ends as billed and its first draft opens, the fees to bill drafted once;
// not made, the sheet stays and says so, and pressed again it bills under the same key.
void TestTrustLostWalk::billAfterALostAnswer()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    const QList<CaseDoc> docsBefore = page->model().lcase()->docs;
    const QByteArray path = "/api/cases/case-1/bill";
    page->model().setSheet(QStringLiteral("issue"));
    QPointer<MSheet> s = page->sheetShown();
    QVERIFY(s);
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, path);
    else
        f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    s->findChild<MBtn *>(QStringLiteral("issueGo"))->click();
    s->findChild<MBtn *>(QStringLiteral("issueGo"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1; }));
    if (loss == LostAnswer::beforeMade) {
        QVERIFY(until([&] {
            auto *line = s ? s->findChild<MText *>(QStringLiteral("error")) : nullptr;
            return line && line->text() == QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");
        }));
        QCOMPARE(page->sheetShown(), s.data());
        QCOMPARE(f->server.madeBy("POST", path), 0);
        s->findChild<MBtn *>(QStringLiteral("issueGo"))->click();
        QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 2; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::doc; }));
    QCOMPARE(f->server.madeBy("POST", path), 1);
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    settle();
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    QStringList made;
    for (const CaseDoc &d : server.lcase->docs)
        if (std::none_of(docsBefore.cbegin(), docsBefore.cend(), [&](const CaseDoc &b) { return b.id == d.id; }))
            made << d.id;
    // The fee's tax invoice-receipt and the costs' receipt, once each.
    QCOMPARE(made.size(), 2);
    QVERIFY(made.contains(router->current().top().id()));
    QVERIFY(toastIs(*app, issueDoneText(2)));
    QCOMPARE(ModelTest::plainAmount(server.lcase->unbilled), QStringLiteral("0"));
}

void TestTrustLostWalk::costAfterALostAnswer_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// An office cost of 240 without a voucher added with its answer lost: made, the
// sheet ends as added and the case holds the cost once; not made, it keeps what
// was typed and sends it again under the same key.
void TestTrustLostWalk::costAfterALostAnswer()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    const qsizetype costs = page->model().lcase()->costsList.size();
    const QByteArray path = "/api/cases/case-1/expenses";
    page->model().setSheet(QStringLiteral("cost"));
    QPointer<MSheet> s = page->sheetShown();
    QVERIFY(s);
    auto *office = s->findChild<QWidget *>(QStringLiteral("chip:office"));
    QVERIFY(office);
    auto *sides = qobject_cast<MCaseChoice *>(office->parentWidget());
    QVERIFY(sides);
    sides->pick(QStringLiteral("office"));
    QVERIFY(until([&] { return s->findChildren<MField *>(QStringLiteral("amount")).size() == 1; }));
    type(s, QStringLiteral("desc"), QStringLiteral("צילומים"));
    type(s, QStringLiteral("amount"), QStringLiteral("240"));
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
    s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1; }));
    if (loss == LostAnswer::beforeMade) {
        QVERIFY(until([&] {
            auto *line = s ? s->findChild<MText *>(QStringLiteral("error")) : nullptr;
            return line && line->text() == QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");
        }));
        QCOMPARE(page->sheetShown(), s.data());
        QCOMPARE(s->findChild<MField *>(QStringLiteral("amount"))->text(), QStringLiteral("240"));
        QCOMPARE(f->server.madeBy("POST", path), 0);
        s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
        QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 2; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
    QVERIFY(toastIs(*app, QStringLiteral("נוסף לתיק")));
    QCOMPARE(f->server.madeBy("POST", path), 1);
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    settle();
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    QCOMPARE(server.lcase->costsList.size(), costs + 1);
    QCOMPARE(page->model().lcase()->costsList.size(), costs + 1);
}

void TestTrustLostWalk::costWithAVoucherAfterALostAnswer_data()
{
    QTest::addColumn<QByteArray>("lost"); // the write whose answer is lost: the cost's, or its voucher's
    QTest::addColumn<LostAnswer>("loss");
    QTest::addColumn<bool>("readLost"); // the case's read after the lost answer gets none either
    QTest::addColumn<QString>("again");  // the amount typed before a second press
    const QByteArray cost = "/api/cases/case-1/expenses";
    const QByteArray voucher = "/api/cases/case-1/files";
    QTest::newRow("made") << cost << LostAnswer::afterMade << false << "260";
    QTest::newRow("made, its read lost, corrected") << cost << LostAnswer::afterMade << true << "260";
    QTest::newRow("not made, corrected") << cost << LostAnswer::beforeMade << false << "260";
    QTest::newRow("not made, as it was") << cost << LostAnswer::beforeMade << false << "240";
    QTest::newRow("voucher made") << voucher << LostAnswer::afterMade << false << "260";
    QTest::newRow("voucher not made, corrected") << voucher << LostAnswer::beforeMade << false << "260";
}

// A court fee of 240 in the client's name, its voucher picked, added with the
// cost's answer lost. Made, the sheet finds the cost in the case read again, sends
// the voucher under it and ends as added: the figures corrected after it are never
// a second cost. When that read gets no answer either, the press after a correction
// reads the case first and ends the same way. Not made, the sheet keeps what was
// typed, and the press after it adds the cost it then holds, once, with its voucher.
// The voucher's answer lost once the cost was made: the sheet reads the case, and
// ends as added when the voucher is there; when not, the press after a correction
// sends the voucher alone under the cost made, never a second cost.
void TestTrustLostWalk::costWithAVoucherAfterALostAnswer()
{
    QFETCH(QByteArray, lost);
    QFETCH(LostAnswer, loss);
    QFETCH(bool, readLost);
    QFETCH(QString, again);
    QTemporaryDir dir;
    const QString voucher = dir.filePath(QStringLiteral("שובר אגרה.pdf"));
    {
        QFile out(voucher);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("%PDF-1.4 voucher\n") > 0);
    }
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    FilePanels::hooks().model = app;
    FilePanels::hooks().openFiles = [voucher](const QStringList &, bool) { return QStringList{voucher}; };
    MCase *page = casePage();
    QVERIFY(page);
    const qsizetype costs = page->model().lcase()->costsList.size();
    const QByteArray path = "/api/cases/case-1/expenses";
    const QByteArray files = "/api/cases/case-1/files";
    page->model().setSheet(QStringLiteral("cost"));
    QPointer<MSheet> s = page->sheetShown();
    QVERIFY(s);
    auto *client = s->findChild<QWidget *>(QStringLiteral("chip:client"));
    QVERIFY(client);
    auto *sides = qobject_cast<MCaseChoice *>(client->parentWidget());
    QVERIFY(sides);
    sides->pick(QStringLiteral("client"));
    QVERIFY(until([&] { return s->findChild<MBtn *>(QStringLiteral("voucherFile")) != nullptr; }));
    s->findChild<MBtn *>(QStringLiteral("voucherFile"))->click();
    QVERIFY(until([&] {
        auto *pick = s ? s->findChild<MBtn *>(QStringLiteral("voucherFile")) : nullptr;
        return pick && pick->title() == QStringLiteral("השובר צורף");
    }));
    const QString desc = QStringLiteral("אגרת בקשה");
    type(s, QStringLiteral("desc"), desc);
    type(s, QStringLiteral("amount"), QStringLiteral("240"));
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, lost);
    else
        f->server.queue("POST", lost, {ScriptedReply::closeConnection()});
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/cases/case-1");
    s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
    s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1; }));
    // The sheet settles: it ended as added, or it says what became of the cost.
    QVERIFY(until([&] {
        return (page->sheetShown() == nullptr || (s && !s->findChild<MBtn *>(QStringLiteral("costAdd"))->busy()))
               && f->server.waitForIdle();
    }));
    settle();
    const bool made = loss == LostAnswer::afterMade;
    const bool costMade = made || lost == files; // the cost of the first figures
    if (made && !readLost) {
        QCOMPARE(page->sheetShown(), nullptr);
    } else {
        QCOMPARE(page->sheetShown(), s.data());
        auto *line = s->findChild<MText *>(QStringLiteral("error"));
        QVERIFY(line);
        QCOMPARE(line->text(), made ? QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.")
                                    : QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        QCOMPARE(s->findChild<MField *>(QStringLiteral("amount"))->text(), QStringLiteral("240"));
        QCOMPARE(f->server.madeBy("POST", path), costMade ? 1 : 0);
        type(s, QStringLiteral("amount"), again);
        s->findChild<MBtn *>(QStringLiteral("costAdd"))->click();
        QVERIFY(until([&] { return page->sheetShown() == nullptr && f->server.waitForIdle(); }));
        settle();
    }
    QVERIFY(toastIs(*app, QStringLiteral("נוסף לתיק")));
    QCOMPARE(f->server.madeBy("POST", path), 1);
    QCOMPARE(f->server.madeBy("POST", files), 1);
    if (loss == LostAnswer::beforeMade && (again == u"240" || lost == files)) {
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", lost);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    // The case holds the one cost, of the amount made, with the one voucher under it.
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(LOST_CASE));
    QVERIFY(server.lcase);
    QCOMPARE(server.lcase->costsList.size(), costs + 1);
    QList<CaseCost> added;
    for (const CaseCost &c : server.lcase->costsList)
        if (c.description == desc)
            added.append(c);
    QCOMPARE(added.size(), 1);
    QCOMPARE(ModelTest::plainAmount(added.first().amount), costMade ? QStringLiteral("240") : again);
    QCOMPARE(std::count_if(server.lcase->files.cbegin(), server.lcase->files.cend(),
                           [&](const CaseFile &file) { return file.expenseId == added.first().id; }),
             1);
    QCOMPARE(page->model().lcase()->costsList.size(), costs + 1);
}

void TestTrustLostWalk::reconciliationAfterALostAnswer_data()
{
    QTest::addColumn<LostAnswer>("loss");
    QTest::newRow("made") << LostAnswer::afterMade;
    QTest::newRow("not made") << LostAnswer::beforeMade;
}

// The register's month reconciled against the bank's balance with the answer lost:
// made, the register read again shows the month reconciled, without the line that
// it may have been recorded; not made, the balance typed stays and the line says
// so, and the mark pressed again is sent under the same key.
void TestTrustLostWalk::reconciliationAfterALostAnswer()
{
    QFETCH(LostAnswer, loss);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    router->go(MScreen(MScreen::Kind::caseTrust));
    auto *p = new MCaseTrust(*app, *router);
    shown.reset(p);
    p->resize(1100, 1400);
    p->show();
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("checkCard")) != nullptr && f->server.waitForIdle(); }));
    settle();
    const QString total = p->model().book()->check->casesTotal.normalized().toString();
    type(p, QStringLiteral("checkBal"), total);
    const QByteArray path = "/api/cases/trust-check";
    if (loss == LostAnswer::afterMade)
        relay.cutNextWrite(CutRelay::Cut::close, path);
    else
        f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    p->findChild<MBtn *>(QStringLiteral("checkMark"))->click();
    p->findChild<MBtn *>(QStringLiteral("checkMark"))->click();
    QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 1 && !p->model().busy(); }));
    if (loss == LostAnswer::beforeMade) {
        QVERIFY(until([&] {
            return p->model().chkError() == std::optional<QString>(QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        }));
        QCOMPARE(p->model().bal(), total);
        QVERIFY(!p->model().book()->check->reconciled());
        QCOMPARE(f->server.madeBy("POST", path), 0);
        p->findChild<MBtn *>(QStringLiteral("checkMark"))->click();
        QVERIFY(until([&] { return f->server.requestsTo("POST", path).size() == 2 && !p->model().busy(); }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QVERIFY(until([&] { return p->findChild<MText *>(QStringLiteral("checkMarked")) != nullptr && f->server.waitForIdle(); }));
    settle();
    QCOMPARE(p->model().chkError(), std::optional<QString>());
    QVERIFY(p->model().book()->check->reconciled());
    QVERIFY(app->toast() && app->toast()->text.endsWith(u"סומן כמותאם"));
    QCOMPARE(f->server.madeBy("POST", path), 1);
}

void TestTrustLostWalk::returnTwiceSavesOnce_data()
{
    QTest::addColumn<QString>("sheet"); // hours, cost or the movement's cancellation
    QTest::newRow("hours") << "hours";
    QTest::newRow("cost") << "cost";
    QTest::newRow("cancellation") << "cancel";
}

// From the keyboard alone: what is typed in the sheet's last field, then Return
// twice, saves it once, as the sheet's primary button does.
void TestTrustLostWalk::returnTwiceSavesOnce()
{
    QFETCH(QString, sheet);
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    MCase *page = casePage();
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(page));
    QByteArray path;
    QString last;
    QPointer<MSheet> s;
    if (sheet == u"cancel") {
        const QList<CaseMove> &moves = page->model().lcase()->moves;
        const auto first = std::find_if(moves.cbegin(), moves.cend(), [](const CaseMove &m) { return m.kind == u"fee"; });
        QVERIFY(first != moves.cend());
        path = "/api/case-trust/" + first->id.toUtf8() + "/reverse";
        page->model().setLineMove(*first);
        s = page->moveShown();
        last = QStringLiteral("moveWhy");
        type(s, last, QStringLiteral("נרשמה בטעות"));
    } else {
        page->model().setSheet(sheet);
        s = page->sheetShown();
        QVERIFY(s);
        QVERIFY(until([&] { return f->server.waitForIdle(); }));
        settle();
        if (sheet == u"cost") {
            path = "/api/cases/case-1/expenses";
            auto *office = s->findChild<QWidget *>(QStringLiteral("chip:office"));
            QVERIFY(office);
            qobject_cast<MCaseChoice *>(office->parentWidget())->pick(QStringLiteral("office"));
            QVERIFY(until([&] { return s->findChildren<MField *>(QStringLiteral("amount")).size() == 1; }));
            type(s, QStringLiteral("desc"), QStringLiteral("צילומים"));
            last = QStringLiteral("amount");
            type(s, last, QStringLiteral("240"));
        } else {
            path = "/api/cases/case-1/time";
            type(s, QStringLiteral("hours"), QStringLiteral("2"));
            last = QStringLiteral("desc");
            type(s, last, QStringLiteral("דיון"));
        }
    }
    QVERIFY(s);
    auto *field = s->findChild<MField *>(last);
    QVERIFY(field);
    field->edit()->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return field->edit()->hasFocus(); }));
    QTest::keyClick(field->edit(), Qt::Key_Return);
    if (s && s->isVisible() && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(until([&] { return page->sheetShown() == nullptr && page->moveShown() == nullptr; }));
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    QCOMPARE(f->server.requestsTo("POST", path).size(), 1);
    QCOMPARE(f->server.madeBy("POST", path), 1);
}

// Yael Barak's compensation settled with the answer lost before the server took it:
// the sheet reads the case, finds no settlement, keeps its agreement and says so;
// settled again it goes under the same key and is made once, its two drafts opened
// as an answered settlement's are.
void TestTrustLostWalk::settlementNotMadeSentAgainOnce()
{
    CutRelay relay;
    QVERIFY(open(relay, QStringLiteral("he")));
    const QString id = QStringLiteral("case-4");
    const QByteArray path = "/api/cases/case-4/settle";
    ModelPtr<CaseModel> page(new CaseModel(*app, id));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    ModelPtr<SettleModel> sheet(new SettleModel(*app, *page->lcase()));
    sheet->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), [](const CaseReply &) {});
    QVERIFY(until([&] { return !sheet->busy() && sheet->agreement().has_value(); }));
    f->server.queue("POST", path, {ScriptedReply::closeConnection()});
    int answers = 0;
    std::optional<CaseReply> done;
    const auto onDone = [&](const CaseReply &r) {
        ++answers;
        done = r;
    };
    sheet->settle(onDone);
    QVERIFY(until([&] { return !sheet->busy(); }));
    QCOMPARE(sheet->error(), std::optional<QString>(QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.")));
    QCOMPARE(answers, 0);
    QVERIFY(sheet->agreement().has_value());
    QCOMPARE(f->server.madeBy("POST", path), 0);
    sheet->settle(onDone);
    QVERIFY(until([&] { return !sheet->busy(); }));
    QCOMPARE(sheet->error(), std::optional<QString>());
    QCOMPARE(answers, 1);
    QVERIFY(done && done->docs.size() == 2);
    const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(f->server.madeBy("POST", path), 1);
    const CaseReply server = Async::waitFor(f->api->client<CasesApi>().legalCase(id));
    QVERIFY(server.lcase && server.lcase->settle && server.lcase->settle->last);
    QCOMPARE(ModelTest::plainAmount(server.lcase->trust), QStringLiteral("185000"));
    QCOMPARE(ModelTest::plainAmount(server.lcase->settle->transfer), QStringLiteral("129225"));
}

PELVO_TEST_MAIN(TestTrustLostWalk)
#include "tst_demowalk_trustlost.moc"
