// The report kit on its own: the window's body limit and its ways of closing, the
// information box's links, the segmented choice, the floating label, a menu whose
// value matches nothing, the warning's link word, the month field's grid, the
// period picker's menu, and what a reader hears of the pop-up choices.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportBoxes.h"
#include "Desktop/Reports/ReportFields.h"
#include "Desktop/Reports/ReportKit.h"
#include "Desktop/Reports/ReportWindow.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ViewkitTest;

namespace {

void pickIn(MFloatMenu *menu, const QString &title)
{
    for (QAction *a : menu->optionsMenu()->actions()) {
        if (a->text() == title) {
            a->trigger();
            return;
        }
    }
    QFAIL(qPrintable(u"no option " + title));
}

} // namespace

class TestReportKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
    }
    void cleanupTestCase() { WebOpen::setOpener(nullptr); }

    void windowBodyLimit_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<int>("limit");
        QTest::newRow("with actions") << 700 << true << 494;
        QTest::newRow("at the minimum") << 300 << true << 160;
        QTest::newRow("at the maximum") << 1000 << false << 620;
    }
    void windowBodyLimit()
    {
        QFETCH(int, height);
        QFETCH(bool, actions);
        QFETCH(int, limit);
        QWidget layer;
        layer.resize(900, height);
        auto *w = new ReportWindow(QStringLiteral("דוח"), 520, true, [] {}, &layer);
        if (actions)
            w->setActions(new QWidget);
        QCOMPARE(qRound(w->bodyMaxHeight()), limit);
    }

    // Escape, the dimmed area and the close button each call onClose once; a
    // click inside the box does not.
    void windowCloses()
    {
        QWidget layer;
        layer.resize(900, 700);
        int closes = 0;
        auto *w = new ReportWindow(QStringLiteral("דוח"), 520, false, [&] { ++closes; }, &layer);
        w->setContent(new QLabel(QStringLiteral("גוף")));
        layer.show();
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(closes, 1);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(closes, 2);
        QTest::mouseClick(w->box(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(closes, 2);
        w->closeButton()->click();
        QCOMPARE(closes, 3);
    }

    // A "pelvo-rp" link goes to the owner (nothing at all without one); a web link
    // opens in the browser; only https with a host is opened.
    void infoLinks()
    {
        opened.clear();
        ReportInfo bare({{QStringLiteral("א"), QStringLiteral("pelvo-rp://settings")}}, nullptr);
        bare.follow(QStringLiteral("pelvo-rp://settings"));
        QVERIFY(opened.isEmpty());
        QStringList hosts;
        ReportInfo owned({{QStringLiteral("א"), std::nullopt}}, [&](const QString &host) { hosts.append(host); });
        owned.follow(QStringLiteral("pelvo-rp://settings"));
        owned.follow(QStringLiteral("pelvo-rp:"));
        QCOMPARE(hosts, (QStringList{QStringLiteral("settings"), QString()}));
        owned.follow(QStringLiteral("https://www.gov.il/he/service/x"));
        owned.follow(QStringLiteral("javascript:alert(1)"));
        owned.follow(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.gov.il/he/service/x"))});
        const QString html = ReportInfo::parts({{QStringLiteral("א"), std::nullopt},
                                            {QStringLiteral("ב"), std::nullopt},
                                            {QStringLiteral("ג<"), std::nullopt, QStringLiteral("!")}});
        QCOMPARE(html.count(u' '), 2);
        QVERIFY(!html.contains(u'!'));
        QVERIFY(html.contains(QStringLiteral("&lt;")));
    }

    void segPicksOnlyAnother()
    {
        QStringList picked;
        ReportSeg seg(QStringLiteral("ההוצאות"), RP_PNL_SHARE, QStringLiteral("recognized"),
                  [&](const QString &k) { picked.append(k); });
        seg.show();
        // A reader hears which option is the chosen one.
        QAccessibleInterface *recognized = QAccessible::queryAccessibleInterface(seg.optionButtons()[0]);
        QAccessibleInterface *full = QAccessible::queryAccessibleInterface(seg.optionButtons()[1]);
        QVERIFY(full->state().checkable && !full->state().checked);
        QVERIFY(recognized->state().checkable && recognized->state().checked);
        seg.optionButtons()[0]->click();
        QVERIFY(picked.isEmpty());
        seg.optionButtons()[1]->click();
        QCOMPARE(picked, QStringList{QStringLiteral("full")});
    }

    // A text set from outside raises the label; clearing it lowers it again. A menu
    // whose value is no option's key shows nothing but its label. A warning without
    // an action has no link word.
    void fieldsAndWarning()
    {
        ReportFloatText field(QStringLiteral("מייל"), QStringLiteral("רמז"), true, W::c().card, [](const QString &) {});
        QVERIFY(!field.raised());
        field.setText(QStringLiteral("a@b.co"));
        QVERIFY(field.raised());
        field.setText(QString());
        QVERIFY(!field.raised());
        ReportSelect select(QStringLiteral("סוג"), RP_FILE_TYPES, QStringLiteral("xlsx"), W::c().card, [](const QString &) {});
        QCOMPARE(select.menu()->currentText(), QString());
        ReportWarn noAction(QStringLiteral("כותרת"), QStringLiteral("טקסט"), QStringLiteral("להוצאות"), nullptr);
        QVERIFY(!noAction.hasLink());
        QVERIFY(!noAction.body()->text().contains(QStringLiteral("להוצאות")));
    }

    // Empty: "----" and the grid on this year; December 2024 opens on 2024, a step
    // to 2025 and January writes 2025-01; a closed grid opens again on the value's year.
    void monthField()
    {
        QStringList set;
        ReportMonthField empty(QStringLiteral("מחודש"), QString(), W::c().card, [&](const QString &v) { set.append(v); });
        QCOMPARE(empty.faceText(), QStringLiteral("----"));
        empty.openGrid();
        QCOMPARE(empty.gridYear(), israelToday().year());
        empty.pickMonth(3);
        QCOMPARE(set, QStringList{QStringLiteral("%1-03").arg(israelToday().year())});

        set.clear();
        ReportMonthField dec(QStringLiteral("עד חודש"), QStringLiteral("2024-12"), W::c().card,
                         [&](const QString &v) { set.append(v); });
        dec.openGrid();
        QCOMPARE(dec.gridYear(), 2024);
        dec.stepYear(1);
        dec.grid()->close();
        QVERIFY(set.isEmpty());
        // The closed grid goes later; the next opening makes a new one from the value.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dec.grid());
        dec.openGrid();
        QCOMPARE(dec.gridYear(), 2024);
        dec.stepYear(1);
        dec.pickMonth(1);
        QCOMPARE(set, QStringList{QStringLiteral("2025-01")});
    }

    // The menu names the range's period; a named period sets both ends, "custom"
    // changes nothing.
    void periodMenu()
    {
        const LocalDate today = israelToday();
        const ReportRange last = rpPeriodRange(QStringLiteral("last"), true, today);
        QList<ReportRange> set;
        ReportPeriod period(last.from, last.to, true, W::c().card, [&](const QString &f, const QString &t) {
            set.append({f, t});
        });
        QCOMPARE(period.periodKey(), QStringLiteral("last"));
        pickIn(period.periodMenu()->menu(), QStringLiteral("תקופה אחרת"));
        QVERIFY(set.isEmpty());
        pickIn(period.periodMenu()->menu(), QStringLiteral("מתחילת השנה עד היום"));
        QCOMPARE(set, QList<ReportRange>{rpPeriodRange(QStringLiteral("ytd"), true, today)});
        period.setRange(last.from, QStringLiteral("2001-01"));
        QCOMPARE(period.periodKey(), QStringLiteral("custom"));
    }

    // Each pop-up choice of the report sheets and the forms is a combo box to a
    // reader, named by its label, giving the value it shows as its text (what the
    // platform's bridge carries), and its show-menu action opens it at once, as a
    // click does, without a loop of its own.
    void choicesReadOutAndOpen()
    {
        QWidget window;
        auto *col = new QVBoxLayout(&window);
        auto *select = new ReportSelect(QStringLiteral("סוג הקובץ"), RP_FORMATS, RP_FORMATS.first().first, W::c().card,
                                        [](const QString &) {});
        auto *month = new ReportMonthField(QStringLiteral("מחודש"), QStringLiteral("2024-12"), W::c().card,
                                           [](const QString &) {});
        auto *pick = new MSelect(QStringLiteral("סוג הלקוח"), {{QStringLiteral("a"), QStringLiteral("עוסק מורשה")}});
        pick->setValue(QStringLiteral("a"));
        auto *date = new MDateField(QStringLiteral("מתאריך"), W::c().card);
        date->setDate(LocalDate(2025, 3, 9));
        for (QWidget *w : {static_cast<QWidget *>(select), static_cast<QWidget *>(month), static_cast<QWidget *>(pick),
                           static_cast<QWidget *>(date)})
            col->addWidget(w);
        window.resize(420, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        struct Choice
        {
            QWidget *box;
            QString name;
            QString value;
            std::function<bool()> open;
        };
        const QList<Choice> choices{
            {select->menu(), QStringLiteral("סוג הקובץ"), I18n::t(RP_FORMATS.first().second),
             [&] { return select->menu()->optionsMenu()->isVisible(); }},
            {month, QStringLiteral("מחודש"), month->faceText(), [&] { return month->grid() && month->grid()->isVisible(); }},
            {pick->box(), QStringLiteral("סוג הלקוח"), QStringLiteral("עוסק מורשה"),
             [&] { return pick->menu() && pick->menu()->isVisible(); }},
            {date, QStringLiteral("מתאריך"), QStringLiteral("09/03/2025"), [&] { return date->isOpen(); }},
        };
        for (const Choice &c : choices) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(c.box);
            const QString what = c.name;
            QCOMPARE(face->role(), QAccessible::ComboBox);
            QCOMPARE(face->text(QAccessible::Name), c.name);
            QAccessibleTextInterface *text = face->textInterface();
            QVERIFY2(text, qPrintable(what));
            QCOMPARE(text->text(0, text->characterCount()), c.value);
            QVERIFY2(face->state().hasPopup, qPrintable(what));
            QAccessibleActionInterface *act = face->actionInterface();
            QVERIFY2(act && act->actionNames().contains(QAccessibleActionInterface::showMenuAction()), qPrintable(what));
            QVERIFY2(!c.open(), qPrintable(what));
            act->doAction(QAccessibleActionInterface::showMenuAction());
            QVERIFY2(c.open(), qPrintable(what));
            QVERIFY2(face->state().expanded, qPrintable(what));
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            QTRY_VERIFY(!c.open());
        }
    }

private:
    QList<QUrl> opened;
};

PELVO_TEST_MAIN(TestReportKit)
#include "tst_reportkit.moc"
