// The settlement sheet's model over the demo's law office, without widgets: the
// agreement uploaded and the case read again, a settlement whose sheet went
// before the answer still toasting and answering, a refusal keeping the
// server's words and the key for the next attempt, and another agreement taking
// a new key, and the settlement's movements naming the documents they wait for;
// an agreement or a settlement answered once another business has opened (the
// sheet gone with the office's page) telling nothing there.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/SettleModel.h"
#include "Core/ui/cases/TrustRules.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

using namespace ModelTest;

namespace {

struct SettleOffice
{
    Fixture f;
    AppModel *app = nullptr;

    bool open()
    {
        useMemoryDefaults();
        app = readyDemo(f);
        if (!app)
            return false;
        const QString law = QString::fromLatin1(DemoService::LAW_BUSINESS);
        BusinessStore::of(*app).switchBusiness(law);
        if (!until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == law; }))
            return false;
        return f.server.waitForIdle();
    }

    std::optional<LegalCase> read(const QString &id)
    {
        ModelPtr<CaseModel> page(new CaseModel(*app, id));
        page->load();
        if (!until([&] { return page->lcase().has_value(); }))
            return std::nullopt;
        return page->lcase();
    }
};

} // namespace

class TstSettleModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goneMidWriteStillAnswers();
    void refusalKeepsWordsAndKey();
    void anotherAgreementTakesANewKey();
    void movesNameTheirDocuments();
    void answeredAfterTheSwitchTellsNothing_data();
    void answeredAfterTheSwitchTellsNothing();
};

void TstSettleModel::goneMidWriteStillAnswers()
{
    SettleOffice o;
    QVERIFY(o.open());
    const auto x = o.read(QStringLiteral("case-4"));
    QVERIFY(x);
    auto *m = new SettleModel(*o.app, *x);
    std::optional<CaseReply> reread;
    m->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), [&](const CaseReply &r) { reread = r; });
    QVERIFY(m->busy());
    QVERIFY(until([&] { return !m->busy(); }));
    QVERIFY(m->agreement().has_value());
    QVERIFY(reread && reread->lcase && reread->lcase->agreementFile);
    QCOMPARE(m->lcase().agreementFile, reread->lcase->agreementFile); // the sheet follows the fresh case
    QVERIFY(toastIs(*o.app, QStringLiteral("הקובץ צורף")));

    std::optional<CaseReply> done;
    m->settle([&](const CaseReply &r) { done = r; });
    delete m; // the sheet closed before the answer
    QVERIFY(until([&] { return done.has_value(); }));
    QCOMPARE(done->docs.size(), 2);
    QVERIFY(!done->reportFileId.isEmpty());
    QVERIFY(done->lcase && done->lcase->settle && done->lcase->settle->last);
    QVERIFY(toastIs(*o.app, QStringLiteral("הטיוטות ודו״ח ההתחשבנות מוכנים")));
    QCOMPARE(o.f.count("POST", "/api/cases/case-4/settle"), 1);
}

void TstSettleModel::refusalKeepsWordsAndKey()
{
    SettleOffice o;
    QVERIFY(o.open());
    const auto x = o.read(QStringLiteral("case-11"));
    QVERIFY(x);
    ModelPtr<SettleModel> m(new SettleModel(*o.app, *x));
    bool answered = false;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        m->settle([&](const CaseReply &) { answered = true; });
        QVERIFY(m->busy());
        m->settle([&](const CaseReply &) { answered = true; }); // while busy: nothing more is sent
        QVERIFY(until([&] { return !m->busy(); }));
        QVERIFY(m->error() && m->error()->startsWith(u"הפיצויים אינם מכסים"));
        QCOMPARE(o.f.count("POST", "/api/cases/case-11/settle"), attempt);
    }
    QVERIFY(!answered);
    const auto sent = o.f.server.requestsTo("POST", "/api/cases/case-11/settle");
    QCOMPARE(sent[0].header("Idempotency-Key").size(), 36);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
}

// What the server records is its own figures for the case and the agreement: a
// settlement tried again after another agreement was attached is another one,
// with a key of its own, and once recorded it clears the failed attempt's line.
void TstSettleModel::anotherAgreementTakesANewKey()
{
    SettleOffice o;
    QVERIFY(o.open());
    const auto x = o.read(QStringLiteral("case-4"));
    QVERIFY(x);
    ModelPtr<SettleModel> m(new SettleModel(*o.app, *x));
    const auto attach = [&](const char *name) {
        m->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QString::fromUtf8(name), [](const CaseReply &) {});
        return until([&] { return !m->busy(); });
    };
    QVERIFY(attach("הסכם ברק.pdf"));
    const QString first = m->agreement()->id;
    o.f.server.queue("POST", "/api/cases/case-4/settle",
                     {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת לא זמין"))});
    m->settle({});
    QVERIFY(until([&] { return !m->busy() && m->error() == QStringLiteral("השרת לא זמין"); }));
    QVERIFY(attach("הסכם ברק חתום.pdf"));
    QVERIFY(m->agreement()->id != first);
    bool answered = false;
    m->settle([&](const CaseReply &) { answered = true; });
    QVERIFY(until([&] { return answered && !m->busy(); }));
    QCOMPARE(m->error(), std::optional<QString>());
    const auto sent = o.f.server.requestsTo("POST", "/api/cases/case-4/settle");
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
    QCOMPARE(parsed(sent[1].body).text("agreement"), m->agreement()->id);
}

// The fee set off against the compensation waits for the fee's tax invoice, the
// costs for their receipt: each movement names the type of its own draft.
void TstSettleModel::movesNameTheirDocuments()
{
    SettleOffice o;
    QVERIFY(o.open());
    const auto x = o.read(QStringLiteral("case-4"));
    QVERIFY(x);
    ModelPtr<SettleModel> m(new SettleModel(*o.app, *x));
    m->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), [](const CaseReply &) {});
    QVERIFY(until([&] { return !m->busy(); }));
    std::optional<CaseReply> done;
    m->settle([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return done.has_value() && !m->busy(); }));
    QVERIFY(done->lcase);
    const LegalCase &settled = *done->lcase;
    QHash<QString, QString> named; // kind → the document named
    QHash<QString, QString> typeOf; // kind → its document's type on the case
    for (const CaseMove &mv : settled.moves) {
        if (!mv.pending)
            continue;
        named.insert(mv.kind, trustMoveDocName(mv, settled));
        for (const CaseDoc &d : settled.docs)
            if (d.id == mv.docId)
                typeOf.insert(mv.kind, d.type);
    }
    QCOMPARE(typeOf.value(QStringLiteral("offset")), QStringLiteral("tax_invoice"));
    QCOMPARE(named.value(QStringLiteral("offset")), QStringLiteral("חשבונית מס"));
    QCOMPARE(typeOf.value(QStringLiteral("costs")), QStringLiteral("receipt"));
    QCOMPARE(named.value(QStringLiteral("costs")), QStringLiteral("קבלה"));
}


void TstSettleModel::answeredAfterTheSwitchTellsNothing_data()
{
    QTest::addColumn<bool>("settling"); // the settlement sent, else the agreement attached
    QTest::newRow("agreement attached") << false;
    QTest::newRow("settled") << true;
}

void TstSettleModel::answeredAfterTheSwitchTellsNothing()
{
    QFETCH(bool, settling);
    SettleOffice o;
    QVERIFY(o.open());
    const auto x = o.read(QStringLiteral("case-4"));
    QVERIFY(x);
    ModelPtr<SettleModel> m(new SettleModel(*o.app, *x));
    int answered = 0;
    if (settling) {
        m->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), {});
        QVERIFY(until([&] { return !m->busy() && m->agreement().has_value(); }));
        QVERIFY(o.f.server.waitForIdle());
        settle();
    }
    const QByteArray target = settling ? "/api/cases/case-4/settle" : "/api/cases/case-4/files";
    o.f.server.holdAnswers("POST", target);
    if (settling)
        m->settle([&](const CaseReply &) { ++answered; });
    else
        m->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), [&](const CaseReply &) { ++answered; });
    QVERIFY(until([&] { return o.f.server.heldAnswers().size() == 1; }));

    // The sheet goes with the office's page, its write going on.
    QVERIFY(switchedToStudio(o.f, *o.app, [&] { m.reset(); }));
    const int asked = o.f.server.requestCount();

    QCOMPARE(o.f.server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*o.app), STUDIO_SWITCHED);
    QCOMPARE(answered, 0);
    QCOMPARE(o.f.server.requestCount(), asked); // nothing more was asked of the business now open
    QCOMPARE(o.f.server.madeBy("POST", target), 1);
}

PELVO_TEST_GUILESS_MAIN(TstSettleModel)
#include "tst_settlemodel.moc"
