// The bank transactions page over the demo business on the loopback test server:
// loading under the saved filters, the period popover and the multi-selects (one
// request for a burst of edits, filters kept for a new page), paging on, the
// table's keys and classification chip, the transaction window (receipt for the
// suggested invoice, links, unlink, handled), the CSV through a hooked save
// panel, dropped archives handed on, a refused change keeping its row, and
// pictures under <build>/shots/cash/.

#include "Core/FakeClock.h"
#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/data/records/DocDetail.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Bank/BankDocWindow.h"
#include "Desktop/Bank/BankTxWindow.h"
#include "Desktop/Components/MLinkWord.h"
#include "Desktop/Bank/BankWidgets.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Bank/MBankTable.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/SpokenMarks.h"
#include "desktop/lookshots.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QAccessible>
#include <QTest>
#include <QScopeGuard>
#include <QUrlQuery>

using namespace AppTest;

namespace {

const QByteArray PAGES = "/api/bank/transactions";

// The bank's own words on the demo's transactions and accounts, which stay as the
// bank wrote them in any language.
const QStringList CASH_DATA = [] {
    QStringList data = ViewkitTest::DEMO_DATA;
    data << QStringLiteral("העברה מלקוח הדגמה") << QStringLiteral("העברה בנקאית") << QStringLiteral("זיכוי מהעברה")
         << QStringLiteral("העברה מבנק אחר") << QStringLiteral("תשלום חשבונית") << QStringLiteral("הפקדת שיק")
         << QStringLiteral("חברת החשמל") << QStringLiteral("הוראת קבע") << QStringLiteral("בזק")
         << QStringLiteral("עיריית תל אביב - ארנונה") << QStringLiteral("חיוב ארנונה") << QStringLiteral("שופרסל דיל")
         << QStringLiteral("כרטיס אשראי") << QStringLiteral("משכורות") << QStringLiteral("העברה למשכורות")
         << QStringLiteral("מס הכנסה") << QStringLiteral("מקדמות מס") << QStringLiteral("עמלת בנק")
         << QStringLiteral("עמלת ניהול חשבון") << QStringLiteral("פז חברת נפט") << QStringLiteral("המחאה 5531")
         << QStringLiteral("שיק שנפרע") << QStringLiteral("בנק הפועלים") << QStringLiteral("בנק לאומי")
         << QStringLiteral("עסקי") << QStringLiteral("לטובת פרויקט השיפוץ") << QStringLiteral("ת.ז.");
    return data;
}();

struct Page
{
    MRouter router;
    std::unique_ptr<MBank> page;

    Page(AppModel &app)
    {
        page = std::make_unique<MBank>(app, router);
        page->resize(1300, 760);
        page->show();
    }
    MBank *operator->() const { return page.get(); }
    bool loaded() const
    {
        return until([this] { return page->table() && page->model().loaded() && !page->model().loading(); });
    }
};

int pageRequests(Fixture &f)
{
    return int(f.server.requestsTo("GET", PAGES).size());
}

QUrlQuery lastQuery(Fixture &f)
{
    const auto list = f.server.requestsTo("GET", PAGES);
    return list.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromUtf8(list.last().query()));
}

// The first row of the page that satisfies the test.
int firstRow(MBank &page, const std::function<bool(const BankTx &)> &test)
{
    const QList<BankTx> &rows = page.model().rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (test(rows.at(i)))
            return i;
    }
    return -1;
}

QAbstractButton *button(QWidget *root, const QString &name)
{
    return root ? root->findChild<QAbstractButton *>(name) : nullptr;
}

BankOptRow *optRow(QWidget *root, const QString &title)
{
    for (BankOptRow *r : root->findChildren<BankOptRow *>()) {
        if (r->opt().title == title)
            return r;
    }
    return nullptr;
}

} // namespace

class TestBankPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bank page's movements are the demo's books of a day: the client transfers,
    // deposits and drafts its cases pick stand on that day's open invoices.
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::UTC));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void init()
    {
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        BankMemory::client().clear();
        useLang(QStringLiteral("he"));
    }

    // The empty bank's box of what one gets lists its lines each after a tick
    // drawn apart: a reader hears each line's words alone, in the interface's
    // language, where the tick written into them was said as a symbol (and kept
    // the lines from their translations).
    void whatOneGetsSaysItsLinesAlone_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("line");
        QTest::newRow("he") << QStringLiteral("he") << QStringLiteral("כל תנועה מסווגת כעסקית או כפרטית");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Every transaction is classified as business or personal");
    }
    void whatOneGetsSaysItsLinesAlone()
    {
        QFETCH(QString, lang);
        QFETCH(QString, line);
        useLang(lang);
        BankEmptyBoxes boxes(true, [] {});
        boxes.resize(1100, 700);
        boxes.show();
        const QStringList heard = SpokenMarks::heardNames(&boxes);
        QVERIFY2(heard.contains(line), qPrintable(heard.join(u'|')));
        QCOMPARE(SpokenMarks::markedNames(&boxes), QStringList());
    }

    void loadsAndPages()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        MBankTable *t = p->table();
        QCOMPARE(t->rows().size(), 50);
        QVERIFY(p->model().total() > 100);
        // The default period: from three months back to today.
        const QUrlQuery q = lastQuery(f);
        QCOMPARE(q.queryItemValue("from"), israelToday().plusMonths(-3).toString());
        QCOMPARE(q.queryItemValue("to"), israelToday().toString());
        // Day lines open each run of one date, the rows keep the server's order.
        const QStringList lines = t->lineIds();
        QVERIFY(lines.first().startsWith("d:"));
        QCOMPARE(lines.size() - t->rows().size(), int(std::count_if(lines.begin(), lines.end(),
                                                                     [](const QString &s) { return s.startsWith("d:"); })));
        // The panel shows both accounts and the list's sums; the status the sum line.
        QVERIFY(until([&] { return p->frame()->panel()->findChildren<MDeskKV *>().size() == 3; }));
        QCOMPARE(p->frame()->panel()->findChild<QWidget *>("acc-1") != nullptr, true);
        QCOMPARE(*p->statusText(), cashSumLine(p->model().total(), p->model().credit(), p->model().debit()));

        // Scrolling to the end asks for the next page once (not while a reload runs).
        QVERIFY(f.server.waitForIdle());
        QVERIFY(p.loaded());
        const int before = pageRequests(f);
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        QVERIFY(until([&] { return t->rows().size() == 100 && !p->model().loading(); }));
        QCOMPARE(lastQuery(f).queryItemValue("offset"), QStringLiteral("50"));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(pageRequests(f), before + 1);
    }

    void filtersSaveAndSendOnce()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        {
            Page p(*app);
            QVERIFY(p.loaded());
            QVERIFY(f.server.waitForIdle());
            // The filter's wait runs on a clock the test moves.
            FakeClock clock;
            Clock *before = Clock::setCurrent(&clock);
            const auto restore = qScopeGuard([before] { Clock::setCurrent(before); });
            const int sentBefore = pageRequests(f);
            // A burst of typing: saved at every letter, asked for once, 300 ms after the last.
            for (const QChar c : QStringLiteral("בזק")) {
                p->search()->edit()->insert(QString(c)); // as typed, letter by letter
                clock.advance(std::chrono::milliseconds(120));
            }
            QCOMPARE(BankFilters::load().q, QStringLiteral("בזק"));
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(pageRequests(f), sentBefore);
            clock.advance(std::chrono::milliseconds(179));
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(pageRequests(f), sentBefore);
            clock.advance(std::chrono::milliseconds(1));
            QVERIFY(until([&] { return pageRequests(f) == sentBefore + 1; }));
            QCOMPARE(lastQuery(f).queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("בזק"));
            QVERIFY(p.loaded());
            for (const BankTx &t : p->model().rows())
                QVERIFY(t.name.contains("בזק") || t.description.contains("בזק"));

            // Multi-selects: one pick narrows; picking every account is no condition at all.
            QMenu *type = p->mselMenu("type");
            type->actions().at(1)->trigger(); // "חובה"
            delete type;
            QCOMPARE(p->filters().type, QStringList{"debit"});
            clock.advance(std::chrono::milliseconds(300));
            QVERIFY(until([&] { return lastQuery(f).queryItemValue("type") == u"debit"; }));
            QMenu *src = p->mselMenu("src");
            QCOMPARE(src->actions().size(), 2 + 3); // two accounts, a divider, reset, all
            const int sent = pageRequests(f);
            src->actions().last()->trigger(); // "סימון הכול"
            delete src;
            QCOMPARE(p->filters().src, (QStringList{"acc-1", "acc-2"}));
            QVERIFY(f.server.waitForIdle());
            clock.advance(std::chrono::milliseconds(300)); // the derived filter is the same: nothing is asked
            QCoreApplication::processEvents();
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(pageRequests(f), sent);
            const auto *srcBtn = p->filterButton("src");
            QVERIFY(srcBtn->accessibleName().endsWith(QStringLiteral("הכול")));

            // The period popover: "custom" from "1m" starts as that month and stays open.
            p->pickPeriod("1m");
            QVERIFY(!p->rangeOpen());
            QVERIFY(p->openRange());
            p->pickPeriod("custom");
            QVERIFY(p->rangeOpen());
            QCOMPARE(p->filters().from, israelToday().plusMonths(-1).toString());
            QCOMPARE(p->filters().to, israelToday().toString());
            QVERIFY(p->rangePopover()->findChild<QWidget *>("from"));
            p->resetPeriod();
            QVERIFY(!p->rangeOpen());
            QCOMPARE(p->filters().date, QStringLiteral("3m"));
            QVERIFY(p->filters().from.isEmpty() && p->filters().to.isEmpty());
        }
        // A new page opens with the saved filters.
        Page again(*app);
        QCOMPARE(again->filters().q, QStringLiteral("בזק"));
        QCOMPARE(again->filters().type, QStringList{"debit"});
        QCOMPARE(again->search()->text(), QStringLiteral("בזק"));
    }

    void tableKeysAndChip()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        MBankTable *t = p->table();
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(p->sel(), t->rows().first().id);
        QTest::keyClick(t, Qt::Key_Up); // never before the first
        QCOMPARE(p->sel(), t->rows().first().id);
        QTest::keyClick(t, Qt::Key_Escape);
        QCOMPARE(p->sel(), std::nullopt);
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(p->sel(), t->rows().last().id);
        // A single click selects, a double click opens.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->rowRect(2).center());
        QCOMPARE(p->sel(), t->rows().at(2).id);
        QVERIFY(!p->txWindow());
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(p->txWindow());
        QCOMPARE(p->txWindow()->tx().id, t->rows().at(2).id);
        p->setOpen(std::nullopt);
        QVERIFY(until([&] { return !p->txWindow(); }));

        // The classification chip turns a business row personal through the server.
        const int row = firstRow(*p.page, [](const BankTx &tx) { return tx.classification == u"business"; });
        QVERIFY(row >= 0);
        QVERIFY(t->chipClickable(row));
        const QString id = t->rows().at(row).id;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->chipRect(row).center());
        QVERIFY(until([&] { return p->model().rows().at(row).classification == u"personal"; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/bank/transactions/*").last().json(),
                 (QJsonObject{{"classification", "personal"}}));
        QCOMPARE(t->cellText(row, "class"), QStringLiteral("פרטי"));

        // A refused change keeps the row as it was and says why.
        f.server.queue("POST", "/api/bank/transactions/*",
                       {ScriptedReply::error(409, "locked", QStringLiteral("התנועה נעולה לשינויים."))});
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->chipRect(row).center());
        QVERIFY(until([&] { return app->toast() && app->toast()->text == QStringLiteral("התנועה נעולה לשינויים."); }));
        QCOMPARE(p->model().rows().at(row).id, id);
        QCOMPARE(p->model().rows().at(row).classification, QStringLiteral("personal"));
    }

    void windowReceiptAndLinks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        // An open credit that pays one of the business's open invoices whole: a
        // client's transfer no receipt records yet.
        int row = -1;
        BankTxWindow *w = nullptr;
        const QList<BankTx> rows = p->model().rows();
        for (int i = 0; i < rows.size() && row < 0; ++i) {
            const BankTx &t = rows.at(i);
            if (!t.credit || t.document || t.expense || t.handled || t.draftId)
                continue;
            p->setOpen(t.id);
            w = p->txWindow();
            QVERIFY(w);
            QVERIFY(until([&] { return w->sug().has_value(); }));
            if (w->sug()->invoices.size() == 1)
                row = i;
        }
        QVERIFY(row >= 0);
        const BankTx tx = p->model().rows().at(row);
        QVERIFY(w->findChild<QWidget *>("invoiceSug"));
        // The invoice is the business's own, open by the money's amount.
        const SuggestDoc invoice = w->sug()->invoices.first();
        const DocDetail invoiced = Async::waitFor(apiOf<DocsApi>(*app).document(invoice.id));
        QCOMPARE(invoiced.doc.type, QStringLiteral("tax_invoice"));
        QCOMPARE(QString::number(invoiced.doc.number.value_or(0)), invoice.numberText);
        QCOMPARE(invoice.open, tx.amount);
        QCOMPARE(invoiced.doc.total - invoiced.doc.paidTotal, invoice.open);
        QVERIFY(optRow(w, QStringLiteral("קבלה חדשה")));
        QVERIFY(optRow(w, QStringLiteral("לא צריך מסמך")));

        // The receipt for the invoice: one draft however many clicks, then the editor.
        auto *receipt = qobject_cast<MGreyButton *>(button(w, "receiptBtn"));
        QVERIFY(receipt);
        w->receiptOn(w->sug()->invoices.first());
        w->receiptOn(w->sug()->invoices.first());
        QVERIFY(until([&] { return p.router.current().top().kind() == MScreen::Kind::editor; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), 1);
        const QJsonObject body = f.server.requestsTo("POST", "/api/documents").first().json();
        QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
        QCOMPARE(body.value("bankTxId").toString(), tx.id);
        QCOMPARE(body.value("basedOnId").toString(), invoice.id);
        QVERIFY(until([&] { return !p->txWindow(); }));

        // Link the suggested receipt, then unlink it from the window.
        p->setOpen(tx.id);
        w = p->txWindow();
        QVERIFY(until([&] { return w->sug().has_value(); }));
        optRow(w, QStringLiteral("שיוך למסמך שכבר הופק"))->click();
        QCOMPARE(w->view(), QStringLiteral("linkdoc"));
        // The way back draws its arrow apart from its word, which a reader hears alone.
        auto *back = w->findChild<MLinkWord *>(QStringLiteral("backWord"));
        QVERIFY(back && back->isVisible() && back->backArrow());
        QCOMPARE(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), I18n::t(QStringLiteral("חזרה")));
        const SuggestDoc doc = w->sug()->documents.first();
        optRow(w, doc.label())->click();
        QVERIFY(until([&] { return p->model().rows().at(row).document.has_value(); }));
        QVERIFY(until([&] { return w->view() == u"main"; }));
        // The row, the window and the toast name the receipt as the server's answer does.
        QCOMPARE(p->model().rows().at(row).document->label(), doc.label());
        QCOMPARE(w->tx().document->label(), doc.label());
        QCOMPARE(app->toast()->text, QStringLiteral("%1 שויך לתנועה").arg(doc.label()));
        button(w, "unlinkWord")->click();
        QCOMPARE(w->view(), QStringLiteral("unlink"));
        button(w, "unlinkYes")->click();
        QVERIFY(until([&] { return !p->model().rows().at(row).document.has_value(); }));
        QCOMPARE(f.server.requestsTo("POST", "/api/bank/transactions/*").last().json(),
                 (QJsonObject{{"documentId", QJsonValue::Null}}));

        // No document needed, and the mark taken back.
        optRow(w, QStringLiteral("לא צריך מסמך"))->click();
        QVERIFY(until([&] { return p->model().rows().at(row).handled; }));
        QVERIFY(until([&] { return button(w, "unmarkWord") != nullptr; }));
        button(w, "unmarkWord")->click();
        QVERIFY(until([&] { return !p->model().rows().at(row).handled; }));
        QVERIFY(optRow(w, QStringLiteral("קבלה חדשה")));
    }

    void newDocumentAndExpense()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        // Money from a payer whose name is a client's.
        const int credit = firstRow(*p.page, [](const BankTx &t) {
            return t.credit && !t.document && !t.expense && !t.handled && !t.draftId
                   && t.name.contains(QStringLiteral("לקוח הדגמה"));
        });
        QVERIFY(credit >= 0);
        const QString id = p->model().rows().at(credit).id;
        // "קבלה חדשה" closes the window and opens the new document for the suggested client.
        p->setOpen(id);
        QVERIFY(until([&] { return p->txWindow()->sug().has_value(); }));
        optRow(p->txWindow(), QStringLiteral("קבלה חדשה"))->click();
        QVERIFY(until([&] { return !p->txWindow() && p->docWindow(); }));
        QCOMPARE(p->making()->type, QStringLiteral("receipt"));
        auto *doc = qobject_cast<BankDocWindow *>(p->docWindow());
        QVERIFY(doc);
        QCOMPARE(doc->chosen(), std::optional<QString>("c-demo-1"));
        doc->make();
        QVERIFY(until([&] { return p.router.current().top().kind() == MScreen::Kind::editor; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").last().json().value("clientId").toString(),
                 QStringLiteral("c-demo-1"));
        QCOMPARE(BankMemory::client().value(id), QStringLiteral("c-demo-1"));
        QVERIFY(until([&] { return !p->docWindow() && !p->making(); }));
        // The client picked for the transaction comes first the next time, whatever is suggested.
        BankMemory::client().insert(id, QStringLiteral("c-demo-3"));
        p->setOpen(id);
        QVERIFY(until([&] { return p->txWindow()->sug().has_value(); }));
        optRow(p->txWindow(), QStringLiteral("קבלה חדשה"))->click();
        QVERIFY(until([&] { return p->docWindow() != nullptr; }));
        QCOMPARE(qobject_cast<BankDocWindow *>(p->docWindow())->chosen(), std::optional<QString>("c-demo-3"));

        // "הוספת הוצאה" on money out opens the expense sheet for that transaction.
        QTest::keyClick(p->docWindow(), Qt::Key_Escape);
        QVERIFY(until([&] { return !p->docWindow(); }));
        const int debit = firstRow(*p.page, [](const BankTx &t) {
            return !t.credit && !t.document && !t.expense && !t.handled && t.classification == u"business";
        });
        QVERIFY(debit >= 0);
        p->setOpen(p->model().rows().at(debit).id);
        optRow(p->txWindow(), QStringLiteral("הוספת הוצאה"))->click();
        QVERIFY(until([&] { return !p->txWindow() && p->expenseSheet(); }));
        QCOMPARE(p->expTx()->id, p->model().rows().at(debit).id);
    }

    // A document from money in, in a window 1280 wide: the client list shows several
    // clients and searches as one types; the payer's client is chosen and shown; a
    // payer who is no client leaves the choice to the user; the draft carries the
    // transaction's amount.
    void documentFromTransaction()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        p->resize(1280 - MSideNav::WIDTH - 1, 760);
        QVERIFY(p.loaded());
        const auto open = [&](const std::function<bool(const BankTx &)> &which) -> BankDocWindow * {
            const int row = firstRow(*p.page, [&](const BankTx &t) {
                return t.credit && !t.document && !t.expense && !t.handled && !t.draftId && which(t);
            });
            if (row < 0)
                return nullptr;
            p->setOpen(p->model().rows().at(row).id);
            if (!until([&] { return p->txWindow() && p->txWindow()->sug().has_value(); }))
                return nullptr;
            optRow(p->txWindow(), QStringLiteral("קבלה חדשה"))->click();
            if (!until([&] { return p->docWindow() != nullptr; }))
                return nullptr;
            auto *doc = qobject_cast<BankDocWindow *>(p->docWindow());
            return doc && until([&] { return doc->shown().size() > 3; }) ? doc : nullptr;
        };
        const auto seen = [](QWidget *w) {
            return w && w->isVisible() && w->visibleRegion().boundingRect().height() >= w->height() - 1;
        };

        // A deposit that names no payer: the server suggests no one, and nothing is
        // chosen for the user.
        const int deposit = firstRow(*p.page, [](const BankTx &t) { return t.credit && t.name.trimmed().isEmpty(); });
        QVERIFY(deposit >= 0);
        {
            QPointer<BankDocWindow> blank = new BankDocWindow(*app, p.router, p->model().rows().at(deposit),
                                                              QStringLiteral("receipt"), std::nullopt, std::nullopt,
                                                              [] {}, p.page.get());
            blank->show();
            QVERIFY(until([&] { return blank->shown().size() > 3; }));
            QVERIFY(f.server.waitForIdle());
            QCoreApplication::processEvents();
            QVERIFY2(!blank->chosen(), qPrintable(blank->chosen().value_or(QString())));
            QVERIFY(blank->continueButton()->disabled());
            delete blank.data();
        }

        // The payer's client: chosen, first in the list, and seen with others under it.
        BankDocWindow *doc = open([](const BankTx &t) { return t.name.contains(QStringLiteral("לקוח הדגמה")); });
        QVERIFY(doc);
        const BankTx tx = p->making()->tx;
        QVERIFY(until([&] { return doc->chosen() == std::optional<QString>(QStringLiteral("c-demo-1")); }));
        QCOMPARE(doc->shown().first().id, QStringLiteral("c-demo-1"));
        QCoreApplication::processEvents();
        int rowsSeen = 0;
        for (const Client &c : doc->shown())
            rowsSeen += seen(doc->clientRow(c.id)) ? 1 : 0;
        QVERIFY2(rowsSeen >= 3, qPrintable(QString::number(rowsSeen)));
        QVERIFY(seen(doc->clientRow(QStringLiteral("c-demo-1"))));
        QVERIFY(doc->clientRow(QStringLiteral("c-demo-1"))->isChecked());
        QVERIFY(LookShots::grab(p.page.get()).save(ViewkitTest::shotsDir(QStringLiteral("cash")).filePath(QStringLiteral("doc-window.png"))));

        // Typing finds a client by a part of its name, and the row can be picked.
        const Client other = doc->shown().at(2);
        auto *typed = doc->search()->findChild<QLineEdit *>();
        QVERIFY(typed);
        typed->setFocus();
        for (const QChar ch : other.name.left(4)) { // Hebrew keys, as a keyboard sends them
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(typed, &press);
        }
        QCOMPARE(typed->text(), other.name.left(4));
        const QList<Client> found = doc->shown();
        QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Client &c) { return c.id == other.id; }));
        QVERIFY(found.size() < 4);
        QVERIFY(until([&] { return seen(doc->clientRow(other.id)) && seen(doc->rememberRow()); }));
        // Right under the search field, with no gap where the longer list was.
        const int below = doc->search()->mapTo(doc, QPoint(0, doc->search()->height())).y();
        QVERIFY2(doc->clientRow(other.id)->mapTo(doc, QPoint()).y() - below < 40,
                 qPrintable(QString::number(doc->clientRow(other.id)->mapTo(doc, QPoint()).y() - below)));
        QVERIFY(LookShots::grab(p.page.get()).save(ViewkitTest::shotsDir(QStringLiteral("cash")).filePath(QStringLiteral("doc-search.png"))));
        doc->clientRow(other.id)->click();
        QCOMPARE(doc->chosen(), std::optional<QString>(other.id));

        // The draft opens with the transaction's amount paid.
        doc->make();
        QVERIFY(until([&] { return p.router.current().top().kind() == MScreen::Kind::editor; }));
        const QJsonObject sent = f.server.requestsTo("POST", "/api/documents").last().json();
        QCOMPARE(sent.value("clientId").toString(), other.id);
        const QString draftId = p.router.current().top().id();
        QVERIFY(!draftId.isEmpty());
        const DocDetail draft = Async::waitFor(apiOf<DocsApi>(*app).document(draftId));
        QCOMPARE(draft.payments.size(), 1);
        QCOMPARE(draft.doc.paidTotal, tx.amount);
    }

    void unlinkFromTableAsks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        const int row = firstRow(*p.page, [](const BankTx &t) { return t.document.has_value(); });
        QVERIFY(row >= 0);
        MBankTable *t = p->table();
        QVERIFY(!t->unlinkRect(row).isEmpty());
        QString asked;
        bool answer = false;
        MBank::confirmHook() = [&](QWidget *, const QString &text) {
            asked = text;
            return answer;
        };
        const int writes = int(f.server.requestsTo("POST", "/api/bank/transactions/*").size());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->unlinkRect(row).center());
        QCOMPARE(asked, QStringLiteral("לנתק את המסמך מהתנועה? המסמך עצמו לא משתנה."));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(int(f.server.requestsTo("POST", "/api/bank/transactions/*").size()), writes);
        answer = true;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->unlinkRect(row).center());
        QVERIFY(until([&] { return !p->model().rows().at(row).document; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/bank/transactions/*").last().json(),
                 (QJsonObject{{"documentId", QJsonValue::Null}}));
        MBank::confirmHook() = nullptr;
    }

    void csvAndDrops()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Page p(*app);
        QVERIFY(p.loaded());
        QTemporaryDir dir;
        QString offered;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered = name;
            return dir.filePath(name);
        };
        FilePanels::hooks().model = app;
        p->exportButton()->click();
        p->exportCsv(); // a second one while the first runs does nothing
        QVERIFY(p->csvBusy());
        QVERIFY(until([&] { return !p->csvBusy(); }));
        QCOMPARE(f.server.requestsTo("GET", "/api/bank/transactions.csv").size(), 1);
        QCOMPARE(offered, QStringLiteral("bank-") + israelToday().toString() + QStringLiteral(".csv"));
        QFile saved(dir.filePath(offered));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("\xEF\xBB\xBF"));
        // Without a name from the server the file gets the dated one.
        f.server.queue("GET", "/api/bank/transactions.csv",
                       {ScriptedReply::bytes(200, "a,b\r\n", "text/csv")});
        p->exportCsv();
        QVERIFY(until([&] { return !p->csvBusy() && offered.startsWith("bank-transactions-"); }));
        QCOMPARE(offered, QStringLiteral("bank-transactions-") + israelToday().toString() + QStringLiteral(".csv"));
        // A payer's memo that a spreadsheet would run reaches the file as text, as
        // in every export; amounts stay numbers.
        f.server.queue("GET", "/api/bank/transactions.csv",
                       {ScriptedReply::bytes(200,
                                             "\xEF\xBB\xBF" "date,details,amount\r\n"
                                             "2026-03-01,\"=HYPERLINK(\"\"https://x.example\"\")\",-120.50\r\n"
                                             "2026-03-02,=cmd|' /C calc'!A0,300\n"
                                             "2026-03-03,@SUM(A1),+5\r\n",
                                             "text/csv; charset=utf-8")
                            .header("Content-Disposition", "attachment; filename=\"memos.csv\"")});
        p->exportCsv();
        QVERIFY(until([&] { return !p->csvBusy() && offered == u"memos.csv"; }));
        QFile memos(dir.filePath(offered));
        QVERIFY(memos.open(QIODevice::ReadOnly));
        QCOMPARE(memos.readAll(), QByteArray("\xEF\xBB\xBF" "date,details,amount\r\n"
                                             "\"2026-03-01\",\"=\"\"=HYPERLINK(\"\"\"\"https://x.example\"\"\"\")\"\"\",-120.50\r\n"
                                             "\"2026-03-02\",\"=\"\"=cmd|' /C calc'!A0\"\"\",300\r\n"
                                             "\"2026-03-03\",\"=\"\"@SUM(A1)\"\"\",\"=\"\"+5\"\"\""));
        FilePanels::hooks() = {};

        // Dropped files: a PDF among the archives stops them all; archives go on.
        QList<QList<QUrl>> handed;
        BankLayers::hooks().upload = [&](QList<QUrl> zips, AppModel &, std::function<void(bool)> done) {
            handed.append(zips);
            done(true);
        };
        const QUrl zip = QUrl::fromLocalFile("/tmp/a.ZIP");
        const QUrl zip2 = QUrl::fromLocalFile("/tmp/b.zip");
        QVERIFY(p->dropUrls({zip, QUrl::fromLocalFile("/tmp/c.pdf")}));
        QVERIFY(handed.isEmpty());
        QCOMPARE(app->toast()->text, QStringLiteral("כאן גוררים את קובץ ה-ZIP מהגיבוי של בנק הפועלים."));
        BankLayers::running() = true; // one import at a time
        QVERIFY(p->dropUrls({zip}));
        QVERIFY(handed.isEmpty());
        BankLayers::running() = false;
        const int reads = pageRequests(f);
        QVERIFY(p->dropUrls({zip, zip2}));
        QCOMPARE(handed, (QList<QList<QUrl>>{{zip, zip2}}));
        QVERIFY(until([&] { return pageRequests(f) > reads; })); // the list is read again
        BankLayers::hooks() = {};
    }

    // The page as a window 1280 and 1600 wide shows it, in every look: no cell of
    // the table over another, nothing cut, nothing left in Hebrew on an English
    // screen.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("cash"));
        QStringList faults;
        // The table's cells shorten what does not fit their column, by design.
        ViewkitTest::LayoutAllow allow;
        allow.mayCut = [](const QString &, const QWidget *w) {
            return w && qobject_cast<const MBankTable *>(w->parentWidget());
        };
        const auto check = [&](QWidget *root, const QString &file) {
            QVERIFY(LookShots::grab(root).save(file));
            const QString layout = ViewkitTest::layoutReport(root, file, allow);
            if (!layout.isEmpty())
                faults.append(layout);
            const QString words = ViewkitTest::hebrewReport(root, I18n::lang(), file, CASH_DATA);
            if (!words.isEmpty())
                faults.append(words);
        };
        for (const int window : {1280, 1600}) {
            for (const LookShots::Look &look : LookShots::looks()) {
                app->chooseLang(look.lang); // the account's choice, which the model keeps
                LookShots::apply(look);
                const QString tag = look.tag() + u'-' + QString::number(window);
                Page p(*app);
                p->resize(window - MSideNav::WIDTH - 1, 760);
                QVERIFY(p.loaded());
                QVERIFY(until([&] { return !p->names().isEmpty(); }));
                check(p.page.get(), dir.filePath(u"cash-accounts-" + tag + u".png"));
                const int row = firstRow(*p.page, [](const BankTx &t) { return t.credit && !t.document && !t.handled; });
                p->setSel(p->model().rows().at(row).id);
                check(p.page.get(), dir.filePath(u"cash-" + tag + u".png"));
                p->setOpen(p->model().rows().at(row).id);
                BankTxWindow *w = p->txWindow();
                QVERIFY(until([&] { return w->sug().has_value(); }));
                w->setDetails(true);
                QVERIFY(LookShots::grab(p.page.get()).save(dir.filePath(u"cash-window-" + tag + u".png")));
            }
        }
        LookShots::apply(LookShots::LOOKS.first());
        for (const QString &fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY(faults.isEmpty());
    }
};

PELVO_TEST_MAIN(TestBankPage)
#include "tst_bankpage.moc"
