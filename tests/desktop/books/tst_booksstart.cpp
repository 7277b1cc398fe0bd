// Starting the books and booking bank lines over the loopback server, driven
// through the widgets: the books-off card's two ways, the opening balances when
// starting or correcting them, the bank-line sheet's booking, linking and
// failures; pictures under <build>/shots/books/.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBankSheet.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Books/MBookNew.h"
#include "Desktop/Books/MBookOpen.h"
#include "Desktop/Books/MBooks.h"
#include "Desktop/Books/MBooksOff.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/books/BooksTest.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QAccessible>
#include <QDate>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

using namespace AppTest;
using namespace BooksTest;

namespace {

// Counts the paint events of the widgets it watches.
struct PaintCount : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestBooksStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The demo's books run from January of last year to its day: the cases read a
        // year of entries and bank lines, so the calendar stands at a December.
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
        useLang(QStringLiteral("he"));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    // A bank line booked to an account through its sheet (nothing sent before an
    // account is chosen): the list reads again and the line is gone. Another line
    // linked to a proposed entry at once, the entry's id sent and the account's not.
    void bankLineBookedOrLinked()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("bank")));
        list.resize(1100, 900);
        list.show();
        QVERIFY(until([&] { return list.data().has_value(); }));
        // Every line's two buttons say the same words: a reader hears which line they are for.
        for (const char *button : {"bookLine", "linkLine"}) {
            const QList<MBtn *> buttons = list.findChildren<MBtn *>(QLatin1String(button));
            QCOMPARE(buttons.size(), list.lines().size());
            QStringList heard;
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                const BookList::BankLine &l = list.lines()[i];
                const QString told = QAccessible::queryAccessibleInterface(buttons[i])->text(QAccessible::Description);
                QVERIFY2(told.contains(l.name.isEmpty() ? l.details : l.name) && told.contains(l.bank), qPrintable(told));
                heard.append(told);
            }
            heard.removeDuplicates();
            QCOMPARE(heard.size(), buttons.size());
        }
        const BookList::BankLine first = list.lines().first();
        const qsizetype before = list.overview()->bankOpen;
        list.openBankLine(first);
        MBankSheet *sheet = list.bankSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->sheet()->titleText()->shown(), MBankSheet::titleOf(first));
        QVERIFY(until([&] { return sheet->picker() && !sheet->entryRows().isEmpty(); }));
        QCOMPARE(sheet->accountText(), QStringLiteral("בחירת כרטיס"));
        sheet->book(); // no account chosen: nothing happens
        QVERIFY(f.server.requestsTo("POST", "/api/books/bank/*").isEmpty());
        sheet->pickAccount(QStringLiteral("x-fees"));
        QCOMPARE(sheet->accountText(), QStringLiteral("6000 · עמלות בנק"));
        sheet->book();
        sheet->book(); // a second click while busy sends nothing more
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התנועה נרשמה בספרים")); }));
        QVERIFY(until([&] { return !list.bankSheet() && list.overview() && list.overview()->bankOpen == before - 1; }));
        QVERIFY(until([&] { return list.data() && list.lines().first().id != first.id; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/books/bank/*").size(), 1);
        QJsonObject body = f.server.requestsTo("POST", "/api/books/bank/*").first().json();
        QCOMPARE(body.value("accountId").toString(), QStringLiteral("x-fees"));
        QCOMPARE(body.value("entryId").toString(), QString());

        const BookList::BankLine second = list.lines().first();
        list.openBankLine(second);
        sheet = list.bankSheet();
        QVERIFY(until([&] { return !sheet->entryRows().isEmpty(); }));
        static_cast<BookHit *>(sheet->entryRows().first())->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התנועה קושרה לפקודה")); }));
        QVERIFY(until([&] { return !list.bankSheet(); }));
        body = f.server.requestsTo("POST", "/api/books/bank/*").last().json();
        QCOMPARE(body.value("accountId").toString(), QString());
        QVERIFY(!body.value("entryId").toString().isEmpty());
    }

    // The sheet's failures: without accounts it offers no picker but still the
    // proposed entries; a refused booking is told and leaves the sheet as it was;
    // a failed read of the entries is told.
    void bankSheetFailures()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("bank")));
        list.resize(1100, 900);
        list.show();
        QVERIFY(until([&] { return list.data().has_value(); }));
        f.server.queue("GET", "/api/books/accounts", {ScriptedReply::error(500, "oops", "השרת לא זמין")});
        list.openBankLine(list.lines().first());
        MBankSheet *sheet = list.bankSheet();
        QVERIFY(until([&] { return !sheet->entryRows().isEmpty(); }));
        QVERIFY(!sheet->picker());
        QVERIFY(!app->toast()); // the accounts' failure says nothing

        f.server.queue("POST", "/api/books/bank/*", {ScriptedReply::error(422, "locked", "התקופה נעולה")});
        static_cast<BookHit *>(sheet->entryRows().first())->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התקופה נעולה")); }));
        QVERIFY(until([&] { return !sheet->busy(); }));
        QCOMPARE(list.bankSheet(), sheet);

        f.server.queue("GET", "/api/books/bank/*", {ScriptedReply::error(500, "oops", "ההצעות לא נקראו")});
        list.openBankLine(list.lines().last());
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("ההצעות לא נקראו")); }));
        QVERIFY(list.bankSheet()->entryRows().isEmpty());
        QVERIFY(list.bankSheet()->picker());
    }

    // The books-off card: this year's chip first and chosen; the way on to the
    // opening balances sends nothing; starting empty asks first (a "no" sends
    // nothing), a refusal is told, and a start sends the chosen year with no lines
    // and shows the books.
    void booksOffStarts()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Not started for the home's two reads (the server's year, then that year).
        const QString y = QString::number(israelToday().year());
        const ScriptedReply off = ScriptedReply::json(200, QStringLiteral(R"({"started":"","year":%1,"years":[%1]})").arg(y).toUtf8());
        f.server.queue("GET", "/api/books", {off, off});
        MRouter router;
        MBooks home(*app, router);
        home.resize(1100, 900);
        home.show();
        QVERIFY(until([&] {
            return f.server.requestsTo("GET", ("/api/books?year=" + y).toUtf8()).size() == 1 &&
                   home.findChild<MBooksOff *>() != nullptr;
        }));
        QVERIFY(f.server.waitForIdle());
        MBooksOff *card = home.findChild<MBooksOff *>();
        QVERIFY(card);
        const qint64 year = israelToday().year();
        QCOMPARE(card->chips().size(), 2);
        QCOMPARE(card->chips()[0]->text(), QStringLiteral("01/01/%1").arg(year));
        QCOMPARE(card->chips()[1]->text(), QStringLiteral("01/01/%1").arg(year - 1));
        QVERIFY(card->chips()[0]->on() && !card->chips()[1]->on());
        QVERIFY(!card->note());
        card->chips()[1]->click();
        QCOMPARE(card->year(), year - 1);
        QVERIFY(!card->chips()[0]->on() && card->chips()[1]->on());

        card->continueToOpening();
        QCOMPARE(router.current().top(), MScreen::bookOpen(int(year - 1)));
        {
            ConfirmHook no(false);
            card->startEmpty();
            QCOMPARE(no.asked, QStringList{QStringLiteral("להפעיל את הנהלת החשבונות מ-01/01/%1, בלי יתרות פתיחה?|הפעלה")
                                               .arg(year - 1)});
        }
        QVERIFY(f.server.requestsTo("POST", "/api/books/start").isEmpty());
        QVERIFY(!card->startButton()->busy());
        {
            ConfirmHook yes(true);
            card->startEmpty(); // the demo's business runs its books already: refused
            QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הנהלת החשבונות כבר פועלת בעסק.")); }));
            QVERIFY(until([&] { return !card->startButton()->busy(); }));
            f.server.queue("POST", "/api/books/start", {ScriptedReply::json(200, "{}")});
            card->startEmpty();
            QVERIFY(card->startButton()->busy());
            card->startEmpty(); // busy: nothing more asked or sent
            QCOMPARE(yes.asked.size(), 2);
        }
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הנהלת החשבונות פועלת")); }));
        QVERIFY(until([&] { return !home.findChild<MBooksOff *>() && home.data() && home.data()->running(); }));
        const QList<RecordedRequest> starts = f.server.requestsTo("POST", "/api/books/start");
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.last().body, QStringLiteral(R"({"year":%1,"lines":[]})").arg(year - 1).toUtf8());
    }

    // Correcting the opening of running books: the saved lines and two empty ones,
    // the balancing line following each keystroke, and a save without a question
    // that sends the lines worth sending and leaves the page.
    void openingCorrected()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::books));
        router.go(MScreen::bookOpen(0));
        MBookOpen page(*app, router, MScreen::bookOpen(0));
        page.resize(1100, 900);
        page.show();
        QVERIFY(until([&] { return page.model().loaded(); }));
        QCOMPARE(page.title(), QStringLiteral("יתרות פתיחה · 01/01/%1").arg(israelToday().year() - 1));
        QCOMPARE(page.saveButton()->title(), QStringLiteral("שמירת יתרות הפתיחה"));
        const QList<BookOpenLine> &lines = page.model().lines();
        QCOMPARE(lines.size(), 5);
        // The bank's opening agrees with the demo's bank balance: read, not fixed here;
        // an overdraft sits on the credit side.
        QVERIFY(lines[0].acc == u"a-bank" && lines[0].d.isEmpty() != lines[0].c.isEmpty());
        const bool overdrawn = lines[0].d.isEmpty();
        const std::optional<Decimal> side = Decimal::strict(overdrawn ? lines[0].c : lines[0].d);
        QVERIFY(side);
        const Decimal bank = overdrawn ? Decimal() - *side : *side;
        QCOMPARE(lines[2], (BookOpenLine{"l-loan", "", "60000", "הלוואה 4471"}));
        QCOMPARE(lines[3], BookOpenLine());
        QCOMPARE(page.accountText(0), QStringLiteral("1100 · בנק הפועלים - עו״ש"));
        QCOMPARE(page.accountText(3), QStringLiteral("בחירת כרטיס"));
        // Debits less credits: the equity line takes it on the other side.
        const Decimal diff = bank + Decimal(12000) - Decimal(60000);
        QCOMPARE(page.balanceDebit(), diff.isNegative() ? money(diff.abs()) : QString());
        QCOMPARE(page.balanceCredit(), diff.isNegative() ? QString() : money(diff));

        typeInto(page.creditField(0), QStringLiteral("100")); // the debit of that line goes
        QCOMPARE(page.debitField(0)->text(), QString());
        QCOMPARE(page.balanceDebit(), money(Decimal(48100)));
        typeInto(page.creditField(1), QStringLiteral("  ")); // blanks leave the debit
        QCOMPARE(page.debitField(1)->text(), QStringLiteral("12000"));
        typeInto(page.debitField(3), QStringLiteral("500")); // no account: not counted
        QCOMPARE(page.balanceDebit(), money(Decimal(48100)));
        typeInto(page.debitField(0), QStringLiteral("48,000")); // 48,000 + 12,000 − 60,000: balanced
        QCOMPARE(page.creditField(0)->text(), QString());
        QCOMPARE(page.balanceDebit(), QString());
        QCOMPARE(page.balanceCredit(), QString());
        page.addLink()->click();
        QCOMPARE(page.model().lines().size(), 6);
        QVERIFY(page.debitField(5));

        ConfirmHook yes(true);
        page.saveButton()->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("יתרות הפתיחה נשמרו")); }));
        QVERIFY(yes.asked.isEmpty());
        QVERIFY(until([&] { return router.current().top() == MScreen(MScreen::Kind::books); }));
        const QJsonObject body = f.server.requestsTo("POST", "/api/books/opening").first().json();
        const QJsonArray sent = body.value("lines").toArray();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(QJsonDocument(sent[0].toObject()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"accountId":"a-bank","credit":"","debit":"48000.00","note":""})"));
        QCOMPARE(sent[2].toObject().value("note").toString(), QStringLiteral("הלוואה 4471"));
    }

    // What a change to a line paints in the page's next frame: a keystroke in a
    // line's amount paints its field and leaves the line's account label as it
    // was; an account picked paints the label again.
    // Every line's account box says "choose an account" until one is picked, and
    // its debit and credit boxes say "debit" and "credit", on the new journal
    // entry and the opening balances alike: a reader hears which line each is
    // for, in the interface's language, following a change of it.
    void accountBoxesSayTheirLine_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::newRow("new journal entry") << false;
        QTest::newRow("opening balances") << true;
    }
    void accountBoxesSayTheirLine()
    {
        QFETCH(bool, opening);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::books));
        std::unique_ptr<QWidget> page;
        if (opening) {
            router.go(MScreen::bookOpen(0));
            auto *p = new MBookOpen(*app, router, MScreen::bookOpen(0));
            page.reset(p);
            QVERIFY(until([&] { return p->model().loaded(); }));
        } else {
            router.go(MScreen(MScreen::Kind::bookNew));
            auto *p = new MBookNew(*app, router);
            page.reset(p);
            QVERIFY(until([&] { return p->accounts().has_value(); }));
        }
        page->resize(1100, 900);
        page->show();
        const QList<BookAccountBox *> boxes = page->findChildren<BookAccountBox *>();
        QVERIFY(boxes.size() >= 2);
        const auto hebrew = qScopeGuard([] { useLang(QStringLiteral("he")); });
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("he")}) {
            useLang(lang);
            QEvent change(QEvent::LanguageChange); // as the window is told of the switch
            QCoreApplication::sendEvent(page.get(), &change);
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                const QString line = I18n::t(QStringLiteral("שורה {0}"), {QString::number(i + 1)});
                QCOMPARE(QAccessible::queryAccessibleInterface(boxes[i])->text(QAccessible::Description), line);
                // The line's amount boxes lie beside its account box, debit first.
                const QList<MField *> amounts = boxes[i]->parentWidget()->findChildren<MField *>(Qt::FindDirectChildrenOnly);
                QCOMPARE(amounts.size(), 2);
                for (MField *amount : amounts)
                    QCOMPARE(QAccessible::queryAccessibleInterface(amount->edit())->text(QAccessible::Description), line);
            }
        }
    }

    void openingLinePaintsWhatChanged_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("debit"); // typed into the debit field, or
        QTest::addColumn<QString>("account"); // picked for the line
        QTest::addColumn<bool>("labelPainted");
        QTest::newRow("debit of a line with its account") << 0 << QStringLiteral("7") << QString() << false;
        QTest::newRow("debit of a line with none") << 3 << QStringLiteral("250") << QString() << false;
        QTest::newRow("account picked") << 3 << QString() << QStringLiteral("a-bank") << true;
    }
    void openingLinePaintsWhatChanged()
    {
        QFETCH(int, line);
        QFETCH(QString, debit);
        QFETCH(QString, account);
        QFETCH(bool, labelPainted);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookOpen page(*app, router, MScreen::bookOpen(0));
        page.resize(1100, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(until([&] { return page.model().loaded(); }));
        const QString was = page.accountText(line);
        MText *label = nullptr;
        for (MText *t : page.debitField(line)->parentWidget()->findChildren<MText *>())
            if (t->shown() == was)
                label = t;
        QVERIFY(label);
        PaintCount labelPaints;
        PaintCount fieldPaints;
        label->installEventFilter(&labelPaints);
        page.debitField(line)->edit()->installEventFilter(&fieldPaints);
        // The page drawn whole before counting.
        QCoreApplication::sendPostedEvents();
        page.repaint();
        QVERIFY(labelPaints.count > 0 && fieldPaints.count > 0);
        labelPaints.count = fieldPaints.count = 0;
        if (!debit.isEmpty())
            typeInto(page.debitField(line), debit);
        else
            page.model().setAccount(line, account);
        // The frame the change brings: the field typed in, or the label, painted.
        QVERIFY(until([&] { return (debit.isEmpty() ? labelPaints.count : fieldPaints.count) > 0; }));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(labelPaints.count > 0, labelPainted);
        QCOMPARE(page.debitField(line)->text(), debit);
    }

    // Starting the books with opening lines: the question names the first day (a
    // "no" sends nothing), a refusal is told and keeps the lines, a start sends the
    // year with the lines; a load that fails shows its message.
    void openingStartsTheBooks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.on("GET", "/api/books/start?year=2025",
                    ScriptedReply::json(200, R"({"date":"2025-01-01","lines":[],
                        "equity":{"code":"3000","name":"הון עצמי"}})"));
        MRouter router;
        MBookOpen page(*app, router, MScreen::bookOpen(2025));
        page.resize(1100, 900);
        page.show();
        QVERIFY(until([&] { return page.model().loaded(); }));
        QCOMPARE(page.title(), QStringLiteral("יתרות פתיחה · 01/01/2025"));
        QVERIFY(hasText(&page, QStringLiteral("מה היה לעסק ביום שהספרים מתחילים. רואה החשבון יודע את זה מהמאזן של סוף 2024.")));
        QVERIFY(hasText(&page, QStringLiteral("3000 · הון עצמי")));
        QCOMPARE(page.saveButton()->title(), QStringLiteral("פתיחת הספרים"));
        QCOMPARE(page.model().lines().size(), 2);
        // The menu offers assets, liabilities and equity, and a new account.
        const QList<QAction *> items = page.accountMenu(0)->actions();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.last()->text(), QStringLiteral("+ כרטיס חדש"));
        for (QAction *a : items)
            QVERIFY(!a->text().contains(QStringLiteral("עמלות בנק")));
        page.model().setAccount(0, QStringLiteral("a-bank"));
        typeInto(page.debitField(0), QStringLiteral("1,000"));
        QCOMPARE(page.balanceCredit(), money(Decimal(1000)));
        {
            ConfirmHook no(false);
            page.save();
            QCOMPARE(no.asked, QStringList{QStringLiteral(
                                   "להפעיל את הנהלת החשבונות מ-01/01/2025? מהיום הזה הקבצים לרשויות יילקחו מהספרים.|פתיחת הספרים")});
        }
        QVERIFY(f.server.requestsTo("POST", "/api/books/start").isEmpty());
        ConfirmHook yes(true);
        page.save(); // the demo's business runs its books already: refused
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הנהלת החשבונות כבר פועלת בעסק.")); }));
        QVERIFY(until([&] { return !page.model().busy(); }));
        QCOMPARE(page.model().lines()[0], (BookOpenLine{"a-bank", "1,000", "", ""}));
        f.server.queue("POST", "/api/books/start", {ScriptedReply::json(200, "{}")});
        page.save();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הנהלת החשבונות פועלת")); }));
        QCOMPARE(f.server.requestsTo("POST", "/api/books/start").last().body,
                 QByteArray(R"({"year":2025,"lines":[{"accountId":"a-bank","credit":"","debit":"1000.00","note":""}]})"));

        f.server.on("GET", "/api/books/start?year=2024", ScriptedReply::error(403, "forbidden", "אין הרשאה"));
        MBookOpen failed(*app, router, MScreen::bookOpen(2024));
        failed.show();
        QVERIFY(until([&] { return failed.findChild<MError *>() != nullptr; }));
        QVERIFY(hasText(&failed, QStringLiteral("אין הרשאה")));
    }

    // The card, the opening balances and the bank sheet in both languages and looks.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("books"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                MRouter router;
                QWidget off;
                auto *card = new MBooksOff(*app, router, {}, &off);
                off.resize(900, 620);
                card->resize(560, card->heightForWidth(560) > 0 ? card->heightForWidth(560) : card->sizeHint().height());
                off.show();
                MBookOpen open(*app, router, MScreen::bookOpen(0));
                open.resize(1100, 860);
                open.show();
                MBookList list(*app, router, MScreen::bookList(QStringLiteral("bank")));
                list.resize(1100, 860);
                list.show();
                QVERIFY(until([&] { return open.model().loaded() && list.data().has_value(); }));
                list.openBankLine(list.lines().first());
                QVERIFY(until([&] { return list.bankSheet()->picker() && !list.bankSheet()->entryRows().isEmpty(); }));
                QVERIFY(ViewkitTest::atRest());
                for (const auto &[name, w] : {std::pair<QString, QWidget *>{QStringLiteral("off"), &off},
                                              {QStringLiteral("opening"), &open},
                                              {QStringLiteral("banksheet"), list.bankSheet()->sheet()}}) {
                    const QString file = ViewkitTest::shotFile(dir, name, lang, dark);
                    QVERIFY(w->grab().toImage().save(file));
                    // The debit and credit heads stand over their figures, at the trailing edge.
                    ViewkitTest::LayoutAllow allow;
                    allow.trailing = [](const QWidget *t) { return qobject_cast<const MTh *>(t) != nullptr; };
                    const QString report = ViewkitTest::screenReport(w, file, allow);
                    if (!report.isEmpty())
                        faults.append(report);
                }
            }
        }
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestBooksStart)
#include "tst_booksstart.moc"
