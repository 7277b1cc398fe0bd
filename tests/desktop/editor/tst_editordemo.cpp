// The editor over the demo business, the way scripts/run shows it: the drafts of
// several types open, a Hebrew draft is filled with a payment-free line, its
// preview shows a real page, and it is issued into the document page.

#include "core/ui/editor/EditorModelTest.h"
#include "desktop/AppTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "tests/TestMain.h"

#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

class TestEditorDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    void demoDraftsOpenPreviewAndIssue();
    void priceBeyondWhatTheServiceKeepsIsRefused();
};

void TestEditorDemo::demoDraftsOpenPreviewAndIssue()
{
    Fixture f;
    AppModel *m = readyDemo(f);
    QVERIFY(m);
    QVERIFY(until([&] { return BusinessStore::of(*m).catalog().has_value(); }));
    // Every demo draft opens as a draft of its type.
    for (const char *id : {"d-demo-e1", "d-demo-e2", "d-demo-e3", "d-demo-e4", "d-demo-2"}) {
        MRouter router;
        QWidget window;
        window.resize(1000, 1000);
        auto *box = new QVBoxLayout(&window);
        auto *page = new MEditor(*m, router, MScreen::editor(QString::fromLatin1(id)), &window);
        box->addWidget(page);
        window.show();
        QVERIFY2(until([&] { return page->model()->detail().has_value(); }), id);
        QVERIFY(!page->model()->gone());
        if (QByteArrayView(id) != "d-demo-e3") // the demo's catalog lists no credit-note type
            QVERIFY2(page->model()->type().has_value(), id);
        if (QByteArrayView(id) == "d-demo-e2")
            QVERIFY(until([&] { return page->model()->paymentsPart().payBuf().suggested; }));
        const std::weak_ptr<EditorModel> model = page->model();
        delete page;
        until([&] { return model.expired(); });
    }
    // The tax invoice: a real preview page, then issued into its document page.
    MRouter router;
    QWidget window;
    window.resize(1000, 1000);
    auto *box = new QVBoxLayout(&window);
    router.go(MScreen::editor(QStringLiteral("d-demo-e1")));
    auto *page = new MEditor(*m, router, MScreen::editor(QStringLiteral("d-demo-e1")), &window);
    box->addWidget(page);
    window.show();
    QVERIFY(until([&] { return page->model()->detail().has_value(); }));
    page->showPreview();
    QVERIFY(until([&] { return page->sheetKey() == u"preview"; }));
    auto *pages = page->sheetView()->findChild<MPdfPages *>();
    QVERIFY(pages);
    QVERIFY(until([&] { return !pages->pages().isEmpty(); }));
    page->setSheet(std::nullopt);
    page->model()->numberingPart().setIssueDate(israelToday());
    page->model()->mailPart().setSendEmail(false);
    page->openSummary();
    QVERIFY2(page->sheetKey() == u"issue", qPrintable(page->issueError().value_or(QString())));
    page->issue(false);
    QVERIFY(until([&] { return router.current().top() == MScreen::doc(QStringLiteral("d-demo-e1")); }));
    QVERIFY(m->toast().has_value());
}

// A price the service cannot keep to the agora is refused with the service's words,
// and the draft's totals stay what they were: never a rounded total shown as the sum.
void TestEditorDemo::priceBeyondWhatTheServiceKeepsIsRefused()
{
    Fixture f;
    AppModel *m = readyDemo(f);
    QVERIFY(m);
    QVERIFY(until([&] { return BusinessStore::of(*m).catalog().has_value(); }));
    MRouter router;
    QWidget window;
    window.resize(1000, 1000);
    auto *box = new QVBoxLayout(&window);
    auto *page = new MEditor(*m, router, MScreen::editor(QStringLiteral("d-demo-e1")), &window);
    box->addWidget(page);
    window.show();
    const std::shared_ptr<EditorModel> model = page->model();
    QVERIFY(until([&] { return model->detail().has_value() && !model->linesPart().lines().isEmpty(); }));
    const Decimal before = model->detail()->doc.total;
    EditorModelTest::setEditLine(*model, 0);
    LineBuf buf = LineBuf::of(model->linesPart().lines().first());
    buf.price = QStringLiteral("99999999999999999999999999");
    EditorModelTest::setLineBuf(*model, buf);
    model->linesPart().commitLine();
    QVERIFY(until([&] {
        return (model->saveError() && model->saveError()->contains(QStringLiteral("הסכום גדול מהמותר.")))
               || (m->toast() && m->toast()->text.contains(QStringLiteral("הסכום גדול מהמותר.")));
    }));
    QVERIFY(settle());
    QCOMPARE(model->detail()->doc.total, before);
    delete page;
}

PELVO_TEST_MAIN(TestEditorDemo)
#include "tst_editordemo.moc"
