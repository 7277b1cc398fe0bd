// The PDF peek layer, the business switcher against the demo business, and the
// keyboard tab order, on the real widgets.

#include "Core/ui/AppStores.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"
#include "Core/ui/support/SupportStore.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Window/MBusinessSwitcher.h"
#include "Desktop/Window/MDeskPeekLayer.h"
#include "Desktop/Window/PdfKitView.h"
#include "desktop/ShellTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QBuffer>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTest>

using namespace ShellTest;
using namespace ModelTest;

namespace {

// Draws the text on one page and returns the finished PDF bytes, so the peek test needs no file on
// disk. Different texts give different bytes, and the layer's reload check depends on that.
QByteArray pdfWith(const QString &text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter p(&writer);
    p.drawText(QPointF(200, 200), text);
    // Ending the painter makes the writer put the rest of the document into the buffer. It has to
    // happen before the bytes are handed back, or they could hold an unfinished PDF.
    p.end();
    return bytes;
}

} // namespace

// The tests share one model signed in to the demo business, and Qt Test runs them in the order
// they stand here. The role test therefore puts back the user and the business list it replaced.
// The switching test may leave another business open, because the tab order test after it works on
// a window of its own and reads no model.
class TestShellCustomer : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    // Null until initTestCase has signed in. It belongs with the fixture, so it must not be used
    // once cleanupTestCase has reset that.
    AppModel *app = nullptr;
    QList<QUrl> opened;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        // Links go into the list instead of out to the desktop. The lambda holds this object,
        // which is why cleanupTestCase takes the opener away again.
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
        f = std::make_unique<Fixture>();
        // The helper answers with a text that is empty on success, so a failed sign-in shows its
        // reason in the comparison.
        QCOMPARE(signInToDemo(*f, app), QString());
    }
    void init()
    {
        opened.clear();
    }
    void cleanupTestCase()
    {
        WebOpen::setOpener(nullptr);
        f.reset();
    }

    // The peek is driven through the store alone: setting data opens the layer, and each way of
    // closing it is checked by the data being gone from the store.
    void peekOpensAndCloses()
    {
        QWidget window;
        window.resize(1000, 900);
        MDeskPeekLayer layer(*app, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!layer.isVisible());
        QVERIFY(!layer.pdfView()); // no PDF view (and no PDF module) before the first peek
        const QByteArray one = pdfWith(QStringLiteral("one"));
        const QByteArray two = pdfWith(QStringLiteral("two"));
        AppStores::of(*app).feature<DeskPeek>().setData(one);
        AppStores::of(*app).feature<DeskPeek>().setTitle(QStringLiteral("חשבונית מס | 1001 · דנה"));
        QVERIFY(layer.isVisible());
        QCOMPARE(layer.shownTitle(), QStringLiteral("חשבונית מס | 1001 · דנה"));
        QCOMPARE(layer.panel()->size(), QSize(720, 820));
        // The count is taken as a base, so the checks below measure the change and not how many
        // loads the first opening took.
        const int loads = layer.pdfView()->loads();
        QCOMPARE(layer.pdfView()->document()->pageCount(), 1);
        // The same bytes again must not load the document a second time, while other bytes load it
        // exactly once more and leave the layer open.
        AppStores::of(*app).feature<DeskPeek>().setData(one);
        QCOMPARE(layer.pdfView()->loads(), loads);
        AppStores::of(*app).feature<DeskPeek>().setData(two);
        QCOMPARE(layer.pdfView()->loads(), loads + 1);
        QVERIFY(layer.isVisible());
        // A click inside the panel leaves it; one on the dimming closes it.
        QTest::mouseClick(layer.panel(), Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(AppStores::of(*app).feature<DeskPeek>().data());
        QTest::mouseClick(&layer, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!AppStores::of(*app).feature<DeskPeek>().data());
        QVERIFY(!layer.isVisible());
        // Closing clears the data and leaves the title as it was.
        QCOMPARE(AppStores::of(*app).feature<DeskPeek>().title(), QStringLiteral("חשבונית מס | 1001 · דנה"));
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space}) {
            // The key pressed in the previous round closed the layer, so each round opens it anew.
            AppStores::of(*app).feature<DeskPeek>().setData(one);
            QVERIFY(layer.isVisible());
            QTest::keyClick(&layer, key);
            QVERIFY(!AppStores::of(*app).feature<DeskPeek>().data());
        }
        AppStores::of(*app).feature<DeskPeek>().setData(one);
        layer.closeButton()->click();
        QVERIFY(!AppStores::of(*app).feature<DeskPeek>().data());
    }

    // An owner or a blank role key gives no line at all, whatever the role name says. The
    // accountant, bookkeeper and partner keys have wordings of their own here with a blank role
    // name. The viewer key shows the business's role name, or a general word when that is blank.
    void guestLineNamesTheRole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("roleKey");
        QTest::addColumn<QString>("roleName");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("expected");
        // The right-to-left mark opens each Hebrew line, so the line keeps its direction even when
        // it begins with Latin letters, as the e-mail row does. The English row expects no mark.
        const QString rlm = QString(QChar(0x200F));
        QTest::newRow("owner") << "he" << "owner" << "" << "דנה לוי" << "<none>";
        QTest::newRow("blank key") << "he" << "" << "בעלים" << "דנה לוי" << "<none>";
        // The leading and doubled spaces are the point: the line takes the first word of the name,
        // and a plain split at spaces would find an empty one first.
        QTest::newRow("accountant") << "he" << "accountant" << "" << "  דנה  לוי" << rlm + "דנה · הרשאת מייצג";
        QTest::newRow("bookkeeper") << "he" << "bookkeeper" << "" << "דנה" << rlm + "דנה · הרשאת תפעול שוטף";
        QTest::newRow("other role") << "he" << "viewer" << "צופה" << "דנה" << rlm + "דנה · צופה";
        QTest::newRow("blank role name") << "he" << "viewer" << "" << "דנה" << rlm + "דנה · מורשה";
        // A name of nothing but spaces counts as missing, and the user's e-mail address takes its
        // place in full.
        QTest::newRow("no name") << "he" << "partner" << "" << " " << rlm + "dana@example.com · הרשאת שותפים";
        QTest::newRow("english") << "en" << "viewer" << "Viewer" << "Dana Levi" << "Dana · Viewer";
    }
    void guestLineNamesTheRole()
    {
        QFETCH(QString, lang);
        QFETCH(QString, roleKey);
        QFETCH(QString, roleName);
        QFETCH(QString, fullName);
        QFETCH(QString, expected);
        useLang(lang);
        // The user and the list are copied before they are replaced, because the switching test
        // needs the demo's own: it counts five businesses and reads the user's flag.
        const std::optional<Me> me = app->me();
        const std::optional<Business> biz = BusinessStore::of(*app).business();
        const QList<BusinessRef> refs = app->businesses();
        Me who = user(QStringLiteral("u1"));
        who.fullName = fullName;
        AppModelTest::setMe(*app, who);
        // The list's one entry carries the id of the business that is open, so the row's role key
        // and role name are those of the current business.
        AppModelTest::setBusinesses(*app, {BusinessRef{biz->id, QStringLiteral("א"), QString(), roleName, roleKey, QString()}});
        const std::optional<QString> line = MBusinessSwitcher::guestWho(*app);
        QCOMPARE(line.value_or(QStringLiteral("<none>")), expected);
        AppModelTest::setMe(*app, me);
        AppModelTest::setBusinesses(*app, refs);
        useLang(QStringLiteral("he"));
    }

    // The menu is built without being shown and its entries are triggered directly, so no pop-up
    // has to be handled.
    void switcherMenuSwitchesTheDemoBusiness()
    {
        MRouter router;
        MBusinessSwitcher switcher(*app, router);
        QCOMPARE(app->businesses().size(), 5);
        const QString first = BusinessStore::of(*app).business()->id;
        std::unique_ptr<QMenu> menu(switcher.makeMenu(nullptr));
        const QStringList entries = titles(menu.get());
        // The heading is an entry of its own, not text drawn over a separator.
        const QAction *heading = menu->actions().constFirst();
        QVERIFY(!heading->isSeparator());
        QCOMPARE(heading->text(), QStringLiteral("החלפת עסק"));
        QVERIFY(!heading->isEnabled());
        QVERIFY(entries.contains(QStringLiteral("הגדרות העסק")));
        QVERIFY(entries.contains(QStringLiteral("יציאה")));
        QVERIFY(!entries.contains(QStringLiteral("ניהול המערכת")));
        // The chat entry must be there exactly when the user's flag is set, so this holds for
        // either value the demo user has.
        QCOMPARE(entries.contains(QStringLiteral("צ׳אט אנושי ישיר")), app->me()->supportWhatsApp);
        QAction *other = nullptr;
        int checked = 0;
        for (QAction *a : menu->actions()) {
            // Business entries carry their id as data. The heading and the commands carry none and
            // are passed over.
            if (a->data().toString().isEmpty())
                continue;
            if (a->isChecked()) {
                ++checked;
                QCOMPARE(a->data().toString(), first);
            } else {
                other = a;
            }
        }
        // One tick and no more, on the open business. The loop also leaves the last unticked
        // business in other, for the switch below.
        QCOMPARE(checked, 1);
        QVERIFY(other);
        action(menu.get(), QStringLiteral("משתמשים והרשאות"))->trigger();
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::users));
        // The support entry only with the user's flag; it opens the chat.
        Me me = *app->me();
        me.supportWhatsApp = true;
        AppModelTest::setMe(*app, me);
        // A new menu is needed because the entries are chosen when a menu is made; the first one
        // was built before the flag was set.
        std::unique_ptr<QMenu> withChat(switcher.makeMenu(nullptr));
        action(withChat.get(), QStringLiteral("צ׳אט אנושי ישיר"))->trigger();
        QVERIFY(SupportChat::shared().open());
        // The chat object is shared by the whole process, so it is closed again here.
        SupportChat::shared().setOpen(false);
        other->trigger();
        // The switch finishes later. The business may be absent on the way, so it is tested before
        // its id is read.
        QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id != first; }));
        QCOMPARE(BusinessStore::of(*app).business()->id, other->data().toString());
    }

    void tabMovesInReadingOrder()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        QList<QLineEdit *> edits;
        for (int i = 0; i < 3; ++i) {
            edits.append(new QLineEdit);
            grid->addWidget(edits.last(), 0, i);
        }
        auto *below = new QPlainTextEdit;
        grid->addWidget(below, 1, 0);
        auto *readOnly = new QLineEdit;
        readOnly->setReadOnly(true);
        grid->addWidget(readOnly, 1, 1);
        auto *hidden = new QLineEdit;
        grid->addWidget(hidden, 1, 2);
        hidden->hide();
        // The direction is fixed so that the columns stay where they are: edits[0] is leftmost in
        // both languages, and the language alone changes the reading order.
        window.setLayoutDirection(Qt::LeftToRight);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        useLang(QStringLiteral("he"));
        QList<QWidget *> he = MTabOrder::readingOrder(MTabOrder::fields(&window));
        // Hebrew reads the top row from the right, so column 2 comes first, then 1 and 0, and the
        // row below follows. The read-only and the hidden field are left out in both languages.
        QCOMPARE(he, (QList<QWidget *>{edits[2], edits[1], edits[0], below}));
        useLang(QStringLiteral("en"));
        QList<QWidget *> en = MTabOrder::readingOrder(MTabOrder::fields(&window));
        QCOMPARE(en, (QList<QWidget *>{edits[0], edits[1], edits[2], below}));

        window.activateWindow();
        edits[2]->setFocus();
        // With English in force the order is edits 0, 1, 2, below. Tab goes from edits[2] to below
        // and wraps to edits[0]; Shift-Tab from there wraps back to below.
        QVERIFY(MTabOrder::handleTab(edits[2], false, Qt::NoModifier));
        QCOMPARE(QApplication::focusWidget(), below);
        QVERIFY(MTabOrder::handleTab(below, false, Qt::NoModifier));
        QCOMPARE(QApplication::focusWidget(), edits[0]);
        QVERIFY(MTabOrder::handleTab(edits[0], true, Qt::ShiftModifier));
        QCOMPARE(QApplication::focusWidget(), below);
        // Tab with Control is not taken, and the false result leaves the key to others.
        QVERIFY(!MTabOrder::handleTab(edits[0], false, Qt::ControlModifier));
        // A claim runs its action on Tab; Shift-Tab still moves; another id's release keeps it.
        int ran = 0;
        const QUuid mine = QUuid::createUuid();
        MTabOrder::take(mine, [&ran] { ++ran; });
        // Releasing an id that holds no claim must not drop the claim held by mine.
        MTabOrder::release(QUuid::createUuid());
        QVERIFY(MTabOrder::handleTab(edits[1], false, Qt::NoModifier));
        QCOMPARE(ran, 1);
        QVERIFY(MTabOrder::handleTab(edits[1], true, Qt::ShiftModifier));
        QCOMPARE(QApplication::focusWidget(), edits[0]);
        MTabOrder::release(mine);
        QVERIFY(MTabOrder::handleTab(edits[2], false, Qt::NoModifier));
        // The count stays at 1, since after the release Tab no longer runs the action.
        QCOMPARE(ran, 1);
        useLang(QStringLiteral("he"));
    }
};

PELVO_TEST_MAIN(TestShellCustomer)
#include "tst_shell_customer.moc"
