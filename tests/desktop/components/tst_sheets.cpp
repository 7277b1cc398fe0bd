#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Reports/ReportWindow.h"
#include "Desktop/Style/Palette.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace ViewkitTest;

// Sheets, toasts, error boxes and the loading state.
class TestSheets : public QObject
{
    Q_OBJECT

    static QWidget *tallContent(int height)
    {
        auto *w = new QLabel(QStringLiteral("תוכן"));
        w->setFixedHeight(height);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        useDark(false);
    }

    void bodyLimit_data()
    {
        QTest::addColumn<int>("layer"); // 0: never shown nor sized (Qt's default size)
        QTest::addColumn<bool>("actions");
        QTest::addColumn<qreal>("limit");
        QTest::newRow("500 with actions") << 500 << true << 250.0;
        QTest::newRow("500 without") << 500 << false << 350.0;
        QTest::newRow("300 with actions") << 300 << true << 120.0;
        QTest::newRow("1200 with actions") << 1200 << true << 640.0;
        QTest::newRow("1200 without") << 1200 << false << 640.0;
        QTest::newRow("before layout, with actions") << 0 << true << 610.0;
        QTest::newRow("before layout, without") << 0 << false << 640.0;
    }

    void bodyLimit()
    {
        QFETCH(int, layer);
        QFETCH(bool, actions);
        QWidget window;
        if (layer)
            window.resize(800, layer);
        MSheet sheet(QStringLiteral("כותרת"), 440, [] {}, &window);
        if (actions)
            sheet.setActions(new MBtn(QStringLiteral("שמירה"), MBtnKind::blue));
        QTEST(sheet.bodyMaxHeight(), "limit");
        QCOMPARE(sheet.ruleCount(), actions ? 2 : 1);
    }

    void tallBodyScrollsShortBodyShrinks()
    {
        QWidget window;
        window.resize(800, 500);
        MSheet sheet(QStringLiteral("כותרת"), 440, [] {}, &window);
        sheet.setActions(new MBtn(QStringLiteral("שמירה"), MBtnKind::blue));
        sheet.addContent(tallContent(900));
        window.show();
        QCOMPARE(sheet.panel()->width(), 440);
        QCOMPARE(sheet.scroll()->height(), 250);
        QVERIFY(sheet.scroll()->verticalScrollBar()->maximum() > 0);

        MSheet shortOne(QStringLiteral("כותרת"), 520, [] {}, &window);
        shortOne.addContent(tallContent(60));
        QCOMPARE(shortOne.scroll()->height(), 60 + 4 + 18);
        // The layer grows: the limit follows.
        window.resize(800, 1200);
        QCOMPARE(sheet.bodyMaxHeight(), 640.0);
        QCOMPARE(sheet.scroll()->height(), 640);
    }

    // A choice that shows more fields grows the panel downwards only: its top edge,
    // and so the button just pressed, stay under the pointer. Before any press a
    // panel that grows stays centred; a new layer size centres it again.
    void choiceKeepsTheTopEdge()
    {
        QWidget window;
        window.resize(900, 1000);
        MSheet sheet(QStringLiteral("כותרת"), 440, [] {}, &window);
        auto *extra = tallContent(150);
        extra->hide();
        auto *more = tallContent(400);
        more->hide();
        auto *toggle = new MBtn(QStringLiteral("עוד פרטים"), MBtnKind::grey, [extra] { extra->setVisible(!extra->isVisible()); });
        auto *all = new MBtn(QStringLiteral("כל הפרטים"), MBtnKind::grey, [more] { more->setVisible(!more->isVisible()); });
        sheet.addContent(tallContent(80));
        sheet.addContent(toggle);
        sheet.addContent(all);
        sheet.addContent(extra);
        sheet.addContent(more);
        sheet.setActions(new MBtn(QStringLiteral("שמירה"), MBtnKind::blue));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *panel = sheet.panel();
        const int shortHeight = panel->height();
        const int top = panel->y();
        QCOMPARE(top, (sheet.height() - shortHeight) / 2);
        const QPoint under = toggle->mapTo(&window, QPoint(toggle->width() / 2, toggle->height() / 2));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY(panel->height() >= shortHeight + 150);
        QCOMPARE(panel->y(), top);
        QCOMPARE(toggle->mapTo(&window, QPoint(toggle->width() / 2, toggle->height() / 2)), under);
        QCOMPARE(sheet.keptTop(), std::optional<int>(top));
        const QStringList faults = screenFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(window.grab().save(shotFile(shotsDir(QStringLiteral("viewkit")), QStringLiteral("sheet-grown"), QStringLiteral("he"), false)));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(panel->height(), shortHeight);
        QCOMPARE(panel->y(), top);

        // Grown past the layer's bottom from that top: it rises just enough.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTest::mouseClick(all, Qt::LeftButton);
        QTRY_VERIFY(panel->height() > shortHeight + 400);
        QCOMPARE(panel->geometry().bottom(), sheet.height() - 1);
        QVERIFY(panel->y() < top);

        // A new size of the layer centres it again.
        window.resize(900, 1100);
        QTRY_VERIFY(!sheet.keptTop());
        QTRY_COMPARE(panel->y(), (sheet.height() - panel->height()) / 2);

        // No press yet: a panel that grows stays centred.
        MSheet other(QStringLiteral("כותרת"), 440, [] {}, &window);
        auto *later = tallContent(220);
        later->hide();
        other.addContent(tallContent(80));
        other.addContent(later);
        other.show();
        const int before = other.panel()->height();
        later->show();
        QTRY_VERIFY(other.panel()->height() > before + 200);
        QCOMPARE(other.panel()->y(), (other.height() - other.panel()->height()) / 2);
    }

    void everyWayOutCallsOnCloseOnce()
    {
        QWidget window;
        window.resize(800, 600);
        int closes = 0;
        MSheet sheet(QStringLiteral("כותרת"), 440, [&closes] { ++closes; }, &window);
        sheet.addContent(tallContent(100));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QCOMPARE(sheet.geometry(), window.rect()); // covers the layer
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QCOMPARE(closes, 1);
        // A click inside the panel never closes.
        QTest::mouseClick(sheet.panel(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(closes, 1);
        QTest::mouseClick(&sheet, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(closes, 2);
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QCOMPARE(closes, 3);
        // Escape typed in a field inside the sheet reaches it too.
        auto *field = new QLineEdit;
        sheet.addContent(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(closes, 4);
    }

    void toastTimersAndRequests()
    {
        QWidget window;
        window.resize(800, 600);
        MToast toast(&window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QSignalSpy expired(&toast, &MToast::expired);
        QSignalSpy pressed(&toast, &MToast::actionPressed);

        toast.setToast(MToast::Shown{1, QStringLiteral("נשמר"), std::nullopt});
        QVERIFY(toast.isVisible());
        QVERIFY(toast.timing());
        QVERIFY(!toast.actionButton()->isVisible());
        QTRY_COMPARE(toast.geometry().bottom() + 1, 600 - 74);
        QVERIFY(qAbs(toast.geometry().center().x() - 400) <= 1); // centred

        // A second toast replaces the first at once; the first's wait ends now.
        toast.setToast(MToast::Shown{2, QStringLiteral("נשלח"), QStringLiteral("ביטול")});
        QCOMPARE(expired.count(), 1);
        QCOMPARE(expired.at(0).at(0).toLongLong(), 1);
        QVERIFY(toast.actionButton()->isVisible());
        QTest::mouseClick(toast.actionButton(), Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).toLongLong(), 2);

        // Its own timer: 4 s after it was shown.
        QVERIFY(expired.wait(Hang::MS));
        QCOMPARE(expired.last().at(0).toLongLong(), 2);

        // Leaving the screen while a toast shows clears it at once.
        toast.setToast(MToast::Shown{3, QStringLiteral("שוב"), std::nullopt});
        window.hide();
        QCOMPARE(expired.last().at(0).toLongLong(), 3);

        // A sheet opened later does not cover it.
        auto *sheet = new MSheet(QStringLiteral("כותרת"), 440, [] {}, &window);
        sheet->show();
        QTRY_COMPARE(window.children().last(), &toast);
        delete sheet;

        // Cleared by the owner: fades out, then hides.
        window.show();
        toast.setToast(MToast::Shown{4, QStringLiteral("עוד"), std::nullopt});
        const int before = int(expired.count());
        toast.setToast(std::nullopt);
        QTRY_VERIFY(!toast.isVisible());
        QCOMPARE(expired.count(), before + 1); // the check of id 4, which the owner ignores
    }

    // A toast raised over an open sheet would hide its main button or its error
    // line: it stands clear of the panel, whether the sheet came first or later,
    // and again when the panel grows under it.
    void toastStandsClearOfTheSheet_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("body");
        QTest::addColumn<bool>("sheetFirst");
        QTest::addColumn<bool>("report"); // a report's window rather than a sheet
        QTest::newRow("sheet, then toast") << 600 << 300 << true << false;
        QTest::newRow("toast, then sheet") << 600 << 300 << false << false;
        QTest::newRow("tall body in a tall window") << 1000 << 640 << true << false;
        QTest::newRow("short window") << 520 << 240 << false << false;
        // The report's window is a dialog of its own kind, its main button at the
        // bottom of a box as tall as the default window allows.
        QTest::newRow("report, then toast") << 860 << 560 << true << true;
        QTest::newRow("toast, then report") << 860 << 560 << false << true;
    }

    void toastStandsClearOfTheSheet()
    {
        QFETCH(int, height);
        QFETCH(int, body);
        QFETCH(bool, sheetFirst);
        QFETCH(bool, report);
        QWidget window;
        window.resize(900, height);
        MToast toast(&window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QWidget *content = nullptr;
        auto openSheet = [&window, &content, body, report]() -> MScrimLayer * {
            auto *main = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue);
            content = tallContent(body);
            if (report) {
                auto *frame = new ReportWindow(QStringLiteral("דוח מע״מ"), 520, true, [] {}, &window);
                frame->setActions(main);
                frame->setContent(content);
                frame->show();
                return frame;
            }
            auto *sheet = new MSheet(QStringLiteral("כותרת"), 440, [] {}, &window);
            sheet->setActions(main);
            sheet->addContent(content);
            sheet->show();
            return sheet;
        };
        MScrimLayer *sheet = sheetFirst ? openSheet() : nullptr;
        toast.setToast(MToast::Shown{1, QStringLiteral("הפרטים נשמרו"), QStringLiteral("ביטול")});
        if (!sheet)
            sheet = openSheet();
        QVERIFY(sheet->panel());
        const auto panelRect = [&] { return QRect(sheet->panel()->mapTo(&window, QPoint(0, 0)), sheet->panel()->size()); };
        QTRY_COMPARE(toast.shownValue(), 1.0);
        QTRY_VERIFY2(!toast.geometry().intersects(panelRect()),
                     qPrintable(QStringLiteral("toast %1,%2 %3x%4 over the panel %5..%6")
                                    .arg(toast.x()).arg(toast.y()).arg(toast.width()).arg(toast.height())
                                    .arg(panelRect().top()).arg(panelRect().bottom())));
        QVERIFY(window.rect().contains(toast.geometry()));

        // The panel grows while the toast shows.
        content->setFixedHeight(content->minimumHeight() + 60);
        QTRY_VERIFY(!toast.geometry().intersects(panelRect()));
        QVERIFY(window.rect().contains(toast.geometry()));

        // Once the sheet is gone the toast goes back over the bottom edge.
        delete sheet;
        QTRY_COMPARE(toast.geometry().bottom() + 1, height - 74);
    }

    // A control that comes under the toast once it rests (a row a late read adds,
    // a row a scroll brings up) makes the toast rise clear of it, as one already
    // there does when the toast comes.
    void toastRisesOverALaterControl_data()
    {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("shown later") << false;
        QTest::newRow("moved under it") << true;
    }
    void toastRisesOverALaterControl()
    {
        QFETCH(bool, scrolled);
        QWidget window;
        window.resize(900, 600);
        auto *page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto *row = new QPushButton(QStringLiteral("חשבונית מס 30496"), page);
        row->setGeometry(0, 0, 900, 40);
        row->setVisible(scrolled);
        MToast toast(&window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        toast.setToast(MToast::Shown{1, QStringLiteral("החיוב נוסף"), std::nullopt});
        QVERIFY(QTest::qWaitFor([&] { return toast.shownValue() == 1.0 && toast.isVisible(); }, Hang::MS));
        const QRect rested = toast.geometry();
        QVERIFY(!rested.intersects(row->geometry()));
        // The row comes to lie under the toast's resting place; the toast looks
        // again once the events of that change have run.
        row->move(0, rested.top());
        if (!scrolled)
            row->show();
        QCoreApplication::processEvents();
        QVERIFY(!toast.geometry().intersects(row->geometry()));
        QVERIFY(toast.geometry().bottom() < row->geometry().top());
        QVERIFY(window.rect().contains(toast.geometry()));
    }

    void errorBox()
    {
        MError plain(QStringLiteral("הטעינה נכשלה"));
        QVERIFY(!plain.retryButton());
        QVERIFY(plain.minimumHeight() >= 120);
        QCOMPARE(plain.messageText()->color(), W::c().danger);

        int retries = 0;
        QWidget host;
        auto *box = new QVBoxLayout(&host);
        auto *withRetry = new MError(QStringLiteral("הטעינה נכשלה"), [&retries] { ++retries; });
        box->addWidget(withRetry);
        host.show();
        QVERIFY(withRetry->retryButton());
        QCOMPARE(withRetry->retryButton()->title(), QStringLiteral("נסו שוב"));
        QCOMPARE(withRetry->retryButton()->kind(), MBtnKind::grey);
        QTest::mouseClick(withRetry->retryButton(), Qt::LeftButton);
        QCOMPARE(retries, 1);
    }

    // A message a reader is told of as it comes, without moving there: the error
    // box's text and the toast are notifications of their words (a reader speaks
    // one as it shows), in the interface's language, and a toast that takes the
    // place of one still showing is told anew.
    void messagesAreToldAsTheyCome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("kind");
        for (const char *lang : {"he", "en"})
            for (const char *kind : {"error box", "toast", "toast in another's place"})
                QTest::addRow("%s, %s", kind, lang) << QString::fromLatin1(lang) << QString::fromLatin1(kind);
    }

    void messagesAreToldAsTheyCome()
    {
        QFETCH(QString, lang);
        QFETCH(QString, kind);
        useLang(lang);
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        QList<QPair<QObject *, QString>> told;
        KitAccess::listener() = [&](QAccessibleEvent *event) {
            if (event->type() == QAccessible::ObjectShow)
                told.append({event->object(), event->accessibleInterface()->text(QAccessible::Name)});
        };
        const auto deaf = qScopeGuard([] { KitAccess::listener() = nullptr; });
        QWidget window;
        window.resize(800, 600);
        QWidget *message = nullptr;
        QString words;
        if (kind == u"error box") {
            auto *box = new QVBoxLayout(&window);
            auto *error = new MError(QStringLiteral("הטעינה נכשלה"), [] {});
            box->addWidget(error);
            message = error->messageText();
            words = QStringLiteral("הטעינה נכשלה");
        }
        auto *toast = kind == u"error box" ? nullptr : new MToast(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (toast) {
            message = toast;
            words = QStringLiteral("נשמר");
            toast->setToast(MToast::Shown{1, words, QStringLiteral("ביטול")});
            QCOMPARE(QAccessible::queryAccessibleInterface(toast->actionButton())->text(QAccessible::Name),
                     I18n::t(QStringLiteral("ביטול")));
            if (kind == u"toast in another's place") {
                words = QStringLiteral("נשלח");
                toast->setToast(MToast::Shown{2, words, std::nullopt});
                const QPair<QObject *, QString> anew{toast, I18n::t(words)};
                QVERIFY2(told.contains(anew), "the new message is told");
            }
        }
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(message);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Notification);
        QCOMPARE(face->text(QAccessible::Name), I18n::t(words));
    }

    void loading()
    {
        MLoading l;
        l.resize(300, 200);
        l.show();
        QVERIFY(l.minimumHeight() >= 120);
        QCOMPARE(l.spinner()->width(), 32);
        QCOMPARE(l.spinner()->geometry().center(), l.rect().center());
    }
};

PELVO_TEST_MAIN(TestSheets)
#include "tst_sheets.moc"
#include "tests/server/Hang.h"
