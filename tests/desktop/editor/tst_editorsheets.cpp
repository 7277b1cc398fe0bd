// The editor's sheets and action bar driven through the page over real sockets
// against the test server's drafts: the type and client sheets, delete, preview,
// save draft, a draft the server no longer has, the bar's total by type, and
// issuing through the summary into each outcome. Pictures of every sheet in both
// languages and appearances go under the build folder.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/LangCheck.h"
#include "desktop/ViewkitTest.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

using namespace EditorTest;

namespace {

// With a quantity of 1 and no discount, the price is also the subtotal: "100" gives a subtotal of
// 100 and, with the standard VAT, a total of 118. The tests below count on both numbers.
QJsonArray sheetLine(const char *description, const char *price)
{
    return QJsonArray{QJsonObject{{"description", QString::fromUtf8(description)}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

// Makes a real PDF in memory, so the preview has a page to draw and its bytes can be compared with
// what the server sent.
QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.setFont(QFont(QStringLiteral("Rubik"), 24));
    p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, QStringLiteral("חשבונית מס"));
    // Ending the painter finishes the document. It has to come before the return, or the bytes
    // handed back could lack the end of the file.
    p.end();
    return bytes;
}

// Clients named in Hebrew, as the server lists them.
QByteArray clientsJson(int count)
{
    // Ids and numbers run from 1. Client c1 alone has a tax number and c2 alone is archived, so a
    // list of 15 has 14 clients that aren't archived. The sheet tests depend on these two
    // exceptions.
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)},
                                {"name", QStringLiteral("לקוח מספר %1").arg(i)},
                                {"number", i},
                                {"taxId", i == 1 ? QStringLiteral("514000001") : QString()},
                                {"status", i == 2 ? QStringLiteral("archived") : QStringLiteral("active")}});
    }
    return QJsonDocument(QJsonObject{{"clients", list}}).toJson(QJsonDocument::Compact);
}

struct SheetWindow : EditorWindow
{
    SheetWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 1000, true) {}

    // Looks the widget up in the sheet now open, by both name and type, and gives null when there
    // is no sheet or no such widget. Tests use that null to check that something is absent. Ask
    // again after a step that may rebuild the sheet instead of keeping the pointer. A name that
    // isn't a button's needs its type given, such as QWidget or MText.
    template<class T = MBtn>
    T *inSheet(const QString &name) const
    {
        return page->sheetView() ? page->sheetView()->findChild<T *>(name) : nullptr;
    }

    // Takes in hidden rows as well, while rowNames() leaves them out. An index into one list fits
    // the other only as long as no row is hidden.
    QList<MRowButton *> rows() const
    {
        return page->sheetView() ? page->sheetView()->findChildren<MRowButton *>() : QList<MRowButton *>();
    }

    // The names are the rows' object names, which are keys or ids such as "quote" or "c1" and so
    // don't change with the language.
    QStringList rowNames() const
    {
        QStringList names;
        for (MRowButton *r : rows()) {
            if (r->isVisibleTo(page->sheetView()))
                names.append(r->objectName());
        }
        return names;
    }

    // A summary row carries its label as its object name, so it is looked up by the words shown,
    // in the interface's language. False also when no sheet is open.
    bool summaryHas(const QString &rowLabel) const
    {
        return page->sheetView() && page->sheetView()->findChild<QWidget *>(rowLabel) != nullptr;
    }

    // Settles what the summary would otherwise leave to the draft: no email, and today as the
    // issue date, taken from israelToday(). The tests call it once the draft has loaded and before
    // the summary opens.
    void readyToIssue()
    {
        page->model()->mailPart().setSendEmail(false);
        page->model()->numberingPart().setIssueDate(israelToday());
    }
};

// Asks for the key, the view and its real visibility, since the key alone would say nothing about
// what is on screen. The key is compared as an optional, so a closed sheet gives false instead of
// an empty read.
bool sheetShows(const SheetWindow &w, const char *key)
{
    return w.page->sheetKey() == std::optional<QString>(QString::fromLatin1(key)) && w.page->sheetView()
           && w.page->sheetView()->isVisible();
}

} // namespace

// The slots run in the order declared. The one ending in _data isn't a test: Qt Test calls it
// first and then runs barTotalByType() once for each row it adds.
class TestEditorSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Hebrew for the whole run: summary rows, totals and toasts are all compared by their Hebrew
    // words. A test that changes the language must set it back.
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void headerCardRows();
    void typeSheet();
    void clientSheet();
    void deleteSheet();
    void previewAndSave();
    void goneDraft();
    void loadErrorThenRetry();
    void barTotalByType_data();
    void barTotalByType();
    void summaryRows();
    void creditSwitchOpensAtItsDefault();
    void issueOutcomesThroughSummary();
    void summaryIssuesOnReturnOnce();
    void noVatSheet();
    void shots();
    void sheetKeys();
};

void TestEditorSheets::headerCardRows()
{
    EditorFixture fx;
    QVERIFY(fx.ready(true)); // the business has a trading name
    const QJsonArray two{QJsonObject{{"id", "i1"}, {"type", "tax_invoice"}, {"typeName", "חשבונית מס"}, {"number", "101"}},
                         QJsonObject{{"id", "i2"}, {"type", "tax_invoice"}, {"typeName", "חשבונית מס"}, {"number", "102"}}};
    // The two receipts differ only in how many invoices they cover, two here and one in the next.
    // The card that lists them is for more than one.
    fx.seed(QStringLiteral("r2"), {{"type", "receipt"}, {"receiptOf", two}});
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}, {"receiptOf", QJsonArray{two.first()}}});
    {
        // The braces close this window before the second receipt is opened in its own.
        SheetWindow w(fx.app(), QStringLiteral("r2"));
        QVERIFY(w.loaded());
        QCOMPARE(w.page->coveredInvoicesText(), QStringLiteral("חשבונית מס | 101  ·  חשבונית מס | 102"));
        // The trading-name menu: the business's own name first, then the shown names.
        QVERIFY(w.page->brandPicker()->isVisibleTo(w.page));
        const auto options = w.page->brandPicker()->options();
        // The business's own name plus one trading name, "br1". Actions and options go by the same
        // index, so action 1 picks "br1".
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(1).first, QStringLiteral("br1"));
        w.page->brandPicker()->optionsMenu()->actions().at(1)->trigger();
        QCOMPARE(w.page->model()->brandId(), QStringLiteral("br1"));
        QVERIFY(w.page->model()->brandTouched());
        QCOMPARE(w.page->brandPicker()->currentText(), QStringLiteral("שם מסחרי"));
        // The business's own name is stored as an empty brand id, so going back to it clears the
        // id.
        w.page->brandPicker()->optionsMenu()->actions().at(0)->trigger();
        QCOMPARE(w.page->model()->brandId(), QString());
    }
    SheetWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    QCOMPARE(w.page->coveredInvoicesText(), QString()); // one invoice: no card
}

void TestEditorSheets::typeSheet()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // No type is given, and the seeded draft comes as a tax invoice: the first row below is the
    // one marked as current.
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->typeLink(), Qt::LeftButton);
    QVERIFY(sheetShows(w, "type"));
    // Never the credit note; the current type carries its note.
    QCOMPARE(w.rowNames(), (QStringList{"tax_invoice", "receipt", "tax_receipt", "quote", "proforma"}));
    const auto current = w.rows().first()->findChildren<MText *>();
    // Two texts, the type's name and the note under test; the note must be the last of them.
    QCOMPARE(current.size(), 2);
    QCOMPARE(current.last()->text(), QStringLiteral("הסוג הנוכחי"));
    // The current type closes the sheet without a save.
    QTest::mouseClick(w.rows().first(), Qt::LeftButton);
    QVERIFY(!w.page->sheetKey());
    // Time for a save to show up, were one on its way, before the count is taken as zero.
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 0);
    // Another type is saved.
    QTest::mouseClick(w.page->typeLink(), Qt::LeftButton);
    // Index 3 of the names checked above: tax_invoice 0, receipt 1, tax_receipt 2, quote 3.
    QTest::mouseClick(w.rows().at(3), Qt::LeftButton);
    QVERIFY(!w.page->sheetKey());
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    // The last PUT is read, as the wait allows more than one and the last shows what the server
    // was left with.
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("type").toString(), QStringLiteral("quote"));

    // An exempt dealer is offered neither tax invoices nor tax receipts.
    Business b = *BusinessStore::of(fx.app()).business();
    b.entityType = QStringLiteral("osek_patur");
    AppModelTest::setBusiness(fx.app(), b);
    w.page->setSheet(std::nullopt);
    QTest::mouseClick(w.page->typeLink(), Qt::LeftButton);
    QCOMPARE(w.rowNames(), (QStringList{"receipt", "quote", "proforma"}));
}

void TestEditorSheets::clientSheet()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // The route is set before the window exists, because the editor reads the clients as it loads.
    fx.f.server.on("GET", "/api/clients", ScriptedReply::json(200, clientsJson(15)));
    // An explicit null client, so the header says that none is chosen. Without it the seeded draft
    // has a client of its own.
    fx.seed(QStringLiteral("d1"), {{"clientId", QJsonValue()}}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // The draft and the clients are separate reads, so loaded() doesn't promise the list. Opening
    // the sheet earlier could show it empty.
    QVERIFY(until([&] { return w.page->model()->clients().size() == 15; }));
    QVERIFY(w.page->headerText().contains(QStringLiteral("עוד לא נבחר")));
    QTest::mouseClick(w.page->clientLink(), Qt::LeftButton);
    QVERIFY(sheetShows(w, "client"));
    // Blank search: the first 12 of the clients not archived.
    QVERIFY(until([&] { return w.rowNames().size() == 12; }));
    QVERIFY(!w.rowNames().contains(QStringLiteral("c2")));
    // A search narrows the list (archived ones included) and is kept on reopening.
    auto *search = w.page->sheetView()->findChild<MField *>();
    QVERIFY(search);
    search->edit()->setFocus();
    ViewkitTest::typeText(search->edit(), QStringLiteral("מספר 1"));
    // The search is by part of the name: "מספר 1" is in the names of client 1 and of 10 to 15,
    // which makes 1 + 6 = 7. The archived c2 doesn't match these words.
    QVERIFY(until([&] { return w.rowNames().size() == 7; }));
    QCOMPARE(w.rowNames(), (QStringList{"c1", "c10", "c11", "c12", "c13", "c14", "c15"}));
    w.page->setSheet(std::nullopt);
    QTest::mouseClick(w.page->clientLink(), Qt::LeftButton);
    // The field is looked up again, since reopening may build a new sheet. The words must come
    // back with it, and so must the narrowed list.
    QCOMPARE(w.page->sheetView()->findChild<MField *>()->text(), QStringLiteral("מספר 1"));
    QVERIFY(until([&] { return w.rowNames().size() == 7; }));
    QTest::mouseClick(w.rows().first(), Qt::LeftButton);
    QVERIFY(!w.page->sheetKey());
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("clientId").toString(), QStringLiteral("c1"));
    // The header changes some time after the row is clicked, so it is waited for and not read at
    // once.
    QVERIFY(until([&] { return w.page->headerText().contains(QStringLiteral("לקוח מספר 1")); }));
}

void TestEditorSheets::deleteSheet()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {{"title", "למחיקה"}}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->deleteLink(), Qt::LeftButton);
    QVERIFY(sheetShows(w, "delete"));
    // Refused: the server's message, the confirmation stays.
    fx.f.server.queue("DELETE", "/api/documents/d1",
                      {ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("הטיוטה נעולה"))});
    QTest::mouseClick(w.inSheet(QStringLiteral("confirmDelete")), Qt::LeftButton);
    QVERIFY(until([&] { return fx.app().toast() && fx.app().toast()->text == u"הטיוטה נעולה"; }));
    QVERIFY(sheetShows(w, "delete"));
    // Cancel closes; deleting again ends on the drafts list.
    QTest::mouseClick(w.inSheet(QStringLiteral("cancelDelete")), Qt::LeftButton);
    QVERIFY(!w.page->sheetKey());
    // Started after the refusal, so the changes it counts belong to the deletion that succeeds.
    const ChangeLog changes(fx.app());
    QTest::mouseClick(w.page->deleteLink(), Qt::LeftButton);
    QTest::mouseClick(w.inSheet(QStringLiteral("confirmDelete")), Qt::LeftButton);
    QVERIFY(until([&] { return w.router.current().top() == MScreen(MScreen::Kind::drafts); }));
    QCOMPARE(fx.app().toast()->text, QStringLiteral("הטיוטה נמחקה"));
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) > 0);
    // One request for the refusal and one for the success: opening the sheet and cancelling it
    // sent none.
    QCOMPARE(fx.count("DELETE", "/api/documents/d1"), 2);
}

void TestEditorSheets::previewAndSave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // A refused preview: the server's message, nothing open, the button free again.
    fx.f.server.queue("POST", "/api/documents/d1/preview-pdf",
                      {ScriptedReply::error(500, QStringLiteral("pdf_failed"), QStringLiteral("אין תצוגה כרגע"))});
    QTest::mouseClick(w.page->previewButton(), Qt::LeftButton);
    QVERIFY(until([&] { return fx.app().toast() && fx.app().toast()->text == u"אין תצוגה כרגע"; }));
    // Waited for on its own, as the toast may be up before the busy state is cleared. A button
    // left busy would block the next preview.
    QVERIFY(until([&] { return !w.page->previewBusy(); }));
    QVERIFY(!w.page->sheetKey());
    QVERIFY(!w.page->previewButton()->busy());
    // The preview's pages in their sheet.
    const QByteArray pdf = onePagePdf();
    fx.f.server.queue("POST", "/api/documents/d1/preview-pdf", {ScriptedReply::bytes(200, pdf, "application/pdf")});
    QTest::mouseClick(w.page->previewButton(), Qt::LeftButton);
    QVERIFY(until([&] { return sheetShows(w, "preview"); }));
    auto *pages = w.page->sheetView()->findChild<MPdfPages *>();
    QVERIFY(pages);
    // The same bytes as sent, so nothing on the way has changed or cut them.
    QCOMPARE(pages->data(), pdf);
    // The data is there as the sheet opens, but the drawn pages may come later and are waited for.
    QVERIFY(until([&] { return pages->pages().size() == 1; }));
    w.page->sheetView()->closeButton()->click();
    QVERIFY(!w.page->sheetKey());
    // Closing the sheet doesn't throw the bytes away: the page still has them.
    QCOMPARE(w.page->previewData(), std::optional<QByteArray>(pdf));

    // Save draft: the typed edit sent, the toast, the drafts list.
    w.page->model()->setTitle(QStringLiteral("נשמר ביד"));
    // The automatic save is put far off with a delay of 60000, so the PUT read below comes from
    // the button and not from the timer.
    w.page->model()->scheduleSave(60000);
    QTest::mouseClick(w.page->saveButton(), Qt::LeftButton);
    QVERIFY(until([&] { return w.router.current().top() == MScreen(MScreen::Kind::drafts); }));
    QCOMPARE(fx.app().toast()->text, QStringLiteral("הטיוטה נשמרה"));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("title").toString(), QStringLiteral("נשמר ביד"));
}

void TestEditorSheets::goneDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // This id was never seeded, so the server has no such draft. loaded() isn't asked, because
    // this load can't succeed.
    SheetWindow w(fx.app(), QStringLiteral("nothere"));
    QVERIFY(until([&] { return w.page->model()->gone(); }));
    // A missing draft and a failed load are separate outcomes: this one leaves the editor for the
    // drafts list with a toast, while a failed load stays on the page and offers a retry.
    QVERIFY(!w.page->model()->loadError());
    QVERIFY(until([&] { return w.router.current().top() == MScreen(MScreen::Kind::drafts); }));
    QVERIFY(fx.app().toast().has_value());
}

void TestEditorSheets::loadErrorThenRetry()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    // One failure is queued ahead of the seeded draft, so the first read fails and the retry finds
    // the draft.
    fx.f.server.queue("GET", "/api/documents/d1",
                      {ScriptedReply::error(503, QStringLiteral("busy"), QStringLiteral("השרת עמוס, נסו שוב"))});
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    // Waits for the error and not for loaded(), which would be the wrong outcome here.
    QVERIFY(until([&] { return w.page->model()->loadError().has_value(); }));
    QCOMPARE(w.page->statusText(), QStringLiteral("השרת עמוס, נסו שוב"));
    QVERIFY(w.page->retryButton());
    QVERIFY(!w.page->issueButton()->isVisibleTo(w.page)); // no action bar without a draft
    QTest::mouseClick(w.page->retryButton(), Qt::LeftButton);
    QVERIFY(until([&] { return w.page->model()->detail().has_value(); }));
    QVERIFY(until([&] { return w.page->statusText().isEmpty(); }));
    // The button goes away with the error: retryButton() gives null once the draft is in.
    QVERIFY(!w.page->retryButton());
    QVERIFY(w.page->issueButton()->isVisibleTo(w.page));
}

// The bar's total and the issue summary's, by the document's type.
void TestEditorSheets::barTotalByType_data()
{
    // Both columns are QString, and Qt Test turns the plain literals streamed in below into that
    // type.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::addRow("invoice") << "tax_invoice" << "סה״כ לתשלום";
    QTest::addRow("receipt: what was paid") << "receipt" << "סה״כ התקבל";
    QTest::addRow("credit note") << "credit_invoice" << "סה״כ לזיכוי";
    QTest::addRow("quote") << "quote" << "סה״כ";
    // A type the catalog lacks must still get a label, the plain one that a quote has.
    QTest::addRow("unknown type: the key's rule") << "delivery_note" << "סה״כ";
}

void TestEditorSheets::barTotalByType()
{
    QFETCH(QString, type);
    QFETCH(QString, label);
    EditorFixture fx;
    QVERIFY(fx.ready());
    const bool receipt = type == u"receipt";
    // A receipt is seeded with no lines and one payment of 250, so its total can come from the
    // payment alone. Other types get one line of 100, which makes 118 with VAT.
    fx.seed(QStringLiteral("d1"), {{"type", type}}, receipt ? QJsonArray() : sheetLine("שעת עבודה", "100"),
            receipt ? QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "250"}, {"date", "2026-12-01"}}}
                    : QJsonArray());
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    const QString total = w.page->barTotalText();
    // The label and its amount are one text, so the failure message prints the whole of it.
    QVERIFY2(total.startsWith(label + u' '), qPrintable(total));
    QVERIFY2(total.contains(receipt ? QStringLiteral("250") : QStringLiteral("118")), qPrintable(total));
    // The issue summary names its total as the bar does: a receipt's is what it
    // received. A type the catalog does not know is not issued from here.
    if (!BusinessStore::of(fx.app()).catalog()->type(type))
        return;
    w.readyToIssue();
    w.page->openSummary();
    QVERIFY(sheetShows(w, "issue"));
    QVERIFY(w.summaryHas(label));
}

void TestEditorSheets::summaryRows()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.readyToIssue();
    // Blank title, no payments: neither row.
    w.page->openSummary();
    QVERIFY(sheetShows(w, "issue"));
    QVERIFY(w.summaryHas(QStringLiteral("לקוח")));
    QVERIFY(w.summaryHas(QStringLiteral("פריטים")));
    QVERIFY(w.summaryHas(QStringLiteral("סה״כ לתשלום")));
    QVERIFY(!w.summaryHas(QStringLiteral("כותרת")));
    QVERIFY(!w.summaryHas(QStringLiteral("תשלומים")));
    // No notice while nothing calls for an allocation number; it is the same lookup that must find
    // one at the end of this test.
    QVERIFY(!w.inSheet<QWidget>(QStringLiteral("allocationNotice")));
    QCOMPARE(w.inSheet(QStringLiteral("confirmIssue"))->title(), QStringLiteral("הפקה"));
    QTest::mouseClick(w.inSheet(QStringLiteral("backToEditing")), Qt::LeftButton);
    QVERIFY(!w.page->sheetKey());

    // Above the threshold without a tax-authority connection: the number is asked
    // for later, and the notice shows; exactly at the threshold it is not.
    Catalog c = *BusinessStore::of(fx.app()).catalog();
    for (DocType &t : c.types)
        t.needsAllocation = t.key == u"tax_invoice";
    c.threshold = *Decimal::strict(u"100");
    c.itaConnected = false;
    AppModelTest::setCatalog(fx.app(), c);
    w.page->openSummary();
    // The comparison is strict and uses the subtotal. The document's total is 118, which would be
    // above 100, but its subtotal of 100 is not.
    QVERIFY(!w.page->model()->numberingPart().allocLater()); // a subtotal of 100 is not above 100
    QVERIFY(!w.inSheet<QWidget>(QStringLiteral("allocationNotice")));
    w.page->setSheet(std::nullopt);
    // One hundredth lower, and the same subtotal of 100 is now above it. The sheet was closed
    // first, so that the summary is opened afresh under the new catalog.
    c.threshold = *Decimal::strict(u"99.99");
    AppModelTest::setCatalog(fx.app(), c);
    w.page->openSummary();
    QVERIFY(w.page->model()->numberingPart().allocLater());
    QVERIFY(w.inSheet<QWidget>(QStringLiteral("allocationNotice")));
}

void TestEditorSheets::creditSwitchOpensAtItsDefault()
{
    // A credit note for several invoices proposes to close them all as the summary
    // opens, with no read of its own: the switch shown is already on.
    EditorFixture fx;
    QVERIFY(fx.ready());
    // Two invoices are credited while the draft is based on the first of them; it is the list that
    // makes this a note for several.
    const QJsonArray credited{QJsonObject{{"id", "inv-1"}, {"type", "tax_invoice"}, {"number", "101"}},
                              QJsonObject{{"id", "inv-2"}, {"type", "tax_invoice"}, {"number", "100"}}};
    fx.seed(QStringLiteral("d1"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "inv-1"}, {"creditOf", credited}},
            sheetLine("זיכוי", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.readyToIssue();
    // Still off with the draft loaded, which shows that opening the summary is what turns it on.
    QVERIFY(!w.page->model()->cancelOriginal());
    w.page->openSummary();
    QVERIFY(sheetShows(w, "issue"));
    // Checked right after opening, with no wait: the default must be set before the switch is
    // built, or the switch would show a state the model has already left.
    QVERIFY(w.page->model()->cancelOriginal());
    QWidget *row = w.inSheet<QWidget>(QStringLiteral("creditSwitchRow"));
    QVERIFY(row);
    QVERIFY(row->findChild<MSwitch *>());
    QVERIFY(row->findChild<MSwitch *>()->isOn());
}

void TestEditorSheets::issueOutcomesThroughSummary()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.readyToIssue();
    // A failure that allows asking for the number later: the summary stays with
    // the message and the other confirm; the bar offers both ways.
    fx.f.server.queue("POST", "/api/documents/d1/issue",
                      {ScriptedReply::error(422, QStringLiteral("ita_consent_missing"), QStringLiteral("אין הרשאה מרשות המיסים"))});
    // The bar's button opens the summary and sends nothing; the request goes out from the confirm
    // button.
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QTest::mouseClick(w.inSheet(QStringLiteral("confirmIssue")), Qt::LeftButton);
    QVERIFY(until([&] { return w.page->issueError().has_value(); }));
    QVERIFY(sheetShows(w, "issue"));
    QCOMPARE(w.inSheet<MText>(QStringLiteral("summaryError"))->text(), QStringLiteral("אין הרשאה מרשות המיסים"));
    // Told to a reader as it shows in the sheet, whose page behind is out of the tree.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.inSheet<MText>(QStringLiteral("summaryError")))->role(),
             QAccessible::Notification);
    // The same button, looked up again, now offers to issue and get the number later. Pressing it
    // no longer repeats the failed request as it was.
    QCOMPARE(w.inSheet(QStringLiteral("confirmIssue"))->title(), QStringLiteral("להפיק עכשיו, מספר הקצאה אחר כך"));
    QVERIFY(w.inSheet<QWidget>(QStringLiteral("allocationNotice")));
    QVERIFY(w.page->laterOffer()->isVisibleTo(w.page));
    QVERIFY(w.page->connectOffer()->isVisibleTo(w.page)); // not connected
    QCOMPARE(w.page->barText(), QStringLiteral("אין הרשאה מרשות המיסים"));
    // The later offer issues with "allocateLater", into the document page by replacement.
    QTest::mouseClick(w.inSheet(QStringLiteral("confirmIssue")), Qt::LeftButton);
    QVERIFY(until([&] { return w.router.current().top() == MScreen::doc(QStringLiteral("d1")); }));
    const auto issues = fx.sent("POST", "/api/documents/d1/issue");
    // One request for each confirm: the refused one and the later offer.
    QCOMPARE(issues.size(), 2);
    QCOMPARE(bodyOf(issues.last()).value("allocateLater").toBool(), true);
    QVERIFY(fx.app().toast().has_value());
    // Going back shows what lies under the document's page. If the editor were still there, one
    // could return to a draft that has been issued.
    w.router.back();
    QCOMPARE(w.router.current().top(), MScreen(MScreen::Kind::drafts)); // the editor was replaced
}

// The summary opens with the focus on its confirm button, and Return issues: a
// second Return while the issue is on its way neither issues again nor lands on
// another button of the rebuilt summary.
void TestEditorSheets::summaryIssuesOnReturnOnce()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.readyToIssue();
    // Keys go to the focused widget, and focusWidget() names one only while the window is active.
    QApplication::setActiveWindow(w.page->window());
    QVERIFY(QTest::qWaitForWindowActive(w.page->window()));
    // A single refusal is queued, so a second issue would get the ordinary answer and move on to
    // the document's page. The summary still showing its error at the end therefore also tells
    // that no second one was sent.
    fx.f.server.queue("POST", "/api/documents/d1/issue",
                      {ScriptedReply::error(422, QStringLiteral("ita_consent_missing"), QStringLiteral("אין הרשאה מרשות המיסים"))});
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QVERIFY(sheetShows(w, "issue"));
    QCOMPARE(QApplication::focusWidget(), w.inSheet(QStringLiteral("confirmIssue")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Issuing rebuilds the summary and may take the focused button with it. The focus must land in
    // the new sheet or on the sheet itself, not on the page behind.
    QVERIFY(w.page->sheetView()->isAncestorOf(QApplication::focusWidget())
            || QApplication::focusWidget() == w.page->sheetView());
    // Pressed with no wait in between, so the first issue is still under way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(until([&] { return w.page->issueError().has_value(); }));
    QVERIFY(sheetShows(w, "issue"));
    QCOMPARE(fx.sent("POST", "/api/documents/d1/issue").size(), 1);
}

void TestEditorSheets::noVatSheet()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.readyToIssue();
    const auto taxIdNeeded = ScriptedReply::error(422, QStringLiteral("client_tax_id_required"),
                                                  QStringLiteral("ללקוח אין מספר עוסק במערכת"));
    // Two refusals: the first opens the sheet that asks what to do, the second answers the attempt
    // made from that sheet.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {taxIdNeeded, taxIdNeeded});
    w.page->openSummary();
    QTest::mouseClick(w.inSheet(QStringLiteral("confirmIssue")), Qt::LeftButton);
    QVERIFY(until([&] { return sheetShows(w, "novat"); }));
    // The sheet tells of the refusal itself, so there must be no toast beside it.
    QVERIFY(!fx.app().toast());
    // Issued without the number: "noAllocation" true once; the refusal then stays in the bar.
    QTest::mouseClick(w.inSheet(QStringLiteral("issueWithout")), Qt::LeftButton);
    // The server counts a request as it arrives, before the page has dealt with the answer. Both
    // conditions are needed to read the state after the second refusal.
    QVERIFY(until([&] { return fx.count("POST", "/api/documents/d1/issue") == 2 && !w.page->model()->issuing(); }));
    QVERIFY(until([&] { return w.page->issueError().has_value(); }));
    auto issues = fx.sent("POST", "/api/documents/d1/issue");
    QCOMPARE(bodyOf(issues.at(0)).value("noAllocation").toBool(), false);
    QCOMPARE(bodyOf(issues.at(1)).value("noAllocation").toBool(), true);
    // The choice holds for one attempt. If it stayed, a later issue would go without the number
    // and nobody would have asked for that.
    QVERIFY(!w.page->model()->numberingPart().noAllocation());
    // The next attempt sends false again.
    w.page->issue(false);
    // Both queued refusals are used up, so the third request issues the document.
    QVERIFY(until([&] { return w.router.current().top() == MScreen::doc(QStringLiteral("d1")); }));
    issues = fx.sent("POST", "/api/documents/d1/issue");
    QCOMPARE(bodyOf(issues.last()).value("noAllocation").toBool(), false);

    // "Add a tax number" opens the client's page.
    AppModelTest::setCatalog(fx.app(), editorCatalog()); // an issued document reloads the business's catalog
    fx.seed(QStringLiteral("d2"), {}, sheetLine("שעת עבודה", "100"));
    SheetWindow w2(fx.app(), QStringLiteral("d2"));
    QVERIFY(w2.loaded());
    w2.readyToIssue();
    // The second draft needs a refusal of its own, as replies are queued by path.
    fx.f.server.queue("POST", "/api/documents/d2/issue", {taxIdNeeded});
    w2.page->issue(false);
    // When the sheet doesn't come, the bar's error is printed as the reason, or "-" if there is
    // none.
    QVERIFY2(until([&] { return sheetShows(w2, "novat"); }),
             qPrintable(w2.page->issueError().value_or(QStringLiteral("-"))));
    QTest::mouseClick(w2.inSheet(QStringLiteral("addTaxId")), Qt::LeftButton);
    QVERIFY(!w2.page->sheetKey());
    // The client the seeded draft comes with. The window has a router of its own, so the first
    // window's page doesn't matter here.
    QCOMPARE(w2.router.current().top(), MScreen::client(QStringLiteral("c1")));
}

void TestEditorSheets::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients", ScriptedReply::json(200, clientsJson(6)));
    fx.seed(QStringLiteral("d1"), {{"title", "עיצוב אתר"}}, sheetLine("עיצוב דף הבית", "1500"));
    const QByteArray pdf = onePagePdf();
    fx.f.server.on("POST", "/api/documents/d1/preview-pdf", ScriptedReply::bytes(200, pdf, "application/pdf"));
    // A standing answer, not a queued one, since every pass asks again. It is also always a
    // refusal, so the draft is never issued and the same one serves all four passes.
    fx.f.server.on("POST", "/api/documents/d1/issue",
                   ScriptedReply::error(422, QStringLiteral("client_tax_id_required"),
                                        QStringLiteral("ללקוח אין מספר עוסק במערכת. אפשר להוסיף אותו בכרטיס הלקוח.")));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            SheetWindow w(fx.app(), QStringLiteral("d1"));
            QVERIFY(w.loaded());
            w.readyToIssue();
            // A QVERIFY that fails in here returns from the lambda alone: the failure is recorded
            // and the pass goes on to the next sheet.
            auto shoot = [&](const QString &name) {
                settle();
                const QImage img = w.window->grab().toImage();
                // Few colours would mean a window that wasn't painted.
                QVERIFY(ViewkitTest::sampledColours(img) > 8);
                QVERIFY(img.save(ViewkitTest::shotFile(dir, name, lang, dark)));
            };
            w.page->setSheet(QStringLiteral("type"));
            shoot(QStringLiteral("sheet-type"));
            w.page->setSheet(QStringLiteral("client"));
            shoot(QStringLiteral("sheet-client"));
            w.page->setSheet(QStringLiteral("delete"));
            shoot(QStringLiteral("sheet-delete"));
            // The delete sheet is closed before the summary opens, so the two don't mix in one
            // picture.
            w.page->setSheet(std::nullopt);
            w.page->openSummary();
            shoot(QStringLiteral("sheet-summary"));
            // The summary's rows (the client's tax number among them) speak the
            // interface's language; the client's name and the draft's words are data.
            QStringList data{QStringLiteral("עיצוב אתר"), QStringLiteral("עיצוב דף הבית")};
            // The client may be missing, so the name is added only when there is one. Without it
            // the report would count a Hebrew name as untranslated text.
            if (w.page->model()->client())
                data.append(w.page->model()->client()->name);
            const QString hebrew = ViewkitTest::hebrewReport(w.page->sheetView(), lang, QStringLiteral("sheet-summary"), data);
            // An empty report is a pass; otherwise its text is the failure message.
            QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            w.page->setSheet(std::nullopt);
            w.page->showPreview();
            QVERIFY(until([&] { return w.page->sheetKey() == u"preview"; }));
            auto *pages = w.page->sheetView()->findChild<MPdfPages *>();
            // The sheet opens before its pages are drawn, and a picture taken too early would show
            // it empty.
            QVERIFY(until([&] { return !pages->pages().isEmpty(); }));
            shoot(QStringLiteral("sheet-preview"));
            w.page->setSheet(std::nullopt);
            w.page->issue(false);
            // The standing refusal brings this sheet, so the way to it is the real one and not a
            // call to setSheet().
            QVERIFY(until([&] { return w.page->sheetKey() == u"novat"; }));
            shoot(QStringLiteral("sheet-novat"));
            w.page->setSheet(std::nullopt);
            // With no sheet open, this is the page as the refused issue leaves it.
            shoot(QStringLiteral("bar"));
        }
    }
    // These settings outlive the windows, and sheetKeys() runs after this test.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}


// The page's sheets by the keyboard alone: the draft's deletion opens on its cancel,
// which Return presses, and Escape leaves it, the focus each time back on the link
// that opened it; the client picker's arrows go from its search to its rows, and
// Return picks the row the keyboard is on.
void TestEditorSheets::sheetKeys()
{
    MTabOrder::install();
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients", ScriptedReply::json(200, clientsJson(15)));
    fx.seed(QStringLiteral("d1"), {{"clientId", QJsonValue()}}, sheetLine("שעת עבודה", "100"));
    SheetWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // Every step below reads or uses the focused widget, so the window must be active first.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QVERIFY(until([&] { return w.page->model()->clients().size() == 15; }));

    MBtn *remove = w.page->deleteLink();
    // Focus is given with the Tab reason, as from the keyboard; the ring is expected on this link
    // at the end.
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Return);
    QVERIFY(sheetShows(w, "delete"));
    // The sheet opens on cancel, so a second Return by habit drops the question and not the draft.
    QCOMPARE(QApplication::focusWidget(), w.inSheet(QStringLiteral("cancelDelete")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.page->sheetKey());
    QCOMPARE(QApplication::focusWidget(), remove);
    QTest::keyClick(remove, Qt::Key_Return);
    QVERIFY(sheetShows(w, "delete"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.page->sheetKey());
    // The focus may go back a little after the sheet closes, so things settle before it and the
    // ring are read.
    settle();
    QCOMPARE(QApplication::focusWidget(), remove);
    QCOMPARE(FocusRing::target(), remove);
    // Opened twice and left twice, with nothing sent.
    QCOMPARE(fx.count("DELETE", "/api/documents/d1"), 0);

    MLink *client = w.page->clientLink();
    client->setFocus(Qt::TabFocusReason);
    QTest::keyClick(client, Qt::Key_Return);
    QVERIFY(sheetShows(w, "client"));
    // The arrows need rows to go to, so the list is waited for before the first key.
    QVERIFY(until([&] { return w.rowNames().size() == 12; }));
    auto *search = w.page->sheetView()->findChild<MField *>();
    QCOMPARE(QApplication::focusWidget(), search->edit());
    // From the search field, Down goes to the first row; from there, the next Down goes to the
    // second.
    QTest::keyClick(search->edit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.rows().at(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.rows().at(1));
    // The name is taken before Return, since the rows go away with the sheet. It is read from the
    // row and not assumed to be c2, which is archived and left out of the blank search.
    const QString second = w.rows().at(1)->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.page->sheetKey());
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("clientId").toString(), second);
    settle();
    // The link is asked for again, after the save and the header's change, and the focus must be
    // on the one now shown.
    QCOMPARE(QApplication::focusWidget(), w.page->clientLink());
}

PELVO_TEST_MAIN(TestEditorSheets)
#include "tst_editorsheets.moc"
