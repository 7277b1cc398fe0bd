// The bank-account offer over the editor page, driven through its widgets over
// real sockets against the test server: the two wordings and the differences
// grid, a save (digits only, the confirmation, then gone), a refusal with and
// without the server's words, a second click while saving, closing while the
// save is under way, and pictures of the card.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/ViewkitTest.h"

#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Clients/MAcctNudge.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Style/RubikFont.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

using namespace EditorTest;

namespace {

const QByteArray BANK_PATH = "/api/clients/c1/bank";

BankAccount acct(const char *bank, const char *branch, const char *account)
{
    return BankAccount{QString::fromUtf8(bank), QString::fromUtf8(branch), QString::fromUtf8(account)};
}

EditorModel::BankOffer offerOf(const BankAccount &entered, std::optional<BankAccount> saved = std::nullopt)
{
    EditorModel::BankOffer offer;
    offer.clientName = QStringLiteral("דנה לוי");
    offer.entered = entered;
    offer.saved = saved;
    return offer;
}

// The receipt of client c1, whose card the offer is about; paid in cash, so the
// editor never deletes it as an empty draft when it closes.
void seedReceipt(EditorFixture &fx)
{
    fx.f.server.on("GET", "/api/clients",
                   ScriptedReply::json(200, QByteArrayLiteral(R"({"clients":[{"id":"c1","name":"דנה לוי"}]})")));
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}}, {},
            QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "100"}, {"paidDate", "2026-12-01"}}});
}

struct NudgeWindow : EditorWindow
{
    NudgeWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 900) {}
    MAcctNudge &nudge() { return *page->acctNudge(); }
    EditorModel &model() { return *page->model(); }
    // The draft is in with its client, so the offer can be saved.
    bool ready() { return loaded() && until([&] { return model().client().has_value(); }); }
};

} // namespace

class TestEditorNudge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void wordingAndDifferences_data();
    void wordingAndDifferences();
    void saveSendsDigitsThenConfirms();
    void refusal();
    void closedWhileSaving();
    void shots();
};

void TestEditorNudge::wordingAndDifferences_data()
{
    QTest::addColumn<EditorModel::BankOffer>("offer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("no account on the card: new values alone")
        << offerOf(acct("12", "345", "678901")) << "לשמור את החשבון בכרטיס הלקוח?" << "שמירה בכרטיס"
        << QStringList{"בנק||12", "סניף||345", "חשבון||678901"};
    QTest::newRow("leading zeros are the same part")
        << offerOf(acct("10", "12", "456"), acct("10", "012", "123")) << "החשבון שונה מהשמור בכרטיס הלקוח"
        << "עדכון הכרטיס" << QStringList{"בנק||10", "סניף||12", "חשבון|123|456"};
    QTest::newRow("blank new branch against a saved one")
        << offerOf(acct("12", "", "5555"), acct("12", "800", "4444")) << "החשבון שונה מהשמור בכרטיס הלקוח"
        << "עדכון הכרטיס" << QStringList{"בנק||12", "סניף|800|—", "חשבון|4444|5555"};
    QTest::newRow("separators are not a difference")
        << offerOf(acct("11", "9-01", "12-345"), acct("20", "901", "12345")) << "החשבון שונה מהשמור בכרטיס הלקוח"
        << "עדכון הכרטיס" << QStringList{"בנק|20|11", "סניף||901", "חשבון||12345"};
}

void TestEditorNudge::wordingAndDifferences()
{
    QFETCH(EditorModel::BankOffer, offer);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QFETCH(QStringList, rows);
    EditorFixture fx;
    QVERIFY(fx.ready());
    seedReceipt(fx);
    NudgeWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.ready());
    QCOMPARE(w.nudge().shown(), MAcctNudge::Shown::none);
    QVERIFY(!w.nudge().isVisibleTo(w.page));
    EditorModelTest::setBankOffer(w.model(), offer);
    QCOMPARE(w.nudge().shown(), MAcctNudge::Shown::offer);
    QVERIFY(w.nudge().isVisibleTo(w.page));
    QCOMPARE(w.nudge().titleText(), title);
    QVERIFY(w.nudge().bodyText().contains(QStringLiteral("דנה לוי")));
    QCOMPARE(w.nudge().saveButton()->title(), button);
    QCOMPARE(w.nudge().diffRows(), rows);
    // The card stands at the page's bottom left in Hebrew and takes no more room than itself.
    const QRect at = w.nudge().geometry();
    QVERIFY(at.left() < w.page->width() / 2);
    QVERIFY(at.bottom() < w.page->height());
    QVERIFY(at.width() < w.page->width());
    // Just beside the card, where only its shadow lies, a click reaches the page.
    for (const QPoint beside : {QPoint(at.center().x(), at.bottom() + 8), QPoint(at.right() + 6, at.center().y())}) {
        QWidget *hit = w.window->childAt(w.page->mapTo(w.window.get(), beside));
        QVERIFY(hit);
        QVERIFY(hit != &w.nudge() && !w.nudge().isAncestorOf(hit));
        QVERIFY(!hit->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QCOMPARE(w.window->childAt(w.page->mapTo(w.window.get(), at.center())) == &w.nudge()
                 || w.nudge().isAncestorOf(w.window->childAt(w.page->mapTo(w.window.get(), at.center()))),
             true);
    // An offer marked done shows nothing.
    offer.done = true;
    EditorModelTest::setBankOffer(w.model(), offer);
    QCOMPARE(w.nudge().shown(), MAcctNudge::Shown::none);
}

void TestEditorNudge::saveSendsDigitsThenConfirms()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    seedReceipt(fx);
    fx.f.server.queue("PUT", BANK_PATH, {ScriptedReply::json(200, QByteArrayLiteral("{}")).after(400)});
    fx.f.server.on("PUT", BANK_PATH, ScriptedReply::json(200, QByteArrayLiteral("{}")));
    NudgeWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.ready());
    const ChangeLog changes(fx.app());
    EditorModelTest::setBankOffer(w.model(), offerOf(acct("1-2", "8 00", "12-345-6")));
    QTest::mouseClick(w.nudge().saveButton(), Qt::LeftButton);
    QVERIFY(w.nudge().busy());
    QVERIFY(w.nudge().saveButton()->busy());
    QTest::mouseClick(w.nudge().saveButton(), Qt::LeftButton); // a second click while saving sends nothing
    w.nudge().save(*w.model().paymentsPart().bankOffer());
    QVERIFY(until([&] { return w.nudge().shown() == MAcctNudge::Shown::confirmation; }));
    const auto sent = fx.sent("PUT", BANK_PATH);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(bodyOf(sent.first()), (QJsonObject{{"bank", "12"}, {"branch", "800"}, {"account", "123456"}}));
    QCOMPARE(w.nudge().titleText(), QStringLiteral("כרטיס הלקוח עודכן"));
    QCOMPARE(w.nudge().bodyText(), QStringLiteral("דנה לוי · ") + clientAcctText(acct("12", "800", "123456")));
    QVERIFY(!w.nudge().closeButton()->isVisibleTo(&w.nudge()));
    QVERIFY(changes.count(ApiRoot::CLIENTS) > 0);
    // The model takes the offer as saved; then the confirmation goes after its while.
    QVERIFY(until([&] { return w.model().client() && w.model().client()->bank.has(); }));
    QVERIFY(until([&] { return w.nudge().shown() == MAcctNudge::Shown::none; }));
    QVERIFY(!w.nudge().isVisibleTo(w.page));
    QVERIFY(until([&] { return !w.model().paymentsPart().bankOffer(); }));
    QCOMPARE(fx.count("PUT", BANK_PATH), 2); // the nudge's save and the model's, never a third
}

void TestEditorNudge::refusal()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    seedReceipt(fx);
    fx.f.server.queue("PUT", BANK_PATH,
                      {ScriptedReply::error(400, QStringLiteral("bad_account"), QStringLiteral("מספר החשבון אינו תקין")),
                       ScriptedReply::error(400, QStringLiteral("bad_account"), QString())});
    NudgeWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.ready());
    const auto first = offerOf(acct("12", "345", "678901"), acct("12", "345", "111"));
    EditorModelTest::setBankOffer(w.model(), first);

    struct Case
    {
        const char *text;
    };
    // The server's words, then its silence: "you can try again".
    for (const Case c : {Case{"מספר החשבון אינו תקין"}, Case{"אפשר לנסות שוב."}}) {
        QTest::mouseClick(w.nudge().saveButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !w.nudge().busy(); }));
        QCOMPARE(w.nudge().failed(), std::optional<QString>(QString::fromUtf8(c.text)));
        QCOMPARE(w.nudge().titleText(), QStringLiteral("החשבון לא נשמר בכרטיס הלקוח"));
        QCOMPARE(w.nudge().bodyText(), QString::fromUtf8(c.text));
        QCOMPARE(w.nudge().saveButton()->title(), QStringLiteral("עדכון הכרטיס"));
        QVERIFY(!w.nudge().saveButton()->busy());
        QCOMPARE(w.nudge().shown(), MAcctNudge::Shown::offer);
    }
    QVERIFY(w.model().paymentsPart().bankOffer() && !w.model().paymentsPart().bankOffer()->done); // the offer stays for another try
    // The same account offered again keeps the failure; another account clears it.
    EditorModelTest::setBankOffer(w.model(), std::nullopt);
    QVERIFY(!w.nudge().failed());
    EditorModelTest::setBankOffer(w.model(), first);
    QCOMPARE(w.nudge().titleText(), QStringLiteral("החשבון שונה מהשמור בכרטיס הלקוח"));
}

void TestEditorNudge::closedWhileSaving()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    seedReceipt(fx);
    fx.f.server.on("PUT", BANK_PATH, ScriptedReply::json(200, QByteArrayLiteral("{}")).after(400));
    NudgeWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.ready());
    EditorModelTest::setBankOffer(w.model(), offerOf(acct("12", "345", "678901")));
    QTest::mouseClick(w.nudge().saveButton(), Qt::LeftButton);
    QVERIFY(w.nudge().busy());
    QTest::mouseClick(w.nudge().closeButton(), Qt::LeftButton);
    QVERIFY(!w.model().paymentsPart().bankOffer());
    QVERIFY(!w.nudge().isVisibleTo(w.page));
    // The save still lands: the confirmation shows, and the model, with no offer, sends nothing more.
    QVERIFY(until([&] { return w.nudge().shown() == MAcctNudge::Shown::confirmation; }));
    QVERIFY(w.nudge().isVisibleTo(w.page));
    QVERIFY(until([&] { return w.nudge().shown() == MAcctNudge::Shown::none; }));
    QVERIFY(fx.f.server.waitForIdle());
    QCOMPARE(fx.count("PUT", BANK_PATH), 1);
}

void TestEditorNudge::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    seedReceipt(fx);
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            NudgeWindow w(fx.app(), QStringLiteral("r1"));
            QVERIFY(w.loaded());
            EditorModelTest::setBankOffer(w.model(), offerOf(acct("10", "012", "456789"), acct("10", "12", "123")));
            settle();
            const QRect around = w.nudge().geometry().adjusted(-60, -60, 60, 60).intersected(w.page->rect());
            const QImage img = w.page->grab(around).toImage();
            QVERIFY(ViewkitTest::sampledColours(img) > 8);
            QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("nudge"), lang, dark)));
            EditorModelTest::setBankOffer(w.model(), std::nullopt);
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TestEditorNudge)
#include "tst_editornudge.moc"
