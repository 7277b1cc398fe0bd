// A draft saved in the editor as the demo keeps it and the other screens find it:
// the date it was given is its date in the documents list and the search, the
// editor says it saved the draft only once the server has all of it, and a
// receipt's payments are named by their method, with no line of its own.

#include "core/ui/AppModelTestSupport.h"

#include "Core/data/records/DocDetail.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/search/FoundModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "tests/TestMain.h"
#include "tests/server/DemoLinks.h"

#include <QDateTime>

using namespace ModelTest;

namespace {

const QDateTime DRAFTS_DAY(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC);

// A draft made from invoice 100 (גלבוע הנדסה's) on its page, by `make` (a copy,
// a receipt): the new draft's id.
QString draftFromInvoice(AppModel &app, QObject *context, void (DocModel::*make)(const DocDetail &))
{
    QString made;
    ModelPtr<DocModel> invoice(new DocModel(app, QString::fromLatin1(DemoLinks::OPEN_INVOICE)));
    QObject::connect(invoice.get(), &DocModel::draftMade, context, [&](const QString &id) { made = id; });
    invoice->load();
    if (!until([&] { return invoice->loaded(); }))
        return {};
    ((*invoice).*make)(*invoice->detail());
    until([&] { return !made.isEmpty(); });
    return made;
}

std::shared_ptr<EditorModel> openEditor(AppModel &app, const QString &id)
{
    auto editor = std::make_shared<EditorModel>(app, id);
    editor->start();
    if (!until([&] { return editor->detail().has_value() && editor->client().has_value(); }))
        return {};
    return editor;
}

// The demo on the walks' day, a draft made from invoice 100 by `make`, and the
// editor open on it with its first reads done.
struct DraftWalk
{
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    QString id;
    std::shared_ptr<EditorModel> editor;

    bool open(QObject *context, void (DocModel::*make)(const DocDetail &))
    {
        beginDemoCase(f, DRAFTS_DAY);
        app = readyDemo(*f);
        id = app ? draftFromInvoice(*app, context, make) : QString();
        editor = id.isEmpty() ? nullptr : openEditor(*app, id);
        if (!editor || !f->server.waitForIdle())
            return false;
        settle();
        return true;
    }

    bool end()
    {
        editor.reset();
        return endDemoCase(f, app);
    }
};

} // namespace

class TestEditorDrafts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void draftSavedOnItsDate();
    void savedOnlyOnceTheServerHasIt();
    void receiptNamesItsPaymentsAndHasNoLine();
};

// Dated three weeks back and saved: the documents list holds it on that day (its
// month's group), the search finds it by its client, and it opens on that day again.
void TestEditorDrafts::draftSavedOnItsDate()
{
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, DRAFTS_DAY);
    AppModel *app = readyDemo(*f);
    QVERIFY(app);
    const QString id = draftFromInvoice(*app, this, &DocModel::copyDoc);
    QVERIFY(!id.isEmpty());
    const LocalDate day = israelToday().plusDays(-21);
    {
        auto editor = openEditor(*app, id);
        QVERIFY(editor);
        // As the date field sets it.
        editor->numberingPart().setIssueDate(day);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
        editor->saveScratch(true);
        QVERIFY(Async::waitFor(editor->saveByUser()));
        QCOMPARE(toastText(*app), QStringLiteral("הטיוטה נשמרה"));
    }
    settle();

    ModelPtr<DocsModel> list(new DocsModel(*app));
    list->load();
    QVERIFY(until([&] { return list->docs().has_value(); }));
    std::optional<Doc> listed;
    for (const Doc &d : *list->docs()) {
        if (d.id == id)
            listed = d;
    }
    QVERIFY(listed);
    QCOMPARE(listed->status, QStringLiteral("draft"));
    QCOMPARE(listed->issueDate, std::optional<QString>(day.toString()));

    ModelPtr<FoundModel> found(new FoundModel(*app, true));
    found->load(QStringLiteral("גלבוע"));
    QVERIFY(until([&] { return found->docs().has_value() && !found->loading(); }));
    const QList<Doc> hits = SearchLogic::docs(*found->docs(), QStringLiteral("גלבוע"), 100);
    const auto hit = std::find_if(hits.cbegin(), hits.cend(), [&](const Doc &d) { return d.id == id; });
    QVERIFY(hit != hits.cend());
    QCOMPARE(SearchLogic::docKind(*hit), QStringLiteral("e"));
    QCOMPARE(SearchLogic::docSub(*hit).left(10), QStringLiteral("%1/%2/%3")
                                                     .arg(day.dayOfMonth(), 2, 10, QChar(u'0'))
                                                     .arg(day.monthValue(), 2, 10, QChar(u'0'))
                                                     .arg(day.year()));

    auto again = openEditor(*app, id);
    QVERIFY(again);
    QCOMPARE(again->numberingPart().issueDate(), std::optional<LocalDate>(day));
    again.reset();
    list.reset();
    found.reset();
    QVERIFY(endDemoCase(f, app));
}

// The form's state (a recipient added) is all that waits: with the server stopped
// the save says it is kept on this computer only and stays in the editor; with
// the server back, the same save is done.
void TestEditorDrafts::savedOnlyOnceTheServerHasIt()
{
    DraftWalk w;
    QVERIFY(w.open(this, &DocModel::copyDoc));
    const auto &f = w.f;
    AppModel *app = w.app;
    const QString &id = w.id;
    EditorModel *editor = w.editor.get();
    QVERIFY(editor->mailPart().addEmails(QStringLiteral("office@gilboa.example"), true));
    QVERIFY(!editor->dirty());
    const quint16 port = f->server.port();
    f->server.stop();
    QVERIFY(!Async::waitFor(editor->saveByUser()));
    QVERIFY2(toastText(*app).startsWith(QStringLiteral("הטיוטה נשמרה רק במחשב הזה: ")), qPrintable(toastText(*app)));
    QVERIFY(editor->unsentState().has_value());

    QVERIFY(f->server.start(port));
    QVERIFY(Async::waitFor(editor->saveByUser()));
    QCOMPARE(toastText(*app), QStringLiteral("הטיוטה נשמרה"));
    QVERIFY(!editor->unsentState().has_value());
    const auto states = f->server.requestsTo("PUT", "/api/documents/" + id.toUtf8() + "/draft-state");
    QVERIFY(!states.isEmpty());
    QVERIFY(states.last().json().value("emailTo").toString().contains(QStringLiteral("office@gilboa.example")));
    QVERIFY(w.end());
}

// A receipt for invoice 100, paid in cash in the editor: the payment reads "מזומן"
// in the editor and on the receipt's page once issued, and the page lists no line
// (a receipt has none).
void TestEditorDrafts::receiptNamesItsPaymentsAndHasNoLine()
{
    DraftWalk w;
    QVERIFY(w.open(this, &DocModel::receiptDoc));
    AppModel *app = w.app;
    const QString &id = w.id;
    EditorModel *editor = w.editor.get();
    if (editor->paymentsPart().editPay() < 0)
        editor->paymentsPart().openPay(0);
    editor->paymentsPart().pickPayMethod(QStringLiteral("cash"));
    editor->paymentsPart().editPayAmount(QStringLiteral("2360"));
    editor->paymentsPart().commitPay();
    const EditorPaymentsPart &pays = editor->paymentsPart();
    QVERIFY(until([&] { return pays.payments().size() == 1 && pays.editPay() < 0 && !editor->saving() && !editor->dirty(); }));
    QCOMPARE(payLabel(editor->paymentsPart().payments().first(), false), QStringLiteral("מזומן"));
    editor->mailPart().setSendEmail(false);
    QVERIFY2(!editor->issueBlocker(), qPrintable(editor->issueBlocker().value_or(QString())));
    QCOMPARE(int(Async::waitFor(editor->issue()).kind), int(EditorModel::IssueOutcome::Kind::Issued));
    w.editor.reset();

    ModelPtr<DocModel> page(new DocModel(*app, id));
    page->load();
    QVERIFY(until([&] { return page->loaded(); }));
    QCOMPARE(page->detail()->doc.status, QStringLiteral("issued"));
    QVERIFY(page->detail()->lines.isEmpty());
    QCOMPARE(page->detail()->payments.size(), 1);
    QCOMPARE(payLabel(page->detail()->payments.first(), false), QStringLiteral("מזומן"));
    page.reset();
    QVERIFY(w.end());
}

PELVO_TEST_GUILESS_MAIN(TestEditorDrafts)
#include "tst_editordrafts.moc"
