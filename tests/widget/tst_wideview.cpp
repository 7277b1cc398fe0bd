// The widget's window for every state in every language, light and dark, drawn to
// PNG (<build>/shots/widget) under the layout check; its direction, rows and
// lateness lines; and where each click leads, through a hooked opener.

#include "Appearance.h"
#include "PelvoWindow.h"
#include "WideView.h"
#include "WidgetLinks.h"
#include "WidgetParts.h"
#include "WidgetTestSupport.h"
#include "WidgetTexts.h"
#include "desktop/LayoutCheck.h"
#include "tests/TestMain.h"
#include "tests/server/Hang.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QTest>

namespace {

// render_data() makes five rows for each of these, and everyTextHeard() runs on the same rows, so
// a code added here adds five cases to both tests and ten pictures to the shots.
const QStringList LANGS = {QStringLiteral("he"), QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("ru")};

// Three charges, although the window shows two rows: rows() relies on the third to see that it is
// left out. The ids d-1042, d-1047 and b-demo-1 are repeated in the links the click and keyboard
// tests expect, so they change together.
WidgetData demoData()
{
    // The fields are filled by position. 12480.5 is the amount the "debt" tile must show and 38650
    // the one for "income"; in a row, the last number is the days late, so only the first row is
    // late.
    return WidgetData{"b-demo-1", "2026-03", 12480.5, 4, 1, 38650,
                      {WidgetRow{"d-1042", "כרמל עיצובים", 3510, "2026-02-28", 15},
                       WidgetRow{"d-1047", "Oren & Co", 2400, "2026-03-20", 0},
                       WidgetRow{"d-1050", "שלישי", 100, "2026-03-30", 0}}};
}

// Stamps the entry with the present time. The data may be std::nullopt, which stands for an entry
// without figures, whatever its state.
PelvoEntry entryOf(WidgetState state, const QString &lang, std::optional<WidgetData> data)
{
    return PelvoEntry{QDateTime::currentDateTime(), std::move(data), state, lang};
}

// Finds the build folder by its CMakeCache.txt, makes shots/widget under it and returns that
// folder. The result of mkpath is not looked at here; a folder that could not be made shows up
// when a caller's image.save() fails.
QDir shots()
{
    QDir dir(QCoreApplication::applicationDirPath());
    // The folder is tested before each step up, and at most four steps are taken. From
    // <build>/tests/widget, for example, two steps reach <build>; if nothing is found, the folder
    // reached last is used.
    for (int up = 0; up < 4 && !QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt"))); ++up)
        dir.cdUp();
    dir.mkpath(QStringLiteral("shots/widget"));
    return QDir(dir.filePath(QStringLiteral("shots/widget")));
}

// Lays the widget out and paints it into an image without showing it. Several tests call this only
// for the layout and drop the image, because positions and fitted texts mean nothing until it has
// run.
QImage grab(QWidget *w)
{
    // Qt polishes a widget when it is first shown; one that is only rendered has to be asked, or
    // its sizes could be taken before its final style and font.
    w->ensurePolished();
    if (w->layout())
        w->layout()->activate();
    // Delivers the layout requests still queued, so that the size read for the image on the next
    // line is the settled one.
    QCoreApplication::sendPostedEvents();
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // At ratio 1 an image pixel is a widget coordinate, which is what lets tests read
    // pixelColor(2, 2) as the point (2, 2) of the window.
    image.setDevicePixelRatio(1);
    w->render(&image);
    return image;
}

// Searches the whole tree under root and gives nullptr when nothing has the name; tests use that
// to prove a part absent. Names such as "figure" or "amount" occur in more than one part, so the
// part is looked up first and the child inside it.
QWidget *named(QWidget *root, const QString &name)
{
    return root->findChild<QWidget *>(name);
}

} // namespace

// Runs each test against a window or view of its own. What they share is the list of opened links,
// filled by the hook that init() installs, and the application-wide colour scheme; init() and
// cleanup() reset both around every data row, so the order of the tests does not matter. A
// function ending in _data supplies the rows for the test of the same name.
class TestWideView : public QObject
{
    Q_OBJECT

    QList<QUrl> opened;

private Q_SLOTS:
    void init()
    {
        opened.clear();
        // The hook takes the place of really opening a link and holds this object's pointer, so it
        // must not stay installed after the test; cleanup() removes it.
        Links::opener() = [this](const QUrl &link) { opened.append(link); };
    }
    // QtTest calls this after a failed row too. A check that fails during render()'s dark pass
    // returns at once, and without the reset here the next test would start in the dark scheme.
    void cleanup()
    {
        Links::opener() = nullptr;
        Appearance::shared().setDark(false);
    }

    // The values of a row follow the order of the columns. An empty message also tells the tests
    // to expect rows in place of a message, so a row without one needs data with at least two
    // charges.
    void render_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PelvoEntry>("entry");
        QTest::addColumn<QString>("message"); // empty: rows shown
        for (const QString &lang : LANGS) {
            const QByteArray l = lang.toLatin1();
            QTest::addRow("ok %s", l.constData()) << "ok" << entryOf(WidgetState::ok, lang, demoData()) << QString();
            // Signed in, with income of 900 but no charge: the state is ok, and still a message
            // stands where the rows would be. The debt of 0 counts as a figure, so its tile must
            // not be blank.
            QTest::addRow("no rows %s", l.constData()) << "norows"
                                         << entryOf(WidgetState::ok, lang, WidgetData{"b", "2026-03", 0, 0, 0, 900, {}})
                                         << T::tr(QStringLiteral("אין חיובים פתוחים"), lang);
            // Without data the tiles must stay empty; signedOutKeepsTiles() covers the same state
            // with figures.
            QTest::addRow("signed out %s", l.constData()) << "signedout" << entryOf(WidgetState::signedOut, lang, std::nullopt)
                                            << T::tr(QStringLiteral("כניסה ל-Pelvo"), lang);
            QTest::addRow("loading %s", l.constData()) << "loading" << entryOf(WidgetState::loading, lang, std::nullopt)
                                         << T::tr(QStringLiteral("טוענים…"), lang);
            QTest::addRow("sample %s", l.constData()) << "sample" << entryOf(WidgetState::ok, lang, WidgetData::sample()) << QString();
        }
    }
    // Draws the entry in a new window for each scheme. The picture is saved before the layout and
    // content checks, so a failure in those leaves an image to look at.
    void render()
    {
        QFETCH(QString, name);
        QFETCH(PelvoEntry, entry);
        QFETCH(QString, message);
        for (bool dark : {false, true}) {
            Appearance::shared().setDark(dark);
            PelvoWindow window;
            window.showEntry(entry);
            const QImage image = grab(&window);
            // The language and scheme are part of the file name, for example
            // widget-norows-ru-dark.png. A name may therefore repeat between languages, but two
            // rows of one language need different names.
            const QString file = shots().filePath(
                QStringLiteral("widget-%1-%2-%3.png").arg(name, entry.lang, dark ? QStringLiteral("dark") : QStringLiteral("light")));
            QVERIFY(image.save(file));
            // A point close to the corner, clear of every part, shows the card's background, which
            // proves that the window was painted in the scheme set above.
            QCOMPARE(image.pixelColor(2, 2), WColor::card.resolve(dark));
            // The loading text ends in its ellipsis: it is not cut.
            const ViewkitTest::LayoutAllow allow{[](const QString &t, const QWidget *) {
                // An ending ellipsis alone is not enough: the text must also be one of the four
                // loading texts. A customer's name cut to "Oren…" matches none of them and is
                // still reported.
                return t.endsWith(QStringLiteral("…")) && !t.startsWith(QStringLiteral("…")) && (t == QStringLiteral("טוענים…") || t.contains(QStringLiteral("التحميل")) || t == QStringLiteral("Loading…") || t == QStringLiteral("Загрузка…"));
            }, {}};
            const QStringList faults = ViewkitTest::layoutFaults(&window, allow);
            QVERIFY2(faults.isEmpty(), qPrintable(file + u'\n' + faults.join(u'\n')));
            // The expected side comes from WideView::rtl() itself, so this proves only that the
            // view follows that function. direction() checks the outcome against values written
            // out by hand.
            QCOMPARE(int(window.view()->layoutDirection()),
                     int(WideView::rtl(entry.lang) ? Qt::RightToLeft : Qt::LeftToRight));
            QCOMPARE(window.toolTip(), PelvoWindow::description(entry.lang));
            // Figures only where there are some: signed out or loading, the tiles hold no amount.
            for (const QString &tile : {QStringLiteral("debt"), QStringLiteral("income")}) {
                const auto *figure = named(&window, tile)->findChild<WText *>(QStringLiteral("figure"));
                QVERIFY(figure);
                // The text is empty exactly when the entry has no data. An amount of zero is data
                // and must be shown.
                QCOMPARE(figure->text().isEmpty(), !entry.data.has_value());
            }
            // qobject_cast passes a null pointer through, so a window without a message gives
            // nullptr here, which the first branch requires.
            auto *shownMessage = qobject_cast<WText *>(named(&window, QStringLiteral("message")));
            if (message.isEmpty()) {
                QVERIFY(!shownMessage);
                QVERIFY(named(&window, QStringLiteral("row1")));
            } else {
                QVERIFY(shownMessage);
                QCOMPARE(shownMessage->text(), message);
                QVERIFY(!named(&window, QStringLiteral("row0")));
            }
        }
    }

    // The tile column stands on the leading side: right in Hebrew and Arabic.
    void direction_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("tilesRight");
        QTest::newRow("he") << "he" << true;
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("en") << "en" << false;
        QTest::newRow("ru") << "ru" << false;
        // An unlisted language must still give a complete window, laid out from left to right.
        QTest::newRow("a code of no table") << "fr" << false;
    }
    void direction()
    {
        QFETCH(QString, lang);
        QFETCH(bool, tilesRight);
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, lang, demoData()));
        // The window is never shown in this test, so this call is what puts the parts in place
        // before their positions are read.
        grab(&window);
        // Both left edges are taken in window coordinates, since positions relative to different
        // parents could not be compared. The window's x axis is not mirrored, so a larger x is
        // further right in every language.
        const int tiles = named(&window, QStringLiteral("debt"))->mapTo(&window, QPoint()).x();
        const int list = named(&window, QStringLiteral("row0"))->mapTo(&window, QPoint()).x();
        QCOMPARE(tiles > list, tilesRight);
    }

    // The first two rows in the data's order, a long name cut beside its whole amount,
    // and each lateness line in its words and colour.
    void rows()
    {
        // A changed copy: the long name and the seven-digit amount compete for the width of the
        // first row, while the second row stays as it was.
        WidgetData d = demoData();
        d.oldest[0].name = QStringLiteral("שם ארוך מאוד של לקוח שלא נכנס בשורה אחת בשום אופן");
        d.oldest[0].open = 1234567;
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, QStringLiteral("he"), d));
        grab(&window);
        QVERIFY(!named(&window, QStringLiteral("row2")));
        QWidget *first = named(&window, QStringLiteral("row0"));
        auto *name = first->findChild<WText *>(QStringLiteral("name"));
        auto *amount = first->findChild<WText *>(QStringLiteral("amount"));
        QVERIFY(name->fittedText().endsWith(QStringLiteral("…")));
        QCOMPARE(amount->fittedText(), money0(1234567));
        // A width equal to the size hint means that the layout took all the missing room from the
        // name and none from the amount.
        QCOMPARE(amount->width(), amount->sizeHint().width());
        // The link is built from the ids, so the changed name and amount leave it as it was.
        QCOMPARE(qobject_cast<LinkArea *>(first)->link(), Links::doc(QStringLiteral("d-1042"), QStringLiteral("b-demo-1")));
        auto *second = qobject_cast<LinkArea *>(named(&window, QStringLiteral("row1")));
        QCOMPARE(second->findChild<WText *>(QStringLiteral("name"))->text(), QStringLiteral("Oren & Co"));
        QImage image = grab(&window);
        QVERIFY(image.save(shots().filePath(QStringLiteral("widget-longname-he-light.png"))));
    }

    // The days are wrapped in qint64 because QtTest requires the value's type to match the
    // column's; a plain int would not. Plain string literals are stored as QString.
    void lateness_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("not late: day/month") << "2026-03-15" << qint64(0) << "he" << "לתשלום עד 15/03" << false;
        QTest::newRow("not late in English") << "2026-03-05" << qint64(0) << "en" << "Due by 05/03" << false;
        // A negative count takes the wording of zero, with the date, and never a text such as "-3
        // days late".
        QTest::newRow("below zero counts as not late") << "2026-03-15" << qint64(-3) << "en" << "Due by 15/03" << false;
        QTest::newRow("a date of another form as it is") << "15.03.2026" << qint64(0) << "he" << "לתשלום עד 15.03.2026" << false;
        // Split at the hyphens, this gives 2026, an empty piece, 03 and 15. With the empty piece
        // dropped, month and day are again second and third, hence 15/03.
        QTest::newRow("empty pieces dropped") << "2026--03-15" << qint64(0) << "en" << "Due by 15/03" << false;
        // The words stay, with their trailing space, when there is no date to put after them.
        QTest::newRow("no date") << "" << qint64(0) << "en" << "Due by " << false;
        // In the program's words (I18n::plural of the same texts), each language's forms.
        QTest::newRow("one day") << "2026-03-15" << qint64(1) << "he" << "באיחור יום אחד" << true;
        // Hebrew writes two days with the numeral here, while the Arabic row below expects a dual
        // form without one.
        QTest::newRow("two days") << "2026-03-15" << qint64(2) << "he" << "באיחור 2 ימים" << true;
        QTest::newRow("28 days") << "2026-03-15" << qint64(28) << "he" << "באיחור 28 ימים" << true;
        QTest::newRow("days grouped") << "2026-03-15" << qint64(1244) << "he" << "באיחור 1,244 ימים" << true;
        QTest::newRow("one day in English") << "2026-03-15" << qint64(1) << "en" << "1 day late" << true;
        QTest::newRow("days in English") << "2026-03-15" << qint64(28) << "en" << "28 days late" << true;
        // Russian goes by the last digit except in the teens: 21 takes the form for one and 22 the
        // form for few, but 12 takes the form for many although it ends in 2, as 15 does.
        QTest::newRow("Russian many") << "2026-03-15" << qint64(15) << "ru" << "Просрочка 15 дней" << true;
        QTest::newRow("Russian one") << "2026-03-15" << qint64(21) << "ru" << "Просрочка 21 день" << true;
        QTest::newRow("Russian few") << "2026-03-15" << qint64(22) << "ru" << "Просрочка 22 дня" << true;
        QTest::newRow("Russian teens") << "2026-03-15" << qint64(12) << "ru" << "Просрочка 12 дней" << true;
        QTest::newRow("Arabic two") << "2026-03-15" << qint64(2) << "ar" << "متأخر يومين" << true;
    }
    // Checks the wording twice: as returned by the free function, and as it stands on the row's
    // label in a view built directly, without a window.
    void lateness()
    {
        QFETCH(QString, due);
        QFETCH(qint64, days);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(bool, red);
        const WidgetRow row{"d", "שם", 10, due, days};
        // The leading :: is needed because this method has the same name and would hide the free
        // function inside the class.
        QCOMPARE(::lateness(row, lang), text);
        WideView view(entryOf(WidgetState::ok, lang, WidgetData{"b", "", 0, 0, 0, 0, {row}}));
        auto *line = named(&view, QStringLiteral("row0"))->findChild<WText *>(QStringLiteral("late"));
        QCOMPARE(line->text(), text);
        // Compares addresses, not shades: the label must refer to the very colour constant, which
        // is resolved for light or dark later. Two constants that happened to resolve alike would
        // still be told apart.
        QCOMPARE(&line->color(), red ? &WColor::red : &WColor::ink2);
    }

    // A signed-out entry that still carries figures shows them in the tiles.
    void signedOutKeepsTiles()
    {
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::signedOut, QStringLiteral("en"), demoData()));
        grab(&window);
        const QList<WText *> texts = named(&window, QStringLiteral("debt"))->findChildren<WText *>();
        // The tile holds more than one text, so it is enough that one of them is exactly the
        // amount.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](WText *t) { return t->text() == money0(12480.5); }));
        QCOMPARE(qobject_cast<WText *>(named(&window, QStringLiteral("message")))->text(), QStringLiteral("Sign in to Pelvo"));
        QVERIFY(!named(&window, QStringLiteral("row0")));
    }

    // A target with a slash names a part and a child inside it: "row0/amount" is the amount label
    // within the first row. A click on that label must open the row's link. The last three targets
    // are spots between the parts, and they lead home.
    void clicks_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("target"); // a part's name, or "margin", "divider", "list space"
        QTest::addColumn<QUrl>("link");
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            const QByteArray l = lang.toLatin1();
            QTest::addRow("open charges %s", l.constData()) << lang << "debt" << Links::due();
            QTest::addRow("income %s", l.constData()) << lang << "income" << Links::home();
            QTest::addRow("camera %s", l.constData()) << lang << "camera" << Links::camera();
            QTest::addRow("a row %s", l.constData()) << lang << "row1" << Links::doc(QStringLiteral("d-1047"), QStringLiteral("b-demo-1"));
            QTest::addRow("a row's amount %s", l.constData()) << lang << "row0/amount" << Links::doc(QStringLiteral("d-1042"), QStringLiteral("b-demo-1"));
            QTest::addRow("the margin %s", l.constData()) << lang << "margin" << Links::home();
            QTest::addRow("the divider %s", l.constData()) << lang << "divider" << Links::home();
            QTest::addRow("empty list space %s", l.constData()) << lang << "list space" << Links::home();
        }
    }
    // Turns the target into a point of the window and clicks whatever widget lies there, so a
    // child covering its part receives the click first, as it would from a real mouse.
    void clicks()
    {
        QFETCH(QString, lang);
        QFETCH(QString, target);
        QFETCH(QUrl, link);
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, lang, demoData()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPoint at;
        if (target == u"margin") {
            at = QPoint(PelvoWindow::MARGIN / 2, PelvoWindow::MARGIN / 2);
        } else if (target == u"divider" || target == u"list space") {
            WLine *line = nullptr;
            // The divider is told from other lines by being one pixel wide. If its thickness
            // changes, this search finds nothing and the check below fails.
            for (WLine *l : window.findChildren<WLine *>())
                if (l->width() == 1)
                    line = l;
            QVERIFY(line);
            const QPoint mid = line->mapTo(&window, line->rect().center());
            // The list lies left of the divider in Hebrew and right of it in English. With the
            // divider at x = 200, the click falls at 160 or 240, four pixels above the bottom
            // margin, where the rows of demoData() must not reach.
            at = target == u"divider" ? mid : QPoint(mid.x() + (lang == u"he" ? -40 : 40), window.height() - PelvoWindow::MARGIN - 4);
        } else {
            const QStringList path = target.split(u'/');
            QWidget *w = named(&window, path.first());
            if (path.size() > 1)
                w = w->findChild<QWidget *>(path.at(1));
            QVERIFY(w);
            at = w->mapTo(&window, w->rect().center());
        }
        // childAt() gives nullptr where no child lies, as in the margin; the click then goes to
        // the window itself. The point has to be converted to the coordinates of the widget that
        // receives it.
        QWidget *under = window.childAt(at);
        QTest::mouseClick(under ? under : &window, Qt::LeftButton, {}, (under ? under : &window)->mapFrom(&window, at));
        // Comparing the whole list also catches a click that opens its link twice, or opens both
        // the part's link and the window's.
        QCOMPARE(opened, QList<QUrl>{link});
    }

    // Every part a click opens takes the focus from Tab, opens its link with
    // Return, Enter or Space, and is heard as a link named by what it shows.
    void keyboardAndReader_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QString>("hears"); // a text the name holds
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            const QByteArray l = lang.toLatin1();
            QTest::addRow("open charges %s", l.constData()) << lang << "debt" << Links::due() << money0(12480.5);
            QTest::addRow("income %s", l.constData()) << lang << "income" << Links::home() << money0(38650);
            QTest::addRow("camera %s", l.constData())
                << lang << "camera" << Links::camera() << T::tr(QStringLiteral("צילום הוצאה"), lang);
            QTest::addRow("a row %s", l.constData()) << lang << "row1"
                                                     << Links::doc(QStringLiteral("d-1047"), QStringLiteral("b-demo-1"))
                                                     << QStringLiteral("Oren & Co");
        }
    }
    // Sends the keys straight to the part, then moves the focus by hand with two different reasons
    // to see when the ring appears.
    void keyboardAndReader()
    {
        QFETCH(QString, lang);
        QFETCH(QString, target);
        QFETCH(QUrl, link);
        QFETCH(QString, hears);
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, lang, demoData()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *part = named(&window, target);
        QVERIFY(part);
        // A bit test, so a part that takes the focus by click as well as by Tab passes too.
        QVERIFY(part->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(part);
        QCOMPARE(face->role(), QAccessible::Link);
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(name.contains(hears), qPrintable(name));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // Emptied for each key, so every one of the three has to open the link by itself,
            // exactly once.
            opened.clear();
            QTest::keyClick(part, key);
            QCOMPARE(opened, QList<QUrl>{link});
        }
        // The ring marks the keyboard's focus only, not the focus the window hands
        // its first part when it comes up.
        auto *area = qobject_cast<LinkArea *>(part);
        QVERIFY(area);
        // A widget gains the keyboard focus only while its window is active; without this the
        // waits for hasFocus() below could run out.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        area->setFocus(Qt::ActiveWindowFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return area->hasFocus(); }, Hang::MS));
        QVERIFY(!area->ringShown());
        // Setting the focus on a widget that already has it sends no new focus event, so the Tab
        // reason would never arrive and the ring would stay hidden.
        area->clearFocus();
        area->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return area->hasFocus(); }, Hang::MS));
        QVERIFY(area->ringShown());
    }

    // Every text the window shows a reader hears: a link says the texts inside
    // it, and a text outside every link (the list's title, the message that
    // stands for the rows) is static text of its own words.
    void everyTextHeard_data() { render_data(); }
    // Uses the rows of render_data(), so each state and language drawn there is also checked for a
    // reader. For every visible text it finds the widget that should speak it and looks for the
    // text in that widget's accessible name.
    void everyTextHeard()
    {
        QFETCH(QString, name);
        QFETCH(PelvoEntry, entry);
        QFETCH(QString, message);
        PelvoWindow window;
        window.showEntry(entry);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is a window to a reader, named by its title.
        QAccessibleInterface *self = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(self->role(), QAccessible::Window);
        QCOMPARE(self->text(QAccessible::Name), window.windowTitle());
        QStringList unheard;
        for (WText *text : window.findChildren<WText *>()) {
            if (!text->isVisible() || text->text().trimmed().isEmpty())
                continue;
            QWidget *speaker = text;
            // Climbs from the text towards the window and keeps the last link met, which is the
            // outermost. A text outside every link remains its own speaker.
            for (QWidget *up = text; up && up != &window; up = up->parentWidget())
                if (qobject_cast<LinkArea *>(up))
                    speaker = up;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(speaker);
            // Asks for the full text, not the fitted one, so a name cut on screen must still be
            // heard whole.
            if (!face || !face->text(QAccessible::Name).contains(text->text()))
                unheard.append(text->text());
        }
        // The misses are collected first, so one failure lists all the unheard texts of the window
        // along with the state and language.
        QVERIFY2(unheard.isEmpty(), qPrintable(name + u' ' + entry.lang + QStringLiteral(": ") + unheard.join(QStringLiteral(" | "))));
        if (!message.isEmpty()) {
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(named(&window, QStringLiteral("message")));
            QCOMPARE(said->role(), QAccessible::StaticText);
            QCOMPARE(said->text(QAccessible::Name), message);
        }
    }

    // Tries two spots that open a link with the left button: a tile, and the bare window near its
    // corner.
    void rightClickOpensNothing()
    {
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, QStringLiteral("he"), demoData()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(named(&window, QStringLiteral("debt")), Qt::RightButton);
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(opened.isEmpty());
    }

    // The scheme switches at paint: the same window draws the other background.
    void schemeSwitch()
    {
        // One window serves both checks, and showEntry() is not called again after the switch, so
        // a colour fixed when the entry was set would fail the second one.
        PelvoWindow window;
        window.showEntry(entryOf(WidgetState::ok, QStringLiteral("he"), demoData()));
        QCOMPARE(grab(&window).pixelColor(2, 2), WColor::card.resolve(false));
        Appearance::shared().setDark(true);
        QCOMPARE(grab(&window).pixelColor(2, 2), WColor::card.resolve(true));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it; without that include the program would not link.
PELVO_TEST_MAIN(TestWideView)
#include "tst_wideview.moc"
