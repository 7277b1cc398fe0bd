// The editor page driven through its widgets over real sockets against the test
// server's drafts: loading, a typed title saved, a line typed and committed with
// Ctrl+Return, a payment on a receipt, issuing into the document page or the bar,
// and leaving with an unsent edit. Pictures of the page in both languages and
// appearances go under the build folder.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/ViewkitTest.h"

#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Style/Theme.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QJsonArray>
#include <QLineEdit>
#include <QScopeGuard>
#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

using namespace EditorTest;

namespace {

QJsonArray pageLine(const char *description, const char *price)
{
    return QJsonArray{QJsonObject{{"description", QString::fromUtf8(description)}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

// A window holding the page of one draft.
struct PageWindow : EditorWindow
{
    PageWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 1100) {}

    void typeInto(MFloatField *field, const QString &text)
    {
        field->setFocused(true);
        field->edit()->selectAll();
        ViewkitTest::typeText(field->edit(), text);
    }
};

} // namespace

class TestEditorPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void loadsAndSavesTypedTitle();
    void loadErrorShowsRetry();
    void lineByKeysAndCtrlReturn();
    void paymentOnReceipt();
    void issueOutcomes();
    void typedDateIssues();
    void leavingSendsUnsentEdit();
    void shots();
};

void TestEditorPage::loadsAndSavesTypedTitle()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {{"title", "ישן"}}, pageLine("שעת עבודה", "100"));
    PageWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QCOMPARE(w.page->titleField()->text(), QStringLiteral("ישן"));
    QCOMPARE(w.page->lineRows(), 1);
    QVERIFY(w.page->totalsText().contains(QStringLiteral("118")));
    QVERIFY(w.page->statusText().isEmpty());

    w.typeInto(w.page->titleField(), QStringLiteral("חדש"));
    QCOMPARE(w.page->model()->title(), QStringLiteral("חדש"));
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(bodyOf(puts.last()).value("title").toString(), QStringLiteral("חדש"));
}

void TestEditorPage::loadErrorShowsRetry()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/documents/broken", ScriptedReply::json(500, QByteArrayLiteral("{}")));
    PageWindow w(fx.app(), QStringLiteral("broken"));
    QVERIFY(until([&] { return w.page->model()->loadError().has_value(); }));
    QVERIFY(!w.page->statusText().isEmpty());
    QVERIFY(w.page->retryButton()->isVisibleTo(w.page));
    QVERIFY(!w.page->issueButton()->isEnabled() || !w.page->model()->detail());
}

void TestEditorPage::lineByKeysAndCtrlReturn()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, pageLine("שעת עבודה", "100"));
    PageWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
    QCOMPARE(w.page->model()->linesPart().editLine(), 1);
    QVERIFY(w.page->lineDesc()->isVisibleTo(w.page));
    w.typeInto(w.page->lineDesc(), QStringLiteral("ייעוץ"));
    QTest::keyClick(w.page->lineDesc()->edit(), Qt::Key_Tab);
    QVERIFY(until([&] { return w.page->lineQty()->focused(); }));
    w.typeInto(w.page->lineQty(), QStringLiteral("2"));
    QTest::keyClick(w.page->lineQty()->edit(), Qt::Key_Tab);
    QVERIFY(until([&] { return w.page->linePrice()->focused(); }));
    w.typeInto(w.page->linePrice(), QStringLiteral("50"));
    QCOMPARE(w.page->model()->linesPart().lineBuf().desc, QStringLiteral("ייעוץ"));
    QTest::keyClick(w.page->linePrice()->edit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(until([&] { return w.page->model()->linesPart().editLine() < 0; }));
    QCOMPARE(w.page->model()->linesPart().lines().size(), 2);
    QVERIFY(until([&] { return w.page->totalsText().contains(QStringLiteral("236")); }));
    QCOMPARE(w.page->lineRows(), 2);
    QVERIFY(!w.page->lineDesc()->isVisibleTo(w.page));
}

void TestEditorPage::paymentOnReceipt()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    PageWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    // An empty receipt opens on its first payment.
    QCOMPARE(w.page->model()->paymentsPart().editPay(), 0);
    QVERIFY(w.page->payAmount()->isVisibleTo(w.page));
    QVERIFY(!w.page->addPayButton()->isVisibleTo(w.page));
    w.typeInto(w.page->payAmount(), QStringLiteral("250"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().amount, QStringLiteral("250"));
    // Issued while the payment is still open: the bar says so, and nothing is sent.
    w.page->model()->mailPart().setSendEmail(false);
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QCOMPARE(w.page->barText(), QStringLiteral("יש תשלום פתוח לעריכה. לחצו ״עדכן״ או סגרו אותו"));
    QCOMPARE(fx.count("POST", "/api/documents/r1/issue"), 0);
    QTest::mouseClick(w.page->commitPayButton(), Qt::LeftButton);
    QVERIFY(until([&] { return w.page->model()->paymentsPart().payments().size() == 1; }));
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/r1") >= 1; }));
    QVERIFY(until([&] { return w.page->model()->paymentsPart().editPay() < 0; }));
    // The payment closed, the bar no longer asks for it.
    QCOMPARE(w.page->barText(), QString());
    QCOMPARE(w.page->payRows(), 1); // the editor stood in the row's place until the save
    QVERIFY(w.page->addPayButton()->isVisibleTo(w.page));
    const auto sentPays = bodyOf(fx.sent("PUT", "/api/documents/r1").last()).value("payments").toArray();
    QCOMPARE(sentPays.size(), 1);
}

void TestEditorPage::issueOutcomes()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // Refused: nothing to issue on a tax invoice without lines.
    fx.seed(QStringLiteral("empty"));
    {
        PageWindow w(fx.app(), QStringLiteral("empty"));
        QVERIFY(w.loaded());
        w.page->model()->mailPart().setSendEmail(false);
        w.page->openSummary();
        QVERIFY(until([&] { return !w.page->barText().isEmpty(); }));
        // A reader is told what stops the issue as it shows, where the keyboard goes
        // to the part to mend: a notification of the bar's words.
        QAccessibleInterface *told = nullptr;
        for (MText *t : w.page->findChildren<MText *>())
            if (t->isVisible() && t->text() == w.page->barText())
                told = QAccessible::queryAccessibleInterface(t);
        QVERIFY(told);
        QCOMPARE(told->role(), QAccessible::Notification);
        QCOMPARE(told->text(QAccessible::Name), w.page->barText());
        QCOMPARE(w.router.current().top(), MScreen::editor(QStringLiteral("empty")));
        QVERIFY(!w.page->sheetKey()); // a blocker opens no summary
        QCOMPARE(fx.count("POST", "/api/documents/empty/issue"), 0);
    }
    // Issued: the toast, and the document page in place of the editor.
    fx.seed(QStringLiteral("d1"), {}, pageLine("עיצוב", "200"));
    PageWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.page->model()->mailPart().setSendEmail(false);
    // A new document starts on today; with its date taken away, the blocker in the
    // bar and nothing sent.
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(israelToday()));
    w.page->model()->numberingPart().setIssueDate(std::nullopt);
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QVERIFY(until([&] { return w.page->barText().contains(QStringLiteral("תאריך")); }));
    QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), 0);
    // The date field is the one to mend: marked, and it has the focus.
    QVERIFY(w.page->dateField()->bad());
    QCOMPARE(w.page->window()->focusWidget(), w.page->dateField());
    // Today picked in the calendar, then issued.
    QCalendarWidget *cal = w.page->dateField()->openCalendar();
    const LocalDate today = israelToday();
    Q_EMIT cal->clicked(QDate(int(today.year()), int(today.monthValue()), int(today.dayOfMonth())));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(israelToday()));
    QVERIFY(!w.page->dateField()->bad());
    QCOMPARE(w.page->dateField()->date(), std::optional<LocalDate>(israelToday()));
    QCOMPARE(w.page->barText(), QString()); // the date put right, the bar no longer asks for it
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QCOMPARE(w.page->sheetKey(), std::optional<QString>(QStringLiteral("issue")));
    auto *confirm = w.page->sheetView()->findChild<MBtn *>(QStringLiteral("confirmIssue"));
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(until([&] { return w.router.current().top() == MScreen::doc(QStringLiteral("d1")); }));
    QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), 1);
    QVERIFY(fx.app().toast().has_value());
    QVERIFY(fx.app().toast()->text.contains(QStringLiteral("הופקה")));
}

void TestEditorPage::typedDateIssues()
{
    // 10 March 2031 in Israel, whatever the day the test runs.
    DemoCalendar day(QDateTime(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC));
    ViewkitTest::useLang(QStringLiteral("en"));
    const auto hebrewAgain = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, pageLine("עיצוב", "200"));
    PageWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.page->model()->mailPart().setSendEmail(false);
    MDateField *field = w.page->dateField();
    QCOMPARE(field->date(), std::optional<LocalDate>(LocalDate(2031, 3, 10)));

    // Typed, and the issue button (which takes no focus) at once: the typed day counts.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("09/03/2031"));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));
    QCOMPARE(field->accessibleName(), QStringLiteral("Document date: 09/03/2031")); // read as it is typed
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QCOMPARE(w.page->sheetKey(), std::optional<QString>(QStringLiteral("issue")));
    // The summary took the focus: the typing is read, the day stays.
    QVERIFY(until([&] { return field->typedText().isEmpty(); }));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));
    QCOMPARE(field->date(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));
    w.page->setSheet(std::nullopt);

    // A digit short: no date, and the bar says so in the interface's language.
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("09/03/203"));
    QCOMPARE(field->faceText(), QStringLiteral("09/03/203"));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QVERIFY(until([&] { return !w.page->barText().isEmpty(); }));
    QCOMPARE(w.page->barText(), QStringLiteral("התאריך אינו תקין"));
    const QList<MText *> texts = w.page->findChildren<MText *>();
    QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [&](const MText *t) {
        return t->isVisibleTo(w.page) && t->text() == w.page->barText() && t->shown() == u"The date is not valid";
    }));
    QVERIFY(!w.page->sheetKey());
    QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), 0);

    // All of it chosen and a whole date typed over it: it counts as it is typed, and
    // Escape then ends the typing with the typed day kept, on the page and in the draft.
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return field->hasFocus(); }));
    if (!field->typedText().isEmpty())
        QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("07/03/2031"));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 7)));
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->typedText().isEmpty());
    QCOMPARE(field->date(), std::optional<LocalDate>(LocalDate(2031, 3, 7)));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 7)));
    QVERIFY(!w.page->model()->dateBlocker());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("09/03/2031"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));

    // Escape after less than a whole date gives back the date from before the typing.
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return field->hasFocus(); }));
    if (field->typedText().isEmpty()) // the blocker's focus may have come back without the typing
        QTest::keyClicks(field, QStringLiteral("1"));
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->typedText().isEmpty());
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 9)));
    QVERIFY(!w.page->model()->dateBlocker());

    // Digits typed into the open calendar go on in the field.
    QCalendarWidget *cal = field->openCalendar();
    QVERIFY(until([&] { return field->isOpen(); }));
    auto *days = cal->findChild<QAbstractItemView *>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_0, Qt::NoModifier);
    QVERIFY(until([&] { return !field->isOpen(); }));
    QCOMPARE(field->typedText(), QStringLiteral("0"));
    QTest::keyClicks(field, QStringLiteral("8032031"));
    QCOMPARE(w.page->model()->numberingPart().issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 8)));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(field->typedText().isEmpty());
    QCOMPARE(field->date(), std::optional<LocalDate>(LocalDate(2031, 3, 8)));

    // Issued with the typed day.
    QTest::mouseClick(w.page->issueButton(), Qt::LeftButton);
    QCOMPARE(w.page->sheetKey(), std::optional<QString>(QStringLiteral("issue")));
    auto *confirm = w.page->sheetView()->findChild<MBtn *>(QStringLiteral("confirmIssue"));
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(until([&] { return fx.count("POST", "/api/documents/d1/issue") == 1; }));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/d1/issue").last()).value("issueDate").toString(),
             QStringLiteral("2031-03-08"));
}

void TestEditorPage::leavingSendsUnsentEdit()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, pageLine("שעת עבודה", "100"));
    {
        PageWindow w(fx.app(), QStringLiteral("d1"));
        QVERIFY(w.loaded());
        w.typeInto(w.page->titleField(), QStringLiteral("לפני היציאה"));
        QCOMPARE(fx.count("PUT", "/api/documents/d1"), 0);
    } // the page goes before the save's delay is over
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("title").toString(),
             QStringLiteral("לפני היציאה"));
}

void TestEditorPage::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {{"title", "עיצוב אתר"}}, pageLine("עיצוב דף הבית", "1500"));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            PageWindow w(fx.app(), QStringLiteral("d1"));
            QVERIFY(w.loaded());
            QTest::mouseClick(w.page->addLineButton(), Qt::LeftButton);
            settle();
            const QImage img = w.window->grab().toImage();
            QVERIFY(ViewkitTest::sampledColours(img) > 8);
            QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("page"), lang, dark)));
            w.page->model()->linesPart().cancelLine();
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TestEditorPage)
#include "tst_editorpage.moc"
