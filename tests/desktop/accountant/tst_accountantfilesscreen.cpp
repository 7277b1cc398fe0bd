// The accountant's screens driven through their widgets over real sockets: the
// files table's sorts, selection by keys and mouse, the side panel for none, one
// and several files, opening here or in a new tab; the month chips and the older
// months; ZIP parts through the hooked save panel with the left-out note; the
// client invitation; a file's page with its downloads and reminder; the landing
// rule; and the pictures in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/accountant/AccountantTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/AccountantFileModel.h"
#include "Core/ui/accountant/AccountantFiles.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Desktop/Accountant/MAccountantChip.h"
#include "Desktop/Accountant/MAccountantFile.h"
#include "Desktop/Accountant/MAccountantFiles.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Desk/MDeskTableHeader.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideRow.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace ModelTest;

namespace {

const char16_t *const NAMES[] = {u"מאפיית הכרמל", u"סטודיו שקד", u"מוסך אורן", u"קליניקת הגליל", u"משרד דנה לוי",
                                 u"נגריית נחום", u"גלריית הים", u"חנות רימון"};

// What the files screens show as it came: the clients' names, a left-out file's
// name and the list's file in the archive, which the service names.
const QStringList ACCOUNTANT_DATA = ViewkitTest::DEMO_DATA + QStringList{
    QStringLiteral("מאפיית הכרמל"), QStringLiteral("סטודיו שקד"), QStringLiteral("מוסך אורן"), QStringLiteral("קליניקת הגליל"),
    QStringLiteral("משרד דנה לוי"), QStringLiteral("נגריית נחום"), QStringLiteral("גלריית הים"), QStringLiteral("חנות רימון"),
    shownFileName(QStringLiteral("מוסך הים.pdf")), shownFileName(QStringLiteral("מה לא נכנס.txt"))};

// count files; every fourth an exempt dealer; VAT falling with the index.
QByteArray files(int count)
{
    QByteArray out = R"({"files":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        const bool exempt = i % 4 == 1;
        out += R"({"id":"f)" + QByteArray::number(i) + R"(","name":")"
               + QString::fromUtf16(NAMES[i % 8]).toUtf8() + (i >= 8 ? " " + QByteArray::number(i) : QByteArray())
               + R"(","entityType":")" + (exempt ? "osek_patur" : "osek_murshe") + R"(","taxId":"51000000)"
               + QByteArray::number(i % 10) + R"(","income":")" + QByteArray::number(10000 + i * 100)
               + R"(","expenses":"4000","vatDue":")" + QByteArray::number(900 - i) + R"(","waiting":)"
               + QByteArray::number(i % 3 == 0 ? 2 : 0) + R"(,"vatMonths":2,"vatFrom":"2026-01-01","vatTo":"2026-02-28"})";
    }
    return out + "]}";
}

// One client file of a hand-made month: its figures and open items.
struct Client
{
    const char *id;
    const char16_t *name;
    const char *income;
    const char *expenses;
    int waiting = 0;
    int unbilled = 0;
    int unallocated = 0;
};

QByteArray month(std::initializer_list<Client> clients)
{
    QByteArray out = R"({"files":[)";
    bool first = true;
    for (const Client &c : clients) {
        if (!first)
            out += ',';
        first = false;
        out += R"({"id":")" + QByteArray(c.id) + R"(","name":")" + QString::fromUtf16(c.name).toUtf8()
               + R"(","entityType":"osek_murshe","taxId":"510000001","income":")" + c.income + R"(","expenses":")"
               + c.expenses + R"(","vatDue":"100","waiting":)" + QByteArray::number(c.waiting) + R"(,"unbilled":)"
               + QByteArray::number(c.unbilled) + R"(,"unallocated":)" + QByteArray::number(c.unallocated) + "}";
    }
    return out + "]}";
}

QStringList order(MDeskTable *t)
{
    QStringList ids;
    for (int i = 0; i < t->rowCount(); ++i)
        ids.append(t->rowId(i));
    return ids;
}

bool hasText(QWidget *root, const QString &text)
{
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root) && (t->text() == text || t->shown() == text))
            return true;
    }
    return false;
}

} // namespace

class TestCpaFilesScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void tableSortsSelectsAndOpens();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void whatTooltip_data();
    void whatTooltip();
    void monthsAndOlderMenu();
    void zipPartsAndNote();
    void inviteForm();
    void filePage();
    void landing();
    void sideEntry();
    void defaultWindow_data();
    void defaultWindow();
    void shots();

private:
    MAccountantFiles *page();
    MDeskTable *table();
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MAccountantFiles> shown;
    QTemporaryDir saves;
    QStringList saved;
};

// A table cell may shorten in its column; the bar, the column titles and the side
// panel may not.
static ViewkitTest::LayoutAllow cellsMayShorten()
{
    ViewkitTest::LayoutAllow inCells;
    inCells.mayCut = [](const QString &, const QWidget *w) {
        for (; w; w = w->parentWidget()) {
            if (qobject_cast<const MDeskPanel *>(w) || qobject_cast<const MDeskBar *>(w)
                || qobject_cast<const MDeskTableHeader *>(w))
                return false;
        }
        return true;
    };
    return inCells;
}

void TestCpaFilesScreen::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCpaFilesScreen::init()
{
    AccountantFiles::shared().reset();
    f = std::make_unique<Fixture>();
    app = AccountantTest::signedIn(*f);
    QVERIFY(app);
    f->server.on("GET", "/api/accountant/files", json(files(12)));
    router = std::make_unique<MRouter>();
    saved.clear();
    FilePanels::hooks().model = app;
    FilePanels::hooks().saveAt = [this](const QString &name) {
        saved.append(name);
        return saves.filePath(name);
    };
}

void TestCpaFilesScreen::cleanup()
{
    shown.reset();
    FilePanels::hooks() = {};
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    AccountantFiles::shared().reset();
}

MAccountantFiles *TestCpaFilesScreen::page()
{
    shown = std::make_unique<MAccountantFiles>(*app, *router);
    shown->resize(1100, 760);
    shown->show();
    return shown.get();
}

MDeskTable *TestCpaFilesScreen::table()
{
    return shown ? shown->findChild<MDeskTable *>() : nullptr;
}

void TestCpaFilesScreen::tableSortsSelectsAndOpens()
{
    MAccountantFiles *p = page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 12; }));
    MDeskTable *t = table();
    QCOMPARE(p->subText(), QStringLiteral("12 תיקים"));
    // No pick: the hint.
    QVERIFY(until([&] { return hasText(p->frame()->panel(), QStringLiteral("בחרו תיק כדי לראות את פרטיו")); }));
    // VAT ascending: the exempt dealers first in the server's order, then the smallest VAT.
    t->sortBy(QStringLiteral("vat"));
    QCOMPARE(order(t).mid(0, 4), (QStringList{"f1", "f5", "f9", "f11"}));
    t->sortBy(QStringLiteral("vat"));
    QCOMPARE(order(t).first(), QStringLiteral("f0"));
    QCOMPARE(order(t).last(), QStringLiteral("f9"));
    t->sortBy(QStringLiteral("vat"));
    QCOMPARE(order(t).first(), QStringLiteral("f0"));
    QCOMPARE(order(t).at(1), QStringLiteral("f1"));
    // One file: its details, with two figures for an exempt dealer.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->rowRect(1).center());
    QCOMPARE(p->sel(), QSet<QString>{"f1"});
    QVERIFY(until([&] { return hasText(p->frame()->panel(), QStringLiteral("הכול מוכן")); }));
    QVERIFY(p->frame()->panel()->findChild<MDeskPanelHead *>() != nullptr);
    QVERIFY(!hasText(p->frame()->panel(), QStringLiteral("ינואר-פברואר 2026"))); // no VAT line for an exempt dealer
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->rowRect(0).center());
    QVERIFY(until([&] { return hasText(p->frame()->panel(), QStringLiteral("2 הוצאות לא נקראו")); }));
    // Several: Ctrl adds, Shift stretches from the anchor, the arrow moves.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, t->rowRect(2).center());
    QCOMPARE(p->sel(), (QSet<QString>{"f0", "f2"}));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, t->rowRect(4).center());
    QCOMPARE(p->sel(), (QSet<QString>{"f2", "f3", "f4"}));
    QVERIFY(until([&] { return hasText(p->frame()->panel(), QStringLiteral("נבחרו 3 תיקים")); }));
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Down); // from the anchor
    QCOMPARE(p->sel(), QSet<QString>{"f3"});
    // Opening: Alt with a double click in a new tab; the panel's button here; both with the month.
    const int tabs = int(router->tabs().size());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::AltModifier, t->rowRect(3).center());
    QCOMPARE(int(router->tabs().size()), tabs + 1);
    QCOMPARE(router->current().top(), MScreen::cpafile(QStringLiteral("f3"), AccountantFiles::shared().month()));
    QVERIFY(until([&] { return p->frame()->panel()->findChild<MDeskPanelBtn *>(QStringLiteral("openFile")); }));
    p->frame()->panel()->findChild<MDeskPanelBtn *>(QStringLiteral("openFile"))->click();
    QCOMPARE(int(router->tabs().size()), tabs + 1);
    QCOMPARE(router->current().top(), MScreen::cpafile(QStringLiteral("f3"), AccountantFiles::shared().month()));
}

// Each recipe clicks column titles in turn and reads the rows' order: names by the
// language's collation, amounts by value (a negative month and cents included),
// ties in the server's order both ways, a third click back to the server's order,
// another column starting again ascending, and the titles that do not sort.
void TestCpaFilesScreen::sortsByEachColumn_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expected");
    const QStringList server{"s0", "s1", "s2", "s3", "s4", "s5", "s6"};
    QTest::newRow("name ascending") << QStringList{"name"} << QStringList{"s1", "s5", "s2", "s4", "s0", "s6", "s3"};
    QTest::newRow("name descending") << QStringList{"name", "name"}
                                     << QStringList{"s3", "s0", "s6", "s4", "s2", "s5", "s1"};
    QTest::newRow("name third click") << QStringList{"name", "name", "name"} << server;
    QTest::newRow("income ascending") << QStringList{"income"} << QStringList{"s4", "s3", "s0", "s2", "s1", "s6", "s5"};
    QTest::newRow("income descending") << QStringList{"income", "income"}
                                       << QStringList{"s5", "s1", "s6", "s0", "s2", "s3", "s4"};
    QTest::newRow("income third click") << QStringList{"income", "income", "income"} << server;
    QTest::newRow("expenses ascending") << QStringList{"expenses"}
                                        << QStringList{"s6", "s4", "s1", "s0", "s3", "s5", "s2"};
    QTest::newRow("expenses descending") << QStringList{"expenses", "expenses"}
                                         << QStringList{"s2", "s0", "s3", "s5", "s1", "s4", "s6"};
    QTest::newRow("expenses third click") << QStringList{"expenses", "expenses", "expenses"} << server;
    QTest::newRow("another column starts ascending") << QStringList{"income", "income", "expenses"}
                                                     << QStringList{"s6", "s4", "s1", "s0", "s3", "s5", "s2"};
    QTest::newRow("type does not sort") << QStringList{"type"} << server;
    QTest::newRow("what does not sort") << QStringList{"what"} << server;
    QTest::newRow("what leaves a sort alone") << QStringList{"income", "what"}
                                              << QStringList{"s4", "s3", "s0", "s2", "s1", "s6", "s5"};
}

void TestCpaFilesScreen::sortsByEachColumn()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected);
    f->server.on("GET", "/api/accountant/files",
                 json(month({{"s0", u"מוסך אורן", "5000", "1200"},
                             {"s1", u"אפרת עיצובים", "12000", "300"},
                             {"s2", u"בית קפה נחת", "5000", "8000"},
                             {"s3", u"תמר שירותים", "900.50", "1200"},
                             {"s4", u"גלריית הים", "-250", "40"},
                             {"s5", u"בית קפה אגם", "25000", "1200"},
                             {"s6", u"מוסך אורן", "12000", "0"}})));
    page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 7; }));
    MDeskTable *t = table();
    QCOMPARE(order(t), (QStringList{"s0", "s1", "s2", "s3", "s4", "s5", "s6"}));
    for (const QString &col : std::as_const(clicks)) {
        const int c = t->columnIndex(col);
        QVERIFY2(c >= 0, qPrintable(col));
        QTest::mouseClick(t->header(), Qt::LeftButton, {}, t->headerCellRect(c).center());
    }
    QCOMPARE(order(t), expected);
}

// The "what" cell's tooltip is what is missing, as the cell says it; a file with
// nothing missing, and a column without tooltips, show none. Screen readers get
// the same text as the cell's description.
void TestCpaFilesScreen::whatTooltip_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("tips"); // by row, in the server's order
    QTest::addColumn<QString>("ready");
    QTest::newRow("he") << QStringLiteral("he")
                        << QStringList{QStringLiteral("2 הוצאות לא נקראו"), QString(),
                                       QStringLiteral("חסרה חשבונית של 3 תשלומים"),
                                       QStringLiteral("הוצאה אחת בלי מספר הקצאה")}
                        << QStringLiteral("הכול מוכן");
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{QStringLiteral("2 expenses not read yet"), QString(),
                                       QStringLiteral("3 payments without an invoice"),
                                       QStringLiteral("1 expense without an allocation number")}
                        << QStringLiteral("All ready");
}

void TestCpaFilesScreen::whatTooltip()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, tips);
    QFETCH(QString, ready);
    ViewkitTest::useLang(lang);
    const auto back = qScopeGuard([] {
        QToolTip::hideText();
        ViewkitTest::useLang(QStringLiteral("he"));
    });
    f->server.on("GET", "/api/accountant/files",
                 json(month({{"w0", u"מאפיית הכרמל", "9000", "100", 2, 0, 0},
                             {"w1", u"סטודיו שקד", "8000", "200"},
                             {"w2", u"מוסך אורן", "7000", "300", 0, 3, 5},
                             {"w3", u"גלריית הים", "6000", "400", 0, 0, 1}})));
    page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 4; }));
    MDeskTable *t = table();
    const int what = t->columnIndex(QStringLiteral("what"));
    const int type = t->columnIndex(QStringLiteral("type"));
    // What the pointer resting over a cell shows now: the tooltip's text, or
    // nothing once it has gone.
    const auto hoverTip = [&](int row, int col) {
        const QPoint at(int(t->columnRect(col).center().x()), t->rowRect(row).center().y());
        QHelpEvent help(QEvent::ToolTip, at, t->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t->viewport(), &help);
    };
    const auto shownTip = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(t);
    QVERIFY(face && face->tableInterface());
    // Nothing missing: the cell says all is ready, with no tooltip.
    QCOMPARE(t->cellText(1, what), ready);
    QCOMPARE(t->cellTip(1, what), QString());
    hoverTip(1, what);
    QCOMPARE(shownTip(), QString());
    QCOMPARE(face->tableInterface()->cellAt(1, what)->text(QAccessible::Description), QString());
    for (int row = 0; row < tips.size(); ++row) {
        if (tips.at(row).isEmpty())
            continue;
        QCOMPARE(t->cellText(row, what), tips.at(row));
        QCOMPARE(t->cellTip(row, what), tips.at(row));
        hoverTip(row, what);
        QCOMPARE(shownTip(), tips.at(row));
        QCOMPARE(face->tableInterface()->cellAt(row, what)->text(QAccessible::Description), tips.at(row));
        // The other columns keep no tooltip.
        QCOMPARE(t->cellTip(row, type), QString());
        QCOMPARE(face->tableInterface()->cellAt(row, type)->text(QAccessible::Description), QString());
    }
    // From a file with something missing to one with nothing: the tooltip goes.
    hoverTip(0, what);
    QCOMPARE(shownTip(), tips.at(0));
    hoverTip(1, what);
    QVERIFY(until([&] { return shownTip().isEmpty(); }));
    // The tooltip follows the row shown, not the server's place: income ascending
    // puts the last file first.
    t->sortBy(QStringLiteral("income"));
    QCOMPARE(t->rowId(0), QStringLiteral("w3"));
    hoverTip(0, what);
    QCOMPARE(shownTip(), tips.at(3));
}

void TestCpaFilesScreen::monthsAndOlderMenu()
{
    MAccountantFiles *p = page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 12; }));
    const QStringList now = accountantMonthsNow(israelToday());
    QCOMPARE(AccountantFiles::shared().month(), now.first());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->rowRect(0).center());
    QCOMPARE(p->sel().size(), 1);
    const auto chips = [&] { return p->frame()->bar()->findChildren<MAccountantChip *>(); };
    QCOMPARE(chips().size(), 3);
    QVERIFY(chips().at(0)->on());
    MAccountantChip *older = p->frame()->bar()->findChild<MAccountantChip *>(QStringLiteral("olderMonths"));
    QCOMPARE(older->title(), QStringLiteral("חודש קודם"));
    QVERIFY(!older->on());
    // The month already chosen reads nothing more.
    const int reads = f->count("GET", "/api/accountant/files");
    chips().at(0)->click();
    settle();
    QCOMPARE(f->count("GET", "/api/accountant/files"), reads);
    // A reader hears the months as radio buttons, the chosen one checked (pressed
    // again it stays so), and the older months as a pop-up choice named by what it
    // chooses.
    const auto heard = [&](const QString &chosenOlder) {
        for (MAccountantChip *chip : chips()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(chip);
            const QString what = chip->title();
            if (chip->objectName() == u"olderMonths") {
                QCOMPARE(face->role(), QAccessible::ComboBox);
                QVERIFY2(face->state().hasPopup && !face->state().checkable, qPrintable(what));
                QCOMPARE(face->text(QAccessible::Name), QStringLiteral("חודש קודם"));
                QCOMPARE(face->text(QAccessible::Value), chosenOlder);
            } else {
                QCOMPARE(face->role(), QAccessible::RadioButton);
                QVERIFY2(face->state().checkable && bool(face->state().checked) == chip->on(), qPrintable(what));
                QCOMPARE(face->text(QAccessible::Name), what);
            }
        }
    };
    heard(QString());
    // This month: a read for it, the selection gone.
    chips().at(1)->click();
    QVERIFY(until([&] {
        return f->server.requestsTo("GET", "/api/accountant/files").last().queryItem("month") == now.last();
    }));
    QVERIFY(p->sel().isEmpty());
    // An older month from the menu: its name on the label, the check on it alone.
    std::unique_ptr<QMenu> menu(p->olderMenu());
    QCOMPARE(menu->actions().size(), 24);
    menu->actions().at(3)->trigger();
    const QString chosen = accountantMonthsBack(israelToday()).at(3);
    QCOMPARE(AccountantFiles::shared().month(), chosen);
    QVERIFY(until([&] { return AccountantFiles::shared().loaded(); }));
    older = p->frame()->bar()->findChild<MAccountantChip *>(QStringLiteral("olderMonths"));
    QVERIFY(older->on());
    QCOMPARE(older->title(), accountantMonthName(chosen, true));
    heard(accountantMonthName(chosen, true));
    menu.reset(p->olderMenu());
    int checked = 0;
    for (QAction *a : menu->actions())
        checked += a->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(menu->actions().at(3)->isChecked());
}

void TestCpaFilesScreen::zipPartsAndNote()
{
    f->server.on("GET", "/api/accountant/files", json(files(121)));
    const QByteArray left = QByteArray(R"([{"name":"מוסך הים.pdf","reason":"הקובץ פגום"}])").toBase64();
    f->server.on("POST", "/api/accountant/zip", [left](const RecordedRequest &r) {
        if (r.json().value("part").toInt() == 2)
            return ScriptedReply::bytes(200, "PK", "application/zip").header("X-Zip-Left-Out", left).after(150);
        return ScriptedReply::bytes(200, "PK", "application/zip").header("Content-Disposition",
                                                                            "attachment; filename=\"part1.zip\"");
    });
    MAccountantFiles *p = page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 121; }));
    const auto button = [&](const char *key) {
        return p->frame()->bar()->findChild<MDeskSmallBtn *>(QString::fromLatin1(key));
    };
    QVERIFY(button("zip1") && button("zip2") && button("zip3"));
    QCOMPARE(button("zip3")->title(), QStringLiteral("חלק 3 מתוך 3 · תיקים 121 עד 121"));
    // A part that leaves a file out: one download for two presses, then the note.
    button("zip2")->click();
    QVERIFY(until([&] { return button("zip2")->busy(); }));
    button("zip2")->click();
    QVERIFY(until([&] { return p->frame()->panel()->findChild<QWidget *>(QStringLiteral("zipNote")) != nullptr; }));
    QCOMPARE(f->count("POST", "/api/accountant/zip"), 1);
    QCOMPARE(saved, QStringList{"Pelvo.zip"});
    // A widget added to a shown layout is shown on the next turn of the event loop.
    QVERIFY(until([&] { return hasText(p->frame()->panel(), QStringLiteral("חלק 2 הורד. קובץ אחד לא נכנס:")); }));
    QVERIFY(hasText(p->frame()->panel(), shownFileName(QStringLiteral("מוסך הים.pdf")) + QStringLiteral(": הקובץ פגום")));
    QVERIFY(!button("zip2")->busy());
    // A clean part of the month takes the note away and says so.
    button("zip1")->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("הקובץ הורד"); }));
    QCOMPARE(saved.last(), QStringLiteral("part1.zip"));
    QVERIFY(until([&] { return p->frame()->panel()->findChild<QWidget *>(QStringLiteral("zipNote")) == nullptr; }));
}

void TestCpaFilesScreen::inviteForm()
{
    f->server.on("POST", "/api/accountant/clients/invite", json("{}").after(150));
    MAccountantFiles *p = page();
    QVERIFY(until([&] { return table() && table()->rowCount() == 12; }));
    auto *open = p->frame()->bar()->findChild<MDeskSmallBtn *>(QStringLiteral("inviteClient"));
    QVERIFY(open);
    open->click();
    QVERIFY(until([&] { return p->nameField() != nullptr; }));
    QVERIFY(!p->frame()->bar()->findChild<MDeskSmallBtn *>(QStringLiteral("inviteClient")));
    QVERIFY(until([&] { return p->nameField()->edit()->hasFocus(); }));
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("  מאפיית הכרמל "));
    auto *send = p->frame()->panel()->findChild<MBtn *>(QStringLiteral("sendInvite"));
    send->click();
    QCOMPARE(toastText(*app), QStringLiteral("כתבו את המייל של הלקוח"));
    QCOMPARE(f->count("POST", "/api/accountant/clients/invite"), 0);
    ViewkitTest::typeText(p->emailField()->edit(), QStringLiteral("karmel@example.co.il"));
    send->click();
    QVERIFY(until([&] { return send->busy(); }));
    send->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ההזמנה נשלחה"); }));
    QCOMPARE(f->count("POST", "/api/accountant/clients/invite"), 1);
    const QJsonObject body = f->server.requestsTo("POST", "/api/accountant/clients/invite").last().json();
    QCOMPARE(body.value("name").toString(), QStringLiteral("מאפיית הכרמל"));
    QCOMPARE(body.value("email").toString(), QStringLiteral("karmel@example.co.il"));
    QVERIFY(until([&] { return p->frame()->bar()->findChild<MDeskSmallBtn *>(QStringLiteral("inviteClient")); }));
    // Opened again: empty fields.
    p->frame()->bar()->findChild<MDeskSmallBtn *>(QStringLiteral("inviteClient"))->click();
    QVERIFY(until([&] { return p->nameField() != nullptr; }));
    QCOMPARE(p->nameField()->text(), QString());
}

void TestCpaFilesScreen::filePage()
{
    f->server.on("GET", "/api/accountant/files/*", [](const RecordedRequest &r) {
        const bool exempt = r.path().contains("patur");
        return json(R"({"file":{"id":"x","name":"סטודיו שקד","entityType":")" + QByteArray(exempt ? "osek_patur" : "company")
                    + R"(","income":"12000","expenses":"3000","vatDue":"1620","unbilled":2,"vatMonths":2,"vatFrom":"2026-01-01","vatTo":"2026-02-28"}})");
    });
    f->server.on("POST", "/api/accountant/files/*", ScriptedReply::bytes(200, "%PDF", "application/pdf").after(100));
    f->server.on("POST", "/api/accountant/files/c1/remind", json("{}"));
    auto page = std::make_unique<MAccountantFile>(*app, *router, MScreen::cpafile(QStringLiteral("c1"), QStringLiteral("2026-02")));
    page->resize(900, 800);
    page->show();
    QVERIFY(until([&] { return page->model().file().has_value(); }));
    QVERIFY(until([&] { return page->button(QStringLiteral("vat")) != nullptr; }));
    QVERIFY(until([&] { return hasText(page.get(), QStringLiteral("מע״מ לתשלום, ינואר-פברואר 2026")); }));
    QVERIFY(hasText(page.get(), QStringLiteral("מחזור לפי חשבוניות, פברואר")));
    // A reader on a download button hears which file it downloads.
    const QList<std::pair<const char *, QString>> files{{"vat", QStringLiteral("דוח מע״מ")},
                                                        {"pnl", QStringLiteral("דוח הכנסות והוצאות")},
                                                        {"expenses", QStringLiteral("מסמכי ההוצאות (ZIP)")}};
    for (const auto &[kind, title] : files) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(page->button(QString::fromLatin1(kind)));
        QVERIFY2(face->text(QAccessible::Description).startsWith(title),
                 qPrintable(face->text(QAccessible::Name) + u'|' + face->text(QAccessible::Description)));
    }
    // Two presses, one download, saved under the kind's name.
    page->button(QStringLiteral("vat"))->click();
    page->button(QStringLiteral("vat"))->click();
    QVERIFY(page->button(QStringLiteral("vat"))->busy());
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("הקובץ הורד"); }));
    QCOMPARE(f->count("POST", "/api/accountant/files/c1/file/vat"), 1);
    QCOMPARE(saved, QStringList{"vat.pdf"});
    // The toast and the button's end of the download are told apart.
    QVERIFY(until([&] { return !page->button(QStringLiteral("vat"))->busy(); }));
    // The request to the owner: once sent, the button stays off.
    MBtn *remind = page->button(QStringLiteral("remind"));
    QVERIFY(remind);
    remind->click();
    QVERIFY(until([&] { return page->reminded(); }));
    QVERIFY(page->button(QStringLiteral("remind"))->disabled());
    QCOMPARE(f->server.requestsTo("POST", "/api/accountant/files/c1/remind").last().json().value("month").toString(),
             QStringLiteral("2026-02"));
    // An exempt dealer: no VAT report.
    auto exempt = std::make_unique<MAccountantFile>(*app, *router, MScreen::cpafile(QStringLiteral("patur"), QString()));
    exempt->show();
    QVERIFY(until([&] { return exempt->button(QStringLiteral("pnl")) != nullptr; }));
    QVERIFY(!exempt->button(QStringLiteral("vat")));
    QCOMPARE(exempt->model().month(), accountantMonthsNow(israelToday()).first());
    // Not found.
    f->server.on("GET", "/api/accountant/files/*", json(R"({"file":null})"));
    auto gone = std::make_unique<MAccountantFile>(*app, *router, MScreen::cpafile(QStringLiteral("gone"), QStringLiteral("2026-02")));
    gone->show();
    QVERIFY(until([&] { return gone->model().err().has_value(); }));
    QCOMPARE(*gone->model().err(), QStringLiteral("התיק לא נמצא"));
}

void TestCpaFilesScreen::landing()
{
    QVERIFY(MSideNav::landOnFiles(*router));
    QCOMPARE(router->current().top().kind(), MScreen::Kind::cpafiles);
    MRouter moved;
    moved.go(MScreen::Kind::clients);
    QVERIFY(!MSideNav::landOnFiles(moved));
    MRouter two;
    two.newTab(MScreen::Kind::home);
    QVERIFY(!MSideNav::landOnFiles(two));
}

// The side navigation offers the files while the list holds files for the viewer,
// and an owner (not an accountant in every business) stays on the home screen.
void TestCpaFilesScreen::sideEntry()
{
    const auto hasFiles = [](MSideNav &nav) {
        for (MSideRow *row : nav.rows()) {
            if (row->item().screen.kind() == MScreen::Kind::cpafiles)
                return true;
        }
        return false;
    };
    f->server.on("GET", "/api/accountant/files", json(R"({"files":[]})"));
    {
        MSideNav nav(*app, *router);
        QVERIFY(until([&] { return AccountantFiles::shared().loaded(); }));
        settle();
        QVERIFY(!hasFiles(nav));
    }
    AccountantFiles::shared().reset();
    f->server.on("GET", "/api/accountant/files", json(files(3)));
    MSideNav nav(*app, *router);
    QVERIFY(until([&] { return hasFiles(nav); }));
    QCOMPARE(router->current().top().kind(), MScreen::Kind::home);
}

void TestCpaFilesScreen::defaultWindow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Hebrew") << QStringLiteral("he");
    QTest::newRow("English") << QStringLiteral("en");
}

// The month of the demo's accountant (130 files, three parts) at the window's
// default size: every type line shows its number, what each file misses reads
// whole, no column title, bar title or
// panel text is cut, and the part downloading keeps its title clear of its spinner.
void TestCpaFilesScreen::defaultWindow()
{
    QFETCH(QString, lang);
    f->server.on("GET", "/api/accountant/files", json(files(130)));
    ViewkitTest::useLang(lang);
    const auto back = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    QWidget host;
    ViewkitTest::pageHost(host);
    auto *p = new MAccountantFiles(*app, *router, &host);
    host.resize(MMainWindow::WIDTH - MSideNav::WIDTH - 1, MMainWindow::HEIGHT);
    p->resize(host.size());
    host.show();
    QVERIFY(until([&] { return p->findChild<MDeskTable *>() && p->findChild<MDeskTable *>()->rowCount() == 130; }));
    settle();
    MDeskTable *t = p->findChild<MDeskTable *>();
    const QPointF inHost(t->viewport()->mapTo(&host, QPoint(0, 0)));
    const QRectF typeCol = t->columnRect(t->columnIndex(QStringLiteral("type"))).translated(inHost);
    const QRectF whatCol = t->columnRect(t->columnIndex(QStringLiteral("what"))).translated(inHost);
    QStringList cut;
    for (const ViewkitTest::DrawnText &d : ViewkitTest::drawnTexts(&host)) {
        if ((typeCol.contains(d.seen.center()) || whatCol.contains(d.seen.center())) && d.text.contains(QChar(0x2026)))
            cut.append(d.text);
    }

    auto *part = p->frame()->bar()->findChild<MDeskSmallBtn *>(QStringLiteral("zip2"));
    QVERIFY(part);
    QCOMPARE(part->accessibleName(), accountantZipLabel({2, 61, 120}, 3, AccountantFiles::shared().month()));
    part->setBusy(true);
    settle();
    const ViewkitTest::LayoutAllow inCells = cellsMayShorten();
    const QString faults = ViewkitTest::layoutReport(&host, QStringLiteral("cpafiles at the default size"), inCells);
    QVERIFY2(cut.isEmpty() && faults.isEmpty(), qPrintable(cut.join(u'\n') + u'\n' + faults));
}

void TestCpaFilesScreen::shots()
{
    f->server.on("GET", "/api/accountant/files", json(files(70)));
    f->server.on("GET", "/api/accountant/files/*",
                 json(R"({"file":{"id":"x","name":"סטודיו שקד","entityType":"company","taxId":"514000009","income":"12000","expenses":"3000","vatDue":"1620","unbilled":2,"waiting":1,"vatMonths":2,"vatFrom":"2026-01-01","vatTo":"2026-02-28"}})"));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("accountant"));
    QStringList faults;
    // A table cell may shorten in its column (the last row, cut by the window's
    // edge, included); the column titles, the bar and the side panel may not.
    const ViewkitTest::LayoutAllow inCells = cellsMayShorten();
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MAccountantFiles(*app, *router, &host);
            host.resize(1100, 720);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->findChild<MDeskTable *>() && p->findChild<MDeskTable *>()->rowCount() == 70; }));
            settle(); // the screen's own read has come back
            p->setSel({QStringLiteral("f0")});
            AccountantFiles::shared().setZipNote(AccountantZipNote{AccountantFiles::shared().month(), 2, 2,
                                                     {{QStringLiteral("מוסך הים.pdf"), QStringLiteral("הקובץ פגום")}}});
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("cpafiles"), lang, dark)));
            const QString r1 = ViewkitTest::layoutReport(&host, QStringLiteral("cpafiles"), inCells);
            if (!r1.isEmpty())
                faults.append(r1);
            const QString h1 = ViewkitTest::hebrewReport(&host, lang, QStringLiteral("cpafiles"), ACCOUNTANT_DATA);
            if (!h1.isEmpty())
                faults.append(h1);
            AccountantFiles::shared().setInviteOpen(true);
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("cpafiles-invite"), lang, dark)));
            const QString r3 = ViewkitTest::layoutReport(&host, QStringLiteral("cpafiles-invite"), inCells);
            if (!r3.isEmpty())
                faults.append(r3);
            AccountantFiles::shared().setInviteOpen(false);
            delete p;
            auto *file = new MAccountantFile(*app, *router, MScreen::cpafile(QStringLiteral("x"), QStringLiteral("2026-02")), &host);
            file->resize(host.size());
            file->show();
            QVERIFY(until([&] { return file->button(QStringLiteral("remind")) != nullptr; }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("cpafile"), lang, dark)));
            const QString r2 = ViewkitTest::layoutReport(&host, QStringLiteral("cpafile"));
            if (!r2.isEmpty())
                faults.append(r2);
            const QString h2 = ViewkitTest::hebrewReport(&host, lang, QStringLiteral("cpafile"), ACCOUNTANT_DATA);
            if (!h2.isEmpty())
                faults.append(h2);
            delete file;
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCpaFilesScreen)
#include "tst_accountantfilesscreen.moc"
