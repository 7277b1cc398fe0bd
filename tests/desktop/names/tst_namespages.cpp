// The trading-name pages driven through their widgets over real sockets against
// the demo: the names page (the registered business, names in use with their
// tiles, the removed one with its restore button, a user without the right);
// the name form new and edited, a logo picked through the hooked open panel (too
// large, not an image and said so; a FIFO, a device and a file over the limit
// refused unread), a collision with a removed name and its restore sheet;
// removing with the uses kept or moved; and the pictures in Hebrew and English,
// light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/accountant/AccountantTestSupport.h"
#include "desktop/platform/IntakeFixtures.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"
#include "tests/HeldFifo.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/names/NamesStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MPage.h"
#include "desktop/PageTop.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Names/MBrandTile.h"
#include "Desktop/Names/MNameForm.h"
#include "Desktop/Names/MNames.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MTab.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

// The demo business's trading names and addresses, shown as they are in any language.
const QStringList NAMES_DATA = ViewkitTest::DEMO_DATA + QStringList{
    QStringLiteral("גל צילום ואירועים"), QStringLiteral("שדרות רוטשילד 22, תל אביב 6688122"), QStringLiteral("גל הדפסות"),
    QStringLiteral("המלאכה 8, חולון 5852208"), QStringLiteral("סטודיו גל הישן")};

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

bool shows(QWidget *root, const QString &text)
{
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root) && (t->text() == text || t->shown() == text))
            return true;
    }
    return false;
}

void typeInto(MFloatField *f, const QString &text)
{
    f->edit()->setFocus();
    f->edit()->selectAll();
    QTest::keyClick(f->edit(), Qt::Key_Backspace);
    ViewkitTest::typeText(f->edit(), text);
}

} // namespace

class TestNamesPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void namesPage();
    void withoutRight();
    void tiles();
    void newNameWithLogo_data();
    void newNameWithLogo();
    void logoRefusedUnread_data();
    void logoRefusedUnread();
    void collisionAndRestore();
    void copyButtonsSayWhich();
    void saveFailureStays_data();
    void saveFailureStays();
    void removeKeepOrMove_data();
    void removeKeepOrMove();
    void shots();

private:
    MNameForm *form(const QString &id);
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
    QTemporaryDir dir;
};

void TestNamesPages::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestNamesPages::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
    router = std::make_unique<MRouter>();
    router->go(MScreen(MScreen::Kind::names));
}

void TestNamesPages::cleanup()
{
    shown.reset();
    FilePanels::hooks().openFiles = nullptr;
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

MNameForm *TestNamesPages::form(const QString &id)
{
    router->go(MScreen::nameform(id));
    auto *p = new MNameForm(*app, *router, MScreen::nameform(id));
    shown.reset(p);
    p->resize(1000, 800);
    p->show();
    return p;
}

void TestNamesPages::namesPage()
{
    auto *page = new MNames(*app, *router);
    shown.reset(page);
    page->resize(1000, 800);
    page->show();
    QVERIFY(until([&] { return page->findChild<QWidget *>(QStringLiteral("namesBox")) != nullptr; }));
    QVERIFY(shows(page, BusinessStore::of(*app).business()->legalName));
    QVERIFY(page->findChild<MGroupRow *>(QStringLiteral("name:bn-photo")));
    QVERIFY(page->findChild<MGroupRow *>(QStringLiteral("name:bn-print")));
    // The names' logos are drawn in their colours: the picture of the page.
    QVERIFY(until([&] {
        for (const char *row : {"name:bn-photo", "name:bn-print"}) {
            const auto *tile = page->findChild<MGroupRow *>(QString::fromLatin1(row))->findChild<MBrandTile *>();
            if (!tile || !tile->showsPicture())
                return false;
        }
        return true;
    }));
    QVERIFY(ViewkitTest::atRest());
    const QStringList faults = ViewkitTest::layoutFaults(page);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(page->grab().save(ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("names")), QStringLiteral("names"),
                                                    QStringLiteral("he"), false)));
    // The removed name is only in the removed box, with its note and button.
    QVERIFY(!page->findChild<MGroupRow *>(QStringLiteral("name:bn-old")));
    QWidget *gone = page->findChild<QWidget *>(QStringLiteral("gone:bn-old"));
    QVERIFY(gone);
    QVERIFY(shows(page, QStringLiteral("הוסרו")));
    QVERIFY(shows(gone, QStringLiteral("2 לקוחות קבועים ממשיכים להפיק בו")));
    // A name's row opens its form; the add row a new one.
    click(page->findChild<MGroupRow *>(QStringLiteral("name:bn-print")));
    QCOMPARE(router->current().top(), MScreen::nameform(QStringLiteral("bn-print")));
    router->back();
    click(page->findChild<MGroupAction *>(QStringLiteral("addName")));
    QCOMPARE(router->current().top(), MScreen::nameform(QString()));
    router->back();
    // Restoring moves the name to the names in use.
    click(gone->findChild<QWidget *>(QStringLiteral("restore")));
    QVERIFY(until([&] { return page->findChild<MGroupRow *>(QStringLiteral("name:bn-old")) != nullptr; }));
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("נשמר")); }));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("goneBox")));
    QVERIFY(!shows(page, QStringLiteral("הוסרו")));
}

void TestNamesPages::withoutRight()
{
    Me me = *app->me();
    me.permissions.remove(QStringLiteral("settings.business"));
    AppModelTest::setMe(*app, me);
    auto *page = new MNames(*app, *router);
    shown.reset(page);
    page->resize(1000, 800);
    page->show();
    QVERIFY(until([&] { return page->findChild<QWidget *>(QStringLiteral("namesBox")) != nullptr; }));
    QVERIFY(!page->findChild<MGroupAction *>(QStringLiteral("addName")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("restore")));
    click(page->findChild<MGroupRow *>(QStringLiteral("name:bn-print")));
    QCOMPARE(router->current().top(), MScreen(MScreen::Kind::names));
    // The main row still leads to the business settings.
    click(page->findChild<MGroupRow *>(QStringLiteral("name:")));
    QCOMPARE(router->current().top(), MScreen(MScreen::Kind::settings));
}

void TestNamesPages::tiles()
{
    MBrandTile business(*app, QString(), 40);
    MBrandTile studio(*app, QStringLiteral("bn-photo"), 40);
    MBrandTile bakery(*app, QStringLiteral("bn-old"), 40, std::nullopt, std::nullopt, true);
    MBrandTile typed(*app, QString(), 30, QStringLiteral("  "));
    QCOMPARE(business.tint(), 0);
    QCOMPARE(studio.tint(), 1);
    QCOMPARE(bakery.tint(), 3);
    QCOMPARE(typed.tint(), (BusinessStore::of(*app).business()->names.size() + 1) % 4);
    QCOMPARE(typed.letter(), QStringLiteral("+"));
    QCOMPARE(bakery.letter(), QStringLiteral("ס"));
    QVERIFY(bakery.grey());
    QVERIFY(!bakery.showsPicture());
    QVERIFY(until([&] { return studio.showsPicture(); })); // its logo, fetched
    // The logo itself is drawn, in its own colours, not a blank tile.
    studio.resize(studio.sizeHint());
    const QImage drawn = studio.grab().toImage();
    // The studio's logo is its blue mark, at the edge and in the middle alike.
    for (const QPoint at : {QPoint(6, drawn.height() / 2), QPoint(drawn.width() / 2, drawn.height() / 2)}) {
        const QColor seen = drawn.pixelColor(at);
        QVERIFY2(seen.blue() > 150 && seen.red() < 120, qPrintable(seen.name()));
    }
}

void TestNamesPages::newNameWithLogo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("no logo") << "" << "נשמר" << true;
    QTest::newRow("small logo") << "small.png" << "נשמר" << true;
    QTest::newRow("logo too large") << "large.png" << "השם נשמר, אבל התמונה גדולה מ-512KB. אפשר לבחור אחרת" << false;
    QTest::newRow("not an image") << "fake.png" << "נשמר" << true;
}

void TestNamesPages::newNameWithLogo()
{
    QFETCH(QString, file);
    QFETCH(QString, toast);
    QFETCH(bool, leaves);
    if (!file.isEmpty()) {
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (file == u"small.png") {
            out.write(IntakeFixtures::encoded(IntakeFixtures::picture(64, 64), "png"));
        } else if (file == u"large.png") {
            // Noise does not compress: well over 512 KB as PNG.
            QImage noise(600, 600, QImage::Format_RGB32);
            quint32 x = 12345;
            for (int y = 0; y < noise.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
                for (int i = 0; i < noise.width(); ++i) {
                    x = x * 1664525u + 1013904223u;
                    line[i] = 0xFF000000u | (x >> 8);
                }
            }
            out.write(IntakeFixtures::encoded(noise, "png"));
        } else {
            out.write("not a picture");
        }
        out.close();
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
            return types.contains(QStringLiteral("*.png")) && !many ? QStringList{dir.filePath(file)} : QStringList();
        };
    }
    MNameForm *p = form(QString());
    QVERIFY(until([&] { return p->field(QStringLiteral("name")) != nullptr; }));
    QCOMPARE(p->framePage()->title(), QStringLiteral("שם חדש"));
    QVERIFY(!p->findChild<MGroupAction *>(QStringLiteral("removeName")));
    QVERIFY(p->saveButton()->disabled());
    typeInto(p->field(QStringLiteral("name")), QStringLiteral("  גלים הפקות "));
    QVERIFY(!p->saveButton()->disabled());
    typeInto(p->field(QStringLiteral("phone")), QStringLiteral("050-7654321"));
    if (!file.isEmpty()) {
        click(p->findChild<QWidget *>(QStringLiteral("logoButton")));
        if (file != u"fake.png")
            QVERIFY(until([&] { return p->findChild<MBrandTile *>()->showsPicture(); }));
        settle();
    }
    p->saveButton()->click();
    QVERIFY(until([&] { return toastIs(*app, toast); }));
    const auto sent = f->server.requestsTo("POST", "/api/business/names");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].json().value("name").toString(), QStringLiteral("גלים הפקות"));
    QCOMPARE(f->count("PUT", "/api/business/names/*"), file == u"small.png" ? 1 : 0);
    QCOMPARE(router->current().top() == MScreen(MScreen::Kind::names), leaves);
    if (!leaves) {
        // The page stays, now on the saved name: the remove box shows and the next save updates.
        QVERIFY(until([&] { return p->findChild<MGroupAction *>(QStringLiteral("removeName")) != nullptr; }));
        QVERIFY(!p->savedId().isEmpty());
        QCOMPARE(p->framePage()->title(), QStringLiteral("גלים הפקות"));
    }
}

void TestNamesPages::logoRefusedUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("toast");
    const QString unreadable = QStringLiteral("לא הצלחנו לפתוח את הקובץ");
    QTest::newRow("a FIFO") << "fifo" << unreadable;
    QTest::newRow("a device that never ends") << "device" << unreadable;
    QTest::newRow("a byte over the limit") << "over" << QStringLiteral("הקובץ גדול מ-60MB");
    QTest::newRow("no picture, named as one") << "text" << QStringLiteral("אפשר להעלות קובץ תמונה בלבד");
}

// The logo is read as the other pickers read: a FIFO named like a picture never
// holds a pool thread, a device is no file, a file over the limit is refused by
// its size, and bytes that are no picture are refused as such, each said; no
// logo is taken.
void TestNamesPages::logoRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, toast);
    TestFiles::HeldFifo fifo(dir.filePath(kind + QStringLiteral(" logo.png"))); // a FIFO of the row's own
    QVERIFY(fifo.made());
    QString path = fifo.path();
    if (kind == u"device") {
        path = QStringLiteral("/dev/zero");
    } else if (kind == u"over") {
        path = dir.filePath(QStringLiteral("big.png"));
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(UploadFile::MAX_ON_DISK + 1)); // sparse
    } else if (kind == u"text") {
        path = dir.filePath(QStringLiteral("notes.png"));
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(notes.write("not a picture at all\n") > 0);
    }
    FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    MNameForm *p = form(QString());
    QVERIFY(until([&] { return p->field(QStringLiteral("name")) != nullptr; }));
    click(p->findChild<QWidget *>(QStringLiteral("logoButton")));
    QVERIFY(until([&] { return toastIs(*app, toast); }));
    QVERIFY(!fifo.rescued());
    QVERIFY(!p->findChild<MBrandTile *>()->showsPicture());
}

void TestNamesPages::collisionAndRestore()
{
    MNameForm *p = form(QStringLiteral("bn-print"));
    QVERIFY(until([&] { return p->field(QStringLiteral("name")) != nullptr; }));
    QCOMPARE(p->field(QStringLiteral("name"))->text(), QStringLiteral("גל הדפסות"));
    QCOMPARE(p->framePage()->title(), QStringLiteral("גל הדפסות"));
    QCOMPARE(p->field(QStringLiteral("addr"))->text(), QStringLiteral("המלאכה 8, חולון 5852208"));
    typeInto(p->field(QStringLiteral("name")), QStringLiteral("סטודיו גל הישן"));
    p->saveButton()->click();
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"restoreSheet"; }));
    QVERIFY(shows(p->sheet(), QStringLiteral("סטודיו גל הישן")));
    QVERIFY(shows(p->sheet(), QStringLiteral("השם הזה הוסר בעבר. להחזיר אותו?")));
    p->sheet()->findChild<MBtn *>(QStringLiteral("confirmRestore"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("נשמר")); }));
    QVERIFY(until([&] { return router->current().top() == MScreen(MScreen::Kind::names); }));
    QCOMPARE(f->count("POST", "/api/business/names/bn-old/restore"), 1);
    QVERIFY(f->server.requestsTo("POST", "/api/business/names/bn-old/restore").first().body.isEmpty());
    QVERIFY(!BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-old"))->hidden);
    QCOMPARE(BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-print"))->name, QStringLiteral("גל הדפסות"));
}

// A save that failed tells why on the form, over its button, after the toast is
// gone, until the next save: the server's words, or that the name may have been
// saved.
void TestNamesPages::copyButtonsSayWhich()
{
    MNameForm *p = form(QString());
    QVERIFY(until([&] {
        return p->findChild<MBtn *>(QStringLiteral("sameContact")) && p->findChild<MBtn *>(QStringLiteral("sameBank"));
    }));
    // Both say "as in the main business": a reader hears which details each copies,
    // in the interface's language, following a change of it.
    const QList<std::pair<const char *, QString>> copies{{"sameContact", QStringLiteral("פרטי קשר")},
                                                         {"sameBank", QStringLiteral("פרטי בנק במסמך")}};
    const auto hebrew = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("he")}) {
        ViewkitTest::useLang(lang);
        QEvent change(QEvent::LanguageChange); // as the window is told of the switch
        QCoreApplication::sendEvent(p->window(), &change);
        for (const auto &[name, details] : copies) {
            QWidget *copy = p->findChild<MBtn *>(QLatin1String(name));
            QCOMPARE(QAccessible::queryAccessibleInterface(copy)->text(QAccessible::Description), I18n::t(details));
        }
    }
}

void TestNamesPages::saveFailureStays_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("told");
    QTest::newRow("a refusal") << ScriptedReply::error(422, QStringLiteral("bad_phone"), QStringLiteral("מספר הטלפון אינו תקין."))
                               << QStringLiteral("מספר הטלפון אינו תקין.");
    QTest::newRow("a lost answer") << ScriptedReply::closeConnection() << QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");
}

void TestNamesPages::saveFailureStays()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, told);
    MNameForm *p = form(QStringLiteral("bn-print"));
    QVERIFY(until([&] { return p->field(QStringLiteral("phone")) != nullptr; }));
    const auto failure = [&] {
        auto *line = p->findChild<MText *>(QStringLiteral("saveFailure"));
        return line ? line->shown() : QStringLiteral("<none>");
    };
    QCOMPARE(failure(), QStringLiteral("<none>"));
    typeInto(p->field(QStringLiteral("phone")), QStringLiteral("03-5550000"));
    f->server.queue("PUT", "/api/business/names/bn-print", {reply});
    p->saveButton()->click();
    QVERIFY(until([&] { return !AppStores::of(*app).feature<NamesStore>().saving(); }));
    QVERIFY(toastIs(*app, told));
    QCOMPARE(failure(), told);
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(p->findChild<MText *>(QStringLiteral("saveFailure")))->role(), QAccessible::Notification);
    QCOMPARE(router->current().top(), MScreen::nameform(QStringLiteral("bn-print")));
    p->saveButton()->click();
    QCOMPARE(failure(), QStringLiteral("<none>"));
    QVERIFY(until([&] { return router->current().top() == MScreen(MScreen::Kind::names); }));
    QCOMPARE(failure(), QStringLiteral("<none>"));
}

void TestNamesPages::removeKeepOrMove_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("moved to the main name") << false;
    QTest::newRow("kept") << true;
}

void TestNamesPages::removeKeepOrMove()
{
    QFETCH(bool, keep);
    MNameForm *p = form(QStringLiteral("bn-photo"));
    QVERIFY(until([&] { return p->findChild<MGroupAction *>(QStringLiteral("removeName")) != nullptr; }));
    click(p->findChild<MGroupAction *>(QStringLiteral("removeName")));
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"removeSheet"; }));
    QVERIFY(p->sheet()->findChild<QWidget *>(QStringLiteral("usesCard")));
    QVERIFY(shows(p->sheet(), QStringLiteral("טיוטות מסמכים")));
    QVERIFY(shows(p->sheet(), mainName(BusinessStore::of(*app).business())));
    if (keep) {
        click(p->sheet()->findChild<QWidget *>(QStringLiteral("choiceKeep")));
        QVERIFY(until([&] { return p->sheet() != nullptr; }));
    }
    p->sheet()->findChild<MBtn *>(QStringLiteral("confirmRemove"))->click();
    QVERIFY(until([&] { return router->current().top() == MScreen(MScreen::Kind::names); }));
    const auto sent = f->server.requestsTo("DELETE", "/api/business/names/*");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].target.endsWith("?keep=1"), keep);
    QVERIFY(BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-photo"))->hidden);
}

void TestNamesPages::shots()
{
    const QDir out = ViewkitTest::shotsDir(QStringLiteral("names"));
    QStringList faults;
    // The page is checked as a whole; with a sheet open, the sheet alone (the page
    // lies under its scrim).
    const auto shoot = [&](QWidget &host, const QString &name, const QString &lang, bool dark, QWidget *checked = nullptr) {
        settle();
        QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(out, name, lang, dark)));
        const QString report = ViewkitTest::layoutReport(checked ? checked : &host, name);
        if (!report.isEmpty())
            faults.append(report);
        const QString hebrew = ViewkitTest::hebrewReport(checked ? checked : &host, lang, name, NAMES_DATA);
        if (!hebrew.isEmpty())
            faults.append(hebrew);
    };
    // The description and the hint open the page with its standard top spacing,
    // as every page's first line does: the title is in the bar above the frame.
    const auto atPageTop = [](QWidget *root, const QString &source) {
        return ViewkitTest::textTopInPage(root, source) == std::optional<int>(MPage::MARGIN_TOP);
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            {
                QWidget host;
                ViewkitTest::pageHost(host);
                auto *names = new MNames(*app, *router, &host);
                host.resize(1000, 760);
                names->resize(host.size());
                host.show();
                QVERIFY(until([&] { return names->findChild<QWidget *>(QStringLiteral("goneBox")) != nullptr; }));
                QVERIFY(atPageTop(names, QStringLiteral("השמות שמהם אפשר להפיק מסמכים, כולם על מספר עוסק אחד")));
                // The main name's chip names it the main one, not the home screen.
                auto *mainRow = names->findChild<MGroupRow *>(QStringLiteral("name:"));
                QVERIFY(mainRow && mainRow->chipView());
                const QList<ViewkitTest::DrawnText> chip = ViewkitTest::drawnTexts(mainRow->chipView());
                QVERIFY(!chip.isEmpty());
                QCOMPARE(chip.first().text.trimmed(), lang == u"he" ? QStringLiteral("ראשי") : QStringLiteral("Main"));
                shoot(host, QStringLiteral("names"), lang, dark);
            }
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *edit = new MNameForm(*app, *router, MScreen::nameform(QStringLiteral("bn-photo")), &host);
            host.resize(1000, 760);
            edit->resize(host.size());
            host.show();
            QVERIFY(until([&] { return edit->field(QStringLiteral("name")) != nullptr; }));
            QVERIFY(atPageTop(edit, QStringLiteral("מה שיישאר ריק יילקח מהעסק הרשום")));
            shoot(host, QStringLiteral("nameform"), lang, dark);
            click(edit->findChild<MGroupAction *>(QStringLiteral("removeName")));
            QVERIFY(until([&] { return edit->sheet() != nullptr; }));
            shoot(host, QStringLiteral("nameform-remove"), lang, dark, edit->sheet()->panel());
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestNamesPages)
#include "tst_namespages.moc"
