// The client page over the demo business on the loopback test server: its tabs,
// the documents by month with picking and the pick bar, the active and tenant
// switches with their failures put back, a page whose client cannot be read, and
// pictures in Hebrew and English, light and dark, under <build>/shots/clients/.

#include "Core/data/I18n.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/ClientPick/MPickBar.h"
#include "Desktop/ClientPick/MPickBarButton.h"
#include "Desktop/ClientPick/MPickBox.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Docs/MLinkSheet.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QEnterEvent>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

MScreen clientScreen(const char *id)
{
    return MScreen::of(MScreen::Kind::client, QString::fromLatin1(id));
}

bool loaded(MClientPage &page)
{
    page.flush();
    return page.model().client().has_value() && page.model().docs().has_value();
}

QString pageToast(const AppModel &app)
{
    return app.toast() ? app.toast()->text : QString();
}

// The page's widget of that name as drawn now (a redraw leaves the old ones
// hidden until they are deleted).
template<class T>
T *shown(MClientPage &page, const QString &name)
{
    page.flush();
    for (T *w : page.findChildren<T *>(name)) {
        bool stale = false;
        for (QWidget *up = w; up && up != &page; up = up->parentWidget())
            stale = stale || (up->isHidden() && up->testAttribute(Qt::WA_WState_ExplicitShowHide));
        if (!stale)
            return w;
    }
    return nullptr;
}

MSwitch *switchIn(MClientPage &page, const char *row)
{
    auto *holder = shown<QWidget>(page, QString::fromLatin1(row));
    return holder ? holder->findChild<MSwitch *>() : nullptr;
}

MPickBarButton *barButton(MClientPage &page, const QString &title)
{
    page.flush();
    if (!page.pickBar())
        return nullptr;
    for (auto *b : page.pickBar()->findChildren<MPickBarButton *>()) {
        if (b->title() == title)
            return b;
    }
    return nullptr;
}

// Two open invoices of one client in shekels, and a receipt.
const QByteArray BULK_DOCS = R"({"documents":[)"
    R"({"id":"i1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1,"issueDate":"2024-05-01","clientId":"c1","currency":"ILS","total":"100","lang":"he"},)"
    R"({"id":"i2","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":2,"issueDate":"2024-05-03","clientId":"c1","currency":"ILS","total":"50","paidTotal":"20","lang":"he"},)"
    R"({"id":"q1","type":"quote","typeName":"הצעת מחיר","status":"draft","clientId":"c1"}]})";

// Two invoices without a client, a cancelled one of the same file name, and a draft.
const QByteArray ROW_DOCS = R"({"documents":[)"
    R"({"id":"n1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":7,"issueDate":"2024-06-01","currency":"USD","currencyRate":"3.7","total":"100","lang":"en"},)"
    R"({"id":"n2","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":8,"issueDate":"2024-06-02","currency":"USD","currencyRate":"3.7","total":"40.5","lang":"en"},)"
    R"({"id":"x3","type":"tax_invoice","typeName":"חשבונית מס","status":"cancelled","number":9,"issueDate":"2024-06-03","clientId":"c1","currency":"ILS","total":"10"},)"
    R"({"id":"d4","type":"tax_invoice","typeName":"חשבונית מס","status":"draft","clientId":"c1","editedOn":"2024-06-04"}]})";

// An open invoice and a receipt that pays it, ready to be linked.
const QByteArray LINK_DOCS = R"({"documents":[)"
    R"({"id":"i1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1,"issueDate":"2024-05-01","clientId":"c1","currency":"ILS","total":"100","openAmount":"100","linkRole":"invoice"},)"
    R"({"id":"r1","type":"receipt","typeName":"קבלה","status":"issued","number":2,"issueDate":"2024-05-02","clientId":"c1","currency":"ILS","total":"100","uninvoiced":"100","linkRole":"receipt"}]})";

} // namespace

class TestClientPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void tabsMonthsAndPicks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MClientPage::openTab = QStringLiteral("contact");
        MClientPage first(*app, router, clientScreen("c-demo-1"));
        QCOMPARE(first.tab(), QStringLiteral("contact"));
        MClientPage page(*app, router, clientScreen("c-demo-11"));
        QCOMPARE(page.tab(), QStringLiteral("docs")); // taken once
        page.resize(1200, 900);
        page.show();
        QVERIFY(until([&] { return loaded(page); }));
        QCOMPARE(page.tabKeys(), (QStringList{"docs", "contact", "notes", "overview"}));

        // Month groups, newest first, each with its count.
        const QList<Doc> rows = page.pickRows();
        QVERIFY(rows.size() >= 2);
        const QString month = rows.first().issueDate->left(7);
        QVERIFY(shown<QWidget>(page, u"month:" + month));
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i - 1].issueDate.value_or(QString()) >= rows[i].issueDate.value_or(QString()));

        // Every row's box says "בחירה": a reader hears which document each picks, and
        // a month's box which month.
        const auto told = [&](const QString &box) {
            return QAccessible::queryAccessibleInterface(shown<MPickBox>(page, box))->text(QAccessible::Description);
        };
        QStringList heard;
        for (const Doc &d : rows) {
            const QString words = told(u"pick:" + d.id);
            QVERIFY2(words.startsWith(I18n::t(d.typeName)) && (!d.number || words.contains(QString::number(*d.number))),
                     qPrintable(words));
            heard.append(words);
        }
        heard.removeDuplicates();
        QCOMPARE(heard.size(), rows.size());
        QVERIFY2(told(u"pickmonth:" + month).contains(month.left(4)), qPrintable(told(u"pickmonth:" + month)));

        // One row, a month, everything, and the bar's words for them.
        page.pickOne(rows.first(), false);
        page.flush();
        QCOMPARE(page.pickBarText(), std::optional<QString>(QStringLiteral("נבחר מסמך אחד")));
        QVERIFY(page.pickBarButtons().contains(QStringLiteral("ביטול הבחירה:2")));
        page.pickOne(rows.last(), true); // a range from the anchor
        QCOMPARE(page.picked().size(), rows.size());
        page.flush();
        QCOMPARE(*page.pickBarText(), u"נבחרו " + QString::number(rows.size()) + u" מסמכים");
        auto *all = shown<MPickBox>(page, QStringLiteral("pickall"));
        QVERIFY(all);
        QCOMPARE(all->state(), MPickState::on);
        all->click();
        page.flush();
        QVERIFY(page.picked().isEmpty());
        QVERIFY(!page.pickBarText());
        auto *monthBox = shown<MPickBox>(page, u"pickmonth:" + month);
        QVERIFY(monthBox);
        monthBox->click();
        page.flush();
        for (const QString &id : page.picked())
            QVERIFY(page.pickRows().end() != std::find_if(rows.begin(), rows.end(), [&](const Doc &d) {
                        return d.id == id && d.issueDate->left(7) == month;
                    }));
        page.clearPicks();

        // Tabs switch by click; a stand-in names what is still to come.
        auto *notes = shown<QAbstractButton>(page, QStringLiteral("tab:notes"));
        QVERIFY(notes);
        notes->click();
        page.flush();
        QCOMPARE(page.tab(), QStringLiteral("notes"));
        QVERIFY(!shown<QWidget>(page, QStringLiteral("docslist")));

        // Typing notes: the same editor through the redraws the edits bring.
        auto *edit = shown<QPlainTextEdit>(page, QStringLiteral("notes"));
        QVERIFY(edit);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" abc"));
        page.flush();
        QCOMPARE(shown<QPlainTextEdit>(page, QStringLiteral("notes")), edit);
        QVERIFY(edit->toPlainText().endsWith(u" abc"));
        QVERIFY(page.model().notesPending().value_or(QString()).endsWith(u" abc"));

        // A paste past 10,000 characters keeps the first 10,000, in the editor too.
        edit->selectAll();
        edit->insertPlainText(QString(ClientModel::MAX_NOTES + 500, u'ה'));
        page.flush();
        QCOMPARE(edit->toPlainText(), QString(ClientModel::MAX_NOTES, u'ה'));
        QCOMPARE(page.model().notesPending(), std::optional<QString>(QString(ClientModel::MAX_NOTES, u'ה')));
        edit->insertPlainText(QStringLiteral("ו"));
        page.flush();
        QCOMPARE(edit->toPlainText().size(), ClientModel::MAX_NOTES);
    }

    // Drafts are listed only while the switch is on, which is remembered.
    void draftsSwitch()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})"));
        f.server.on("GET", "/api/documents?clientId=c1",
                    json(R"({"documents":[{"id":"d1","status":"draft","type":"quote","clientId":"c1"}]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        QVERIFY(until([&] { return loaded(page); }));
        page.flush();
        QVERIFY(shown<QWidget>(page, QStringLiteral("onlydrafts")));
        auto *sw = shown<MSwitch>(page, QStringLiteral("drafts"));
        QVERIFY(sw);
        sw->click();
        page.flush();
        QVERIFY(page.showDrafts());
        QVERIFY(f.prefs->flag(QStringLiteral("client_drafts")));
        QVERIFY(!shown<QWidget>(page, QStringLiteral("onlydrafts")));
        QVERIFY(shown<QWidget>(page, QStringLiteral("row:d1")));
        QVERIFY(!shown<MPickBox>(page, QStringLiteral("pick:d1")));
    }

    void activeSwitch()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.on("POST", "/api/clients/c-demo-2/archive",
                    ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה")));
        MRouter router;
        MClientPage page(*app, router, clientScreen("c-demo-5"));
        QVERIFY(until([&] { return loaded(page); }));
        MSwitch *sw = switchIn(page, "active");
        QVERIFY(sw);
        QVERIFY(sw->isOn());
        const ChangeLog changes(*app);
        sw->click();
        QVERIFY(page.activeBusy());
        QCOMPARE(page.activeOn(), std::optional<bool>(false));
        page.setActive(*page.shownClient(), true); // ignored while busy
        QVERIFY(until([&] { return !page.activeBusy(); }));
        QCOMPARE(pageToast(*app), QStringLiteral("הלקוח סומן כלא פעיל"));
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        QVERIFY(!page.activeShown());
        QVERIFY(until([&] { return page.model().client()->status == u"archived" && !page.activeOn(); }));
        QCOMPARE(f.count("POST", "/api/clients/c-demo-5/archive"), 1);
        // The position it already has sends nothing.
        page.setActive(*page.shownClient(), false);
        QVERIFY(!page.activeBusy());
        switchIn(page, "active")->click();
        QVERIFY(until([&] { return !page.activeBusy() && pageToast(*app) == u"הלקוח פעיל שוב"; }));
        QCOMPARE(f.count("POST", "/api/clients/c-demo-5/activate"), 1);

        // A refusal puts the switch back and says why beside it; the next change clears it.
        MClientPage refused(*app, router, clientScreen("c-demo-2"));
        QVERIFY(until([&] { return loaded(refused); }));
        switchIn(refused, "active")->click();
        QVERIFY(until([&] { return !refused.activeBusy(); }));
        QCOMPARE(refused.activeErr(), std::optional<QString>(QStringLiteral("השינוי לא נשמר: אין הרשאה")));
        QVERIFY(refused.activeShown());
        refused.flush();
        QVERIFY(switchIn(refused, "active")->isOn());
        f.server.on("POST", "/api/clients/c-demo-2/archive", ScriptedReply::closeConnection());
        switchIn(refused, "active")->click();
        QVERIFY(!refused.activeErr());
        QVERIFY(until([&] { return !refused.activeBusy(); }));
        QVERIFY(refused.activeShown()); // a transport failure puts it back too
    }

    void tenantSwitch()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        std::optional<Me> me = app->me();
        me->rentals = true;
        AppModelTest::setMe(*app, me);
        std::optional<Business> biz = BusinessStore::of(*app).business();
        biz->rentalsOn = true;
        AppModelTest::setBusiness(*app, biz);
        QVERIFY(BusinessStore::of(*app).rentalsOn());
        MRouter router;
        MClientPage page(*app, router, clientScreen("c-demo-6"));
        QVERIFY(until([&] { return loaded(page) && AppStores::of(*app).rentals().rentals().has_value(); }));
        MSwitch *sw = switchIn(page, "tenant");
        QVERIFY(sw);
        QVERIFY(!sw->isOn());
        sw->click();
        QVERIFY(page.tenantBusy());
        QVERIFY(until([&] { return !page.tenantBusy(); }));
        QCOMPARE(pageToast(*app), QStringLiteral("נוסף לשוכרים"));
        QCOMPARE(page.tab(), QStringLiteral("rent"));
        QVERIFY(page.tabKeys().contains(QStringLiteral("rent")));
        QCOMPARE(page.rentDrafts().size(), 1); // from the store until the page is read again
        QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals() && AppStores::of(*app).rentals().rentals()->drafts.size() == 1; }));
        page.setTenant(*page.shownClient(), true); // a second draft: no test against the position
        QVERIFY(until([&] { return !page.tenantBusy() && AppStores::of(*app).rentals().rentals() && AppStores::of(*app).rentals().rentals()->drafts.size() == 2; }));
        page.setTab(QStringLiteral("rent"));

        // Off: the second deletion fails; the first stays deleted, the tab stays.
        const QString firstDraft = AppStores::of(*app).rentals().rentals()->drafts.first().id;
        const QString second = AppStores::of(*app).rentals().rentals()->drafts.last().id;
        f.server.queue("DELETE", (u"/api/rentals/drafts/" + second).toUtf8(),
                       {ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הטיוטה נעולה"))});
        switchIn(page, "tenant")->click();
        QVERIFY(until([&] { return !page.tenantBusy(); }));
        QCOMPARE(pageToast(*app), QStringLiteral("הטיוטה נעולה"));
        QCOMPARE(page.tab(), QStringLiteral("rent"));
        QCOMPARE(f.count("DELETE", (u"/api/rentals/drafts/" + firstDraft).toUtf8()), 1);

        // And again, once the server lets go: "docs", and the switch off.
        AppStores::of(*app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals() && page.rentDrafts().size() == 1; }));
        switchIn(page, "tenant")->click();
        QVERIFY(until([&] { return !page.tenantBusy() && pageToast(*app) == u"הוסר מהשוכרים"; }));
        QCOMPARE(page.tab(), QStringLiteral("docs"));
        QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals() && page.rentDrafts().isEmpty(); }));
        QVERIFY(!switchIn(page, "tenant")->isOn());
    }

    // The bar's actions: a receipt for two open invoices opens its draft in the
    // editor; a refused credit says why and clears its progress; a download saves
    // what it could and counts.
    void bulkActions()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})"));
        f.server.on("GET", "/api/documents?clientId=c1", json(BULK_DOCS));
        f.server.on("GET", "/api/clients/c1/last-payment", json(R"({"methodKey":"nosuch"})"));
        f.server.on("POST", "/api/documents", json(R"({"id":"r9"})"));
        f.server.on("GET", "/api/documents/r9", json(R"({"document":{"id":"r9","type":"receipt","status":"draft"}})"));
        f.server.on("POST", "/api/documents/credit",
                    ScriptedReply::error(422, QStringLiteral("refused"), QStringLiteral("אי אפשר לזכות")));
        f.server.on("POST", "/api/documents/i1/pdf", ScriptedReply::bytes(200, "%PDF-1.4 one", "application/pdf"));
        f.server.on("POST", "/api/documents/i2/pdf", ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("תקלה")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        Me me;
        me.permissions = {"documents.draft", "documents.send", "payments.record", "clients.edit"};
        AppModelTest::setMe(app, me);
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        page.resize(1100, 800);
        QVERIFY(until([&] { return loaded(page); }));
        page.pickGroup(page.pickRows());
        QCOMPARE(page.picked().size(), 2);
        QVERIFY(barButton(page, QStringLiteral("קבלה")));
        QCOMPARE(barButton(page, QStringLiteral("הורדה"))->kind(), MPickBarButton::Kind::plain);

        // The credit is refused: the server's words, and the bar is back.
        barButton(page, QStringLiteral("זיכוי"))->click();
        QVERIFY(page.crediting());
        page.flush();
        QCOMPARE(page.pickBarText(), std::optional<QString>(QStringLiteral("פותחים חשבונית זיכוי…")));
        QVERIFY(until([&] { return !page.crediting(); }));
        QCOMPARE(pageToast(app), QStringLiteral("אי אפשר לזכות"));
        QCOMPARE(page.picked().size(), 2);

        // Download into a folder: one saved, one failed.
        QTemporaryDir dir;
        FilePanels::hooks().folder = [&](const QString &) { return dir.path(); };
        barButton(page, QStringLiteral("הורדה"))->click();
        QVERIFY(page.saving().has_value());
        QVERIFY(until([&] { return !page.saving(); }));
        QCOMPARE(pageToast(app), QStringLiteral("נשמרו 1 מתוך 2 מסמכים"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        FilePanels::hooks().folder = [](const QString &) { return QString(); };
        barButton(page, QStringLiteral("הורדה"))->click(); // cancelled: nothing
        QVERIFY(!page.saving());

        // The receipt: paid by transfer (the last method is unknown), for the open amounts.
        const ChangeLog changes(app);
        barButton(page, QStringLiteral("קבלה"))->click();
        QVERIFY(until([&] { return router.current().top() == MScreen::of(MScreen::Kind::editor, QStringLiteral("r9")); }));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        QVERIFY(page.picked().isEmpty());
        const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/documents");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
        QCOMPARE(body.value("receiptOf").toArray().size(), 2);
        const QJsonObject payment = body.value("payments").toArray().first().toObject();
        QCOMPARE(payment.value("methodKey").toString(), QStringLiteral("transfer"));
        QCOMPARE(payment.value("amount").toVariant().toString(), QStringLiteral("130"));
    }

    // A row opens its document (a draft in the editor) and offers the document's
    // actions at its end and in its context menu; a receipt over invoices without
    // a client sends null and never asks for the last payment, a second press
    // while it is made sends nothing more, and a download gives two documents of
    // one file name two files.
    void rowsAndBulkRules()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})"));
        f.server.on("GET", "/api/documents?clientId=c1", json(ROW_DOCS));
        f.server.on("POST", "/api/documents", ScriptedReply::never());
        for (const char *id : {"n1", "n2", "x3"}) {
            f.server.on("POST", QByteArray("/api/documents/") + id + "/pdf",
                        ScriptedReply::bytes(200, QByteArray("%PDF-1.4 ") + id, "application/pdf")
                            .header("Content-Disposition", "attachment; filename=\"invoice.pdf\""));
        }
        QVERIFY(f.start());
        AppModel &app = f.make();
        Me me;
        me.permissions = {"documents.draft", "documents.send"};
        AppModelTest::setMe(app, me);
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        page.resize(1100, 800);
        page.show();
        QVERIFY(until([&] { return loaded(page); }));
        page.setShowDrafts(true);

        // Opening from the row; the pick box does not open.
        QWidget *issued = shown<QWidget>(page, QStringLiteral("row:n1"));
        QVERIFY(issued);
        QTest::mouseClick(issued, Qt::LeftButton, {}, QPoint(issued->width() / 2, issued->height() / 2));
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::doc, QStringLiteral("n1")));
        QTest::mouseClick(shown<QWidget>(page, QStringLiteral("pick:n2")), Qt::LeftButton);
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::doc, QStringLiteral("n1")));
        QVERIFY(page.picked().contains(QStringLiteral("n2")));
        QWidget *draft = shown<QWidget>(page, QStringLiteral("row:d4"));
        QVERIFY(draft);
        QTest::mouseClick(draft, Qt::LeftButton, {}, QPoint(draft->width() / 2, draft->height() / 2));
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::editor, QStringLiteral("d4")));

        // The pointer over a row shows its actions; "לקוח" is absent without a client.
        // The rows are where they stay first: a row that moves from under the
        // pointer takes its buttons away.
        QVERIFY(f.server.waitForIdle());
        QVERIFY(ViewkitTest::atRest());
        issued = shown<QWidget>(page, QStringLiteral("row:n1"));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), issued->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(issued, &enter);
        RowActsBar &bar = RowActsBar::shared();
        QTRY_COMPARE(bar.rowId(), std::optional<QString>(QStringLiteral("cdoc:n1")));
        QStringList shownActs;
        for (const RowAct &a : bar.acts())
            shownActs.append(a.id);
        QVERIFY(shownActs.contains(QStringLiteral("view")));
        QVERIFY(!shownActs.contains(QStringLiteral("client")));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(issued, &leave);
        QTRY_VERIFY(!bar.rowId());

        // The context menu offers the same; choosing "צפייה במסמך" opens the document.
        QContextMenuEvent menuAsk(QContextMenuEvent::Mouse, QPoint(10, 10), issued->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(issued, &menuAsk);
        auto *menu = issued->findChild<QMenu *>();
        QVERIFY(menu);
        QStringList labels;
        for (QAction *a : menu->actions())
            labels.append(a->text());
        QCOMPARE(labels.first(), QStringLiteral("צפייה במסמך"));
        QVERIFY(!labels.contains(QStringLiteral("צפייה בכרטיס הלקוח")));
        menu->actions().first()->trigger();
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::doc, QStringLiteral("n1")));
        menu->close();

        // The receipt: no client on the first invoice, so no last-payment call.
        page.clearPicks();
        for (const Doc &d : page.pickRows())
            if (d.id != u"x3")
                page.pickOne(d, false);
        QCOMPARE(page.pickedDocs().size(), 2);
        page.receiptFor(page.pickedDocs());
        QVERIFY(page.receiptBusy());
        page.receiptFor(page.pickedDocs());
        QVERIFY(until([&] { return f.server.requestsTo("POST", "/api/documents").size() == 1; }));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        QVERIFY(f.server.requestsTo("GET", "/api/clients/*").isEmpty());
        const QJsonObject body = f.server.requestsTo("POST", "/api/documents").first().json();
        QVERIFY(body.value("clientId").isNull());
        QCOMPARE(body.value("currency").toString(), QStringLiteral("USD"));
        QCOMPARE(body.value("currencyRate").toString(), QStringLiteral("3.7"));
        const QJsonObject payment = body.value("payments").toArray().first().toObject();
        QCOMPARE(payment.value("methodKey").toString(), QStringLiteral("transfer"));
        QCOMPARE(payment.value("amount").toString(), QStringLiteral("140.5"));

        // The download: the draft takes no part; one name, three files.
        QTemporaryDir dir;
        FilePanels::hooks().folder = [&](const QString &) { return dir.path(); };
        QList<Doc> all = page.pickRows();
        all.append(all.first());
        all.last().id = QStringLiteral("d4");
        all.last().status = QStringLiteral("draft");
        page.download(all);
        QVERIFY(until([&] { return !page.saving(); }));
        FilePanels::hooks().folder = nullptr;
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("invoice (2).pdf"), QStringLiteral("invoice (3).pdf"),
                              QStringLiteral("invoice.pdf")}));
        QCOMPARE(pageToast(app), QStringLiteral("3 מסמכים נשמרו"));

        // The receipt's write, held above, is answered: a write is awaited to its end
        // even once its page is gone, so a write left held would hold the test's end.
        QVERIFY(f.server.respond(f.server.requestsTo("POST", "/api/documents").first().index,
                                 ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השירות אינו זמין"))));
        QVERIFY(until([&] { return !page.receiptBusy(); }));
    }

    // Linking picked documents: the link sheet for exactly the picks; closing it
    // clears `linking`; a completed link ends the picking, reads the documents
    // again and is announced.
    void linkPicked()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})"));
        f.server.on("GET", "/api/documents?clientId=c1", json(LINK_DOCS));
        f.server.on("POST", "/api/documents/link", json(R"({"plan":{"token":"t1","action":"קישור וסגירה"}})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        Me me;
        me.permissions = {"documents.draft", "documents.send", "payments.record"};
        AppModelTest::setMe(app, me);
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        page.resize(1100, 800);
        page.show();
        QVERIFY(until([&] { return loaded(page); }));
        page.pickGroup(page.pickRows());
        MPickBarButton *link = barButton(page, QStringLiteral("קישור וסגירה"));
        QVERIFY(link);
        QVERIFY(!barButton(page, QStringLiteral("קבלה")));
        QCOMPARE(barButton(page, QStringLiteral("הורדה"))->kind(), MPickBarButton::Kind::plain);

        // Closing the sheet: `linking` goes, the picks stay.
        link->click();
        page.flush();
        QVERIFY(page.linking());
        QCOMPARE(QSet<QString>(page.linking()->cbegin(), page.linking()->cend()),
                 (QSet<QString>{QStringLiteral("i1"), QStringLiteral("r1")}));
        auto *sheet = page.findChild<MLinkSheet *>();
        QVERIFY(sheet);
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        QTest::keyClick(sheet, Qt::Key_Escape);
        page.flush();
        QVERIFY(!page.linking());
        QCOMPARE(page.picked().size(), 2);

        // Confirming: the picks end, the documents are read again.
        const qsizetype reads = f.server.requestsTo("GET", "/api/documents").size();
        barButton(page, QStringLiteral("קישור וסגירה"))->click();
        page.flush();
        QTRY_VERIFY(page.findChild<MLinkSheet *>() && page.findChild<MLinkSheet *>()->isVisible());
        sheet = nullptr;
        for (MLinkSheet *s : page.findChildren<MLinkSheet *>())
            if (s->isVisible())
                sheet = s;
        QVERIFY(sheet);
        QVERIFY(until([&] { return sheet->plan().has_value() && sheet->confirmButton(); }));
        f.server.on("POST", "/api/documents/link", json(R"({"toast":"המסמכים קושרו"})"));
        const ChangeLog changes(app);
        sheet->confirmButton()->click();
        QVERIFY(until([&] { return !page.linking(); }));
        QVERIFY(page.picked().isEmpty());
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/documents").size() > reads; }));
        QCOMPARE(pageToast(app), QStringLiteral("המסמכים קושרו"));
    }

    void clientNotRead()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("תקלה בשרת")));
        f.server.on("GET", "/api/documents?clientId=c1", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        QVERIFY(until([&] {
            page.flush();
            return shown<MError>(page, QString()) != nullptr;
        }));
        QCOMPARE(shown<MError>(page, QString())->messageText()->text(), QStringLiteral("תקלה בשרת"));
    }

    // The figures of the documents tab read "₪ 20.00" in a Hebrew window: every
    // piece of the line is laid out left to right, the point before the agorot.
    void figuresReadLeftToRight()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})"));
        // The second invoice's 20 came in by a receipt, which the figures count.
        f.server.on("GET", "/api/documents?clientId=c1",
                    json(R"({"documents":[)"
                         R"({"id":"i2","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":2,"issueDate":"2024-05-03","clientId":"c1","currency":"ILS","total":"50","paidTotal":"20","lang":"he"},)"
                         R"({"id":"r1","type":"receipt","typeName":"קבלה","status":"issued","number":3,"issueDate":"2024-05-04","clientId":"c1","currency":"ILS","total":"20","paidTotal":"20","basedOnId":"i2","lang":"he"}]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientPage page(app, router, clientScreen("c1"));
        page.resize(1200, 900);
        page.show();
        QVERIFY(until([&] { return loaded(page); }));
        page.flush();
        QCoreApplication::processEvents();
        QCOMPARE(page.layoutDirection(), Qt::RightToLeft);
        QList<QWidget *> lines;
        for (QWidget *line : page.findChildren<QWidget *>(QStringLiteral("figure"))) {
            if (line->isVisibleTo(&page))
                lines.append(line);
        }
        QVERIFY(!lines.isEmpty());
        const QList<ViewkitTest::DrawnText> drawn = ViewkitTest::drawnTexts(&page);
        QStringList read;
        for (QWidget *line : std::as_const(lines)) {
            const QRectF box(line->mapTo(&page, QPoint(0, 0)), QSizeF(line->size()));
            QList<ViewkitTest::DrawnText> runs;
            for (const ViewkitTest::DrawnText &t : drawn) {
                if (box.contains(t.box.center()))
                    runs.append(t);
            }
            std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
            QString text;
            for (const ViewkitTest::DrawnText &t : std::as_const(runs)) {
                QVERIFY2(!t.rtl, qPrintable(u"laid out right to left: " + t.text));
                text += t.text;
            }
            text.remove(QChar(0x200E)).remove(QChar(0x2066)).remove(QChar(0x2069));
            read.append(text.simplified());
        }
        QVERIFY2(read.contains(QStringLiteral("₪ 20.00")), qPrintable(read.join(u" | ")));
        for (const QString &figure : std::as_const(read))
            QVERIFY2(figure.startsWith(QStringLiteral("₪ ")) && figure.mid(figure.size() - 3, 1) == u".", qPrintable(figure));
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            MRouter router;
            MClientPage page(*app, router, clientScreen("c-demo-1"));
            page.resize(1200, 1400);
            QVERIFY(until([&] { return loaded(page); }));
            const QList<Doc> rows = page.pickRows();
            if (rows.size() >= 2) {
                page.pickOne(rows[0], false);
                page.pickOne(rows[1], false);
            }
            page.show();
            page.flush();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents(); // the rows' layouts settle before the picture
            // The shipped table, in place of the one signing in to the demo installed.
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"page-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestClientPage)
#include "tst_clientpage.moc"
