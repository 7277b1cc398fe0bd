// A page that goes while its dialog is open: a business switch or a sign-out
// takes the shell apart while the question box, the open panel or the menu it
// showed waits for the user, who then answers it. Nothing of the page is touched
// after it went, the dialog goes with it, and the answer reaches nothing: no
// write is sent and the other business is asked nothing. The same while a loop
// Qt runs inside the panel (its "file not found" box, its file list's menu) is
// on the stack: the panel is not deleted under it. A save panel goes with its
// page too, whether the page asked itself or a task of its own awaits the
// answer: no file is written and nothing is told. And a root that goes while
// its toast shows hears nothing from the toaster after its own part is gone.

#include "Core/ui/items/ItemsModel.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Items/MItems.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace AppTest;

namespace {

// The question box or open panel shown now, if any.
QDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<QMessageBox *>(w) || qobject_cast<QFileDialog *>(w)))
            return static_cast<QDialog *>(w);
    }
    return nullptr;
}

// Answers the dialog as the user would: the box's confirming button, or the
// panel with a picture chosen.
void answer(QDialog *dialog, const QString &picture)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        for (QAbstractButton *b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::AcceptRole || box->buttonRole(b) == QMessageBox::DestructiveRole) {
                b->click();
                return;
            }
        }
    } else if (auto *panel = qobject_cast<QFileDialog *>(dialog)) {
        panel->selectFile(picture);
        static_cast<QDialog *>(panel)->accept(); // the public slot, which the panel overrides
    }
}

// Whether a widget lies under another, across windows (a box over its panel).
bool under(const QWidget *w, const QWidget *top)
{
    for (const QWidget *up = w ? w->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (up == top)
            return true;
    }
    return false;
}

// The menu popped up now whose first item reads `head`, if any.
QMenu *menuHeaded(const QString &head)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu && !menu->actions().isEmpty() && menu->actions().constFirst()->text() == head ? menu : nullptr;
}

// The item of a menu by its text, or by its data (a type key).
QAction *itemOf(const QMenu &menu, const QString &textOrData)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == textOrData || a->data().toString() == textOrData)
            return a;
    }
    return nullptr;
}

// Clicks a menu's item as the user would.
void click(QMenu *menu, QAction *item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The application's root over the demo, in a window of its own as the program
// holds it: the window goes (hiding the toast) while the root is still whole.
struct Shown
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    QWidget window;
    MRoot *root = nullptr;

    bool start()
    {
        app = readyDemo(f);
        if (!app)
            return false;
        window.resize(1280, 800);
        root = new MRoot(*app, router, &window);
        root->resize(1280, 800);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Takes the page away by a business switch or a sign-out.
    void leave(bool signOut)
    {
        if (signOut)
            app->logout();
        else
            BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    }

    // The same, and waits until the shell the page was on went; "" when it did.
    QString takeAway(bool signOut, const QPointer<QWidget> &shell)
    {
        leave(signOut);
        return until([&] { return !shell; }) ? QString() : QStringLiteral("the page stayed");
    }

    bool arrived(bool signOut)
    {
        return until([&] {
            return signOut ? app->phase() == Phase::signedOut
                           : app->phase() == Phase::ready && BusinessStore::of(*app).business()
                                 && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
        });
    }
};

} // namespace

class TestDialogsGone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // The report settings' unlock asks first; the document settings' logo opens
    // the open panel. Each page goes, by a business switch or a sign-out, with its
    // dialog open; the dialog is answered if it is still there.
    void pageGoneUnderItsDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("signOut");
        QTest::newRow("unlock question, business switch") << true << false;
        QTest::newRow("unlock question, sign-out") << true << true;
        QTest::newRow("logo panel, business switch") << false << false;
        QTest::newRow("logo panel, sign-out") << false << true;
    }
    void pageGoneUnderItsDialog()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, signOut);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("logo.png"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(picture));

        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // The root in a window of its own, as the program holds it: the window
        // goes (hiding the toast) while the root is still whole.
        QWidget window;
        window.resize(1280, 800);
        auto *root = new MRoot(*app, router, &window);
        root->resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        router.go(MScreen(confirm ? MScreen::Kind::acctsettings : MScreen::Kind::docsettings));
        const QString name = confirm ? QStringLiteral("unlock") : QStringLiteral("logoBox");
        QPointer<QWidget> opener;
        QVERIFY(until([&] {
            opener = root->findChild<QWidget *>(name);
            return opener && opener->isVisible() && opener->isEnabled();
        }));
        QVERIFY(f.server.waitForIdle());
        const QPointer<QWidget> shell = root->screenView();
        QVERIFY(shell);

        // The steps run from the event loop: a dialog that waits in a loop of its
        // own keeps the click below from returning until it is answered.
        QString failure;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            QPointer<QDialog> dialog;
            if (!until([&] { return (dialog = openDialog()) != nullptr; })) {
                failure = QStringLiteral("no dialog opened");
            } else {
                if (signOut)
                    app->logout();
                else
                    BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
                if (!until([&] { return !shell; }))
                    failure = QStringLiteral("the page stayed");
                else if (dialog)
                    answer(dialog, picture);
            }
            done = true;
        });
        QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
        QVERIFY(until([&] { return done; }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(until([&] {
            return signOut ? app->phase() == Phase::signedOut
                           : app->phase() == Phase::ready && BusinessStore::of(*app).business()
                                 && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
        }));
        QVERIFY(until([&] { return openDialog() == nullptr; }));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(f.count("DELETE", "/api/reports/vat/lock"), 0);
        QCOMPARE(f.count("PUT", "/api/design/logo"), 0);
    }

    // The logo's open panel runs loops of its own: the box that says a typed name
    // is no file, and its file list's menu. The page goes inside one of them; the
    // panel goes too, but not under the loop still running it.
    void panelGoneUnderItsOwnLoop_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("signOut");
        QTest::newRow("file not found box, business switch") << false << false;
        QTest::newRow("file not found box, sign-out") << false << true;
        QTest::newRow("file list menu, business switch") << true << false;
        QTest::newRow("file list menu, sign-out") << true << true;
    }
    void panelGoneUnderItsOwnLoop()
    {
        QFETCH(bool, menu);
        QFETCH(bool, signOut);
        Shown s;
        QVERIFY(s.start());
        s.router.go(MScreen(MScreen::Kind::docsettings));
        QPointer<QWidget> opener;
        QVERIFY(until([&] {
            opener = s.root->findChild<QWidget *>(QStringLiteral("logoBox"));
            return opener && opener->isVisible() && opener->isEnabled();
        }));
        QVERIFY(s.f.server.waitForIdle());
        const QPointer<QWidget> shell = s.root->screenView();
        QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
        QPointer<QFileDialog> panel;
        QVERIFY(until([&] { return (panel = qobject_cast<QFileDialog *>(openDialog())) != nullptr; }));

        // The steps run from the event loop: the panel's own loop keeps the key or
        // the menu request below from returning until it ends. The page is taken
        // away from that loop itself, as a widget link arriving there would be,
        // so that what it lets go of is deleted there.
        QString failure;
        bool done = false;
        const auto ownLoop = [&]() -> QWidget * {
            QWidget *up = menu ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
            return panel && under(up, panel) ? up : nullptr;
        };
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (shell)
                return;
            // What the page's going let go of is deleted here, inside the panel's
            // loop, before a box still open is closed: whichever of the two the
            // loop would have come to first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (QWidget *left = ownLoop()) {
                left->close();
                return;
            }
            watch.stop();
            done = true;
        });
        QTimer::singleShot(0, this, [&] {
            if (!until([&] { return ownLoop() != nullptr; })) {
                failure = QStringLiteral("the panel ran no loop of its own");
                done = true;
                return;
            }
            QTimer::singleShot(0, this, [&] { s.leave(signOut); });
            watch.start();
        });
        if (menu) {
            // The file list in either of the panel's two views, whichever is shown.
            QAbstractItemView *files = nullptr;
            for (const char *name : {"treeView", "listView"}) {
                auto *view = panel->findChild<QAbstractItemView *>(QLatin1String(name));
                if (view && view->isVisible())
                    files = view;
            }
            QVERIFY(files);
            const QPoint at = files->viewport()->rect().center();
            QContextMenuEvent ask(QContextMenuEvent::Mouse, at, files->viewport()->mapToGlobal(at));
            QApplication::sendEvent(files->viewport(), &ask);
        } else {
            auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("no-such-logo.png"));
            QTest::keyClick(name, Qt::Key_Return);
        }
        QVERIFY(until([&] { return done; }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(s.arrived(signOut));
        QVERIFY(until([&] { return !panel; })); // hidden at once, deleted once its loop ended
        QVERIFY(s.f.server.waitForIdle());
        QCOMPARE(s.f.count("PUT", "/api/design/logo"), 0);
    }

    // A page's save panel: the clients list's and the catalogue's CSV, which the
    // page offers itself, and a report the sheet has the server produce, whose
    // task awaits the answer. The page goes, by a business switch or a sign-out,
    // with the panel open; the panel is answered if it is still there. Nothing is
    // written, and no toast tells of a save.
    void savePanelGoneWithItsPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("signOut");
        const char *pages[] = {"clients list", "catalogue", "report sheet"};
        for (int page = 0; page < 3; ++page) {
            QTest::addRow("%s, business switch", pages[page]) << page << false;
            QTest::addRow("%s, sign-out", pages[page]) << page << true;
        }
    }
    void savePanelGoneWithItsPage()
    {
        QFETCH(int, page);
        QFETCH(bool, signOut);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("saved.csv"));
        Shown s;
        QVERIFY(s.start());
        std::function<void()> offer;
        if (page == 0) {
            s.router.go(MScreen(MScreen::Kind::clients));
            QPointer<MClientsList> list;
            QVERIFY(until([&] {
                list = s.root->findChild<MClientsList *>();
                return list && !list->shown().isEmpty();
            }));
            offer = [list] { list->exportCsv(); };
        } else if (page == 1) {
            s.router.go(MScreen(MScreen::Kind::items));
            QPointer<MItems> items;
            QVERIFY(until([&] {
                items = s.root->findChild<MItems *>();
                return items && items->model().items().has_value() && !items->model().items()->isEmpty();
            }));
            offer = [items] { items->exportCsv(); };
        } else {
            s.router.go(MScreen::reports(QStringLiteral("pnl")));
            QPointer<MReportSheet> sheet;
            QVERIFY(until([&] {
                auto *hub = s.root->findChild<MReports *>();
                sheet = hub ? hub->sheet() : nullptr;
                return sheet && sheet->isVisible();
            }));
            // The sheet the hub shows once its reads are in: a read that comes
            // later may put up a new one.
            offer = [&s] { s.root->findChild<MReports *>()->sheet()->produce(); };
        }
        QVERIFY(s.f.server.waitForIdle());
        settle();
        const QPointer<QWidget> shell = s.root->screenView();
        QVERIFY(shell);
        // What is told from the offer on: a business switch says where it went,
        // and nothing else may be said.
        QStringList told;
        QObject listening;
        connect(s.app, &AppModel::toastChanged, &listening, [&] {
            if (s.app->toast())
                told.append(s.app->toast()->text);
        });

        // The steps run from the event loop, in turns of a timer and with no wait
        // of their own inside one: a panel that waits in a loop of its own keeps
        // the offer below from returning until it is answered, and a report's
        // panel opens from within a later turn.
        QPointer<QDialog> panel;
        bool left = false;
        bool done = false;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, &watch, [&] {
            if (!left) {
                panel = qobject_cast<QFileDialog *>(openDialog());
                if (panel) {
                    left = true;
                    s.leave(signOut);
                }
                return;
            }
            if (shell)
                return; // the page is still going
            if (panel && panel->isVisible())
                answer(panel, target);
            watch.stop();
            done = true;
        });
        watch.start();
        offer();
        QVERIFY(until([&] { return done; }));
        QVERIFY(s.arrived(signOut));
        QVERIFY(until([&] { return openDialog() == nullptr; }));
        QVERIFY(s.f.server.waitForIdle());
        settle();
        // The folder answered holds nothing, under whichever name the panel kept.
        const QStringList written = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
        for (const QString &text : told)
            QVERIFY2(!signOut && text.startsWith(QStringLiteral("עברת לעסק ")), qPrintable(text));
    }

    // The row menu's "הפקה מהמסמך" opens the follow-up documents' menu. The page
    // goes while it is open, and the user then picks a type: the menu went with
    // the page, and the other business is asked nothing of a document it does
    // not have.
    void followMenuGoneWithItsPage_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("business switch") << false;
        QTest::newRow("sign-out") << true;
    }
    void followMenuGoneWithItsPage()
    {
        QFETCH(bool, signOut);
        Shown s;
        QVERIFY(s.start());
        s.router.go(MScreen(MScreen::Kind::docs));
        const QString follow = I18n::t(QStringLiteral("הפקה מהמסמך"));
        QPointer<MDeskTable> table;
        int row = -1;
        QVERIFY(until([&] {
            table = s.root->findChild<MDeskTable *>();
            if (!table || !table->isVisible())
                return false;
            for (int i = 0; i < table->rowCount() && row < 0; ++i) {
                QMenu *items = table->contextItems(i);
                if (itemOf(*items, follow))
                    row = i;
                delete items;
            }
            return row >= 0;
        }));
        table->scrollToRow(row);
        QVERIFY(s.f.server.waitForIdle());
        const QPointer<QWidget> shell = s.root->screenView();
        const QByteArray docPath = "/api/documents/" + table->rowId(row).toUtf8();
        const int readsBefore = s.f.count("GET", docPath);

        QString failure;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            QPointer<QMenu> followUp;
            if (!until([&] { return (followUp = menuHeaded(follow)) != nullptr; })) {
                failure = QStringLiteral("no follow-up menu opened");
            } else {
                failure = s.takeAway(signOut, shell);
                if (followUp && followUp->isVisible())
                    click(followUp, itemOf(*followUp, QStringLiteral("receipt")));
            }
            done = true;
        });
        const QPoint at = table->rowRect(row).center();
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &ask);
        auto *rowMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(rowMenu);
        click(rowMenu, itemOf(*rowMenu, follow));
        QVERIFY(until([&] { return done; }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(s.arrived(signOut));
        QVERIFY(until([] { return !QApplication::activePopupWidget(); }));
        QVERIFY(s.f.server.waitForIdle());
        QCOMPARE(s.f.count("GET", docPath), readsBefore);
        QCOMPARE(s.f.count("POST", "/api/documents"), 0);
    }

    // A draft's "מחיקה" in the drafts list asks first. The page goes under the
    // question and the user then confirms: the question went with its page and no
    // deletion is sent.
    void draftQuestionGoneWithItsPage_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("business switch") << false;
        QTest::newRow("sign-out") << true;
    }
    void draftQuestionGoneWithItsPage()
    {
        QFETCH(bool, signOut);
        Shown s;
        QVERIFY(s.start());
        s.router.go(MScreen(MScreen::Kind::drafts));
        const QString remove = I18n::t(QStringLiteral("מחיקה"));
        QPointer<MDeskTable> table;
        QVERIFY(until([&] {
            table = s.root->findChild<MDeskTable *>();
            return table && table->isVisible() && table->rowCount() > 0;
        }));
        QVERIFY(s.f.server.waitForIdle());
        const QPointer<QWidget> shell = s.root->screenView();
        const QPoint at = table->rowRect(0).center();
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &ask);
        auto *rowMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(rowMenu);
        QAction *item = itemOf(*rowMenu, remove);
        QVERIFY(item);
        click(rowMenu, item);
        QPointer<QDialog> box;
        QVERIFY(until([&] { return (box = openDialog()) != nullptr; }));
        QCOMPARE(s.takeAway(signOut, shell), QString());
        if (box)
            answer(box, QString());
        QVERIFY(s.arrived(signOut));
        QVERIFY(until([&] { return openDialog() == nullptr; }));
        QVERIFY(s.f.server.waitForIdle());
        QCOMPARE(s.f.count("DELETE", "/api/documents/*"), 0);
    }

    // The root goes while its toast shows and waits to expire: the toaster, hidden
    // as the root's window part goes, must not reach into the root that went (nor
    // dismiss the toast on its behalf).
    void rootGoneUnderItsToast()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // The root as a window of its own: it hides only in QWidget's destructor.
        auto *root = new MRoot(*app, router);
        root->resize(1280, 800);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
        app->toast(QStringLiteral("הטיוטה נמחקה"));
        QVERIFY(until([&] { return root->toastView()->isVisible(); }));
        delete root;
        QVERIFY(app->toast().has_value());
    }
};

PELVO_TEST_MAIN(TestDialogsGone)

#include "tst_dialogsgone.moc"
