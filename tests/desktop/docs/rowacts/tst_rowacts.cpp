// The hover action bar: where its buttons sit and what they cover, its waits on
// the fake clock (show, ready, hide), and a real hover over a row with a click on
// a button; the home screen's rows offer their actions through it; pictures of the
// open bar under <build>/shots/rowacts/.

#include "Core/FakeClock.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/RowActs/RowActsBar.h"
#include "Desktop/Docs/RowActs/RowActsHover.h"
#include "Desktop/Docs/RowActs/RowActsLayer.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using std::chrono::milliseconds;

namespace {

RowActs actsOf(int n, QStringList *ran = nullptr)
{
    RowActs list;
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        list.append(RowAct{id, QStringLiteral("פעולה"), Icons::Edit(), i == n - 1 && n > 2, [ran, id] {
                               if (ran)
                                   ran->append(id);
                           }});
    }
    return list;
}

const QRectF ROW(100, 40, 600, 44);

// Hebrew with no table; another language with a table of its own (bundled). The
// direction goes with it, as the program's switch of language sets it: a row laid out
// right to left under English buttons (the pictures' last look left Hebrew's) has its
// trailing end away from them.
void useLang(const QString &lang)
{
    I18n::use(lang, [](const QString &name) { return I18n::bundled(name); });
    QCOMPARE(I18n::lang(), lang);
    QApplication::setLayoutDirection(Theme::direction());
}

} // namespace

class TestRowActs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        RowActsBar::shared().hide();
        I18n::use(QStringLiteral("he"), {});
    }

    void init()
    {
        RowActsBar::shared().hide();
        useLang(QStringLiteral("he"));
    }

    // Button 0 is the farthest from the trailing end; the cover spans every button
    // with its margin, over the row's height.
    void geometry_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("endPad");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("coverLeft");
        QTest::addColumn<qreal>("coverWidth");
        // Hebrew: at the row's left end. pad = max(endPad − 9, 4).
        QTest::newRow("he, one, pad 4") << "he" << 1 << 10.0 << 100 + 4 + 19.0 << 100 + 4 - 8.0 << 54.0;
        QTest::newRow("he, three, pad 11") << "he" << 3 << 20.0 << 100 + 11 + 19 + 88.0 << 100 + 11 - 8.0 << 142.0;
        // English: at the right end, the first action leftmost.
        QTest::newRow("en, one, pad 4") << "en" << 1 << 13.0 << 700 - 4 - 19.0 << 700 - 4 - 38 - 8.0 << 54.0;
        QTest::newRow("en, two, pad 11") << "en" << 2 << 20.0 << 700 - 11 - 19 - 44.0 << 700 - 11 - 82 - 8.0 << 98.0;
    }
    void geometry()
    {
        QFETCH(QString, lang);
        QFETCH(int, count);
        QFETCH(qreal, endPad);
        QFETCH(qreal, x);
        QFETCH(qreal, coverLeft);
        QFETCH(qreal, coverWidth);
        useLang(lang);
        FakeClock clock;
        RowActsBar &bar = RowActsBar::shared();
        bar.show(QStringLiteral("r"), ROW, endPad, ROW.center(), actsOf(count));
        QCOMPARE(bar.x(), x);
        QCOMPARE(bar.y(), ROW.center().y());
        QCOMPARE(bar.dir(), lang == u"he" ? -1.0 : 1.0);
        QCOMPARE(bar.coverRow(), std::optional<QString>(QStringLiteral("r")));
        QCOMPARE(bar.coverRect(), QRectF(coverLeft, ROW.top(), coverWidth, ROW.height()));
        bar.hide();
        // Hiding keeps the layout but covers nothing.
        QCOMPARE(bar.x(), x);
        QVERIFY(!bar.coverRow());
    }

    void waits()
    {
        FakeClock clock;
        RowActsBar &bar = RowActsBar::shared();
        const auto two = [] { return actsOf(2); };
        // A sweep faster than 90 ms a row shows nothing.
        for (int i = 0; i < 5; ++i) {
            bar.moved(QStringLiteral("r%1").arg(i), ROW, 10, ROW.center(), two);
            clock.advance(milliseconds(80));
        }
        QVERIFY(!bar.rowId());
        // Resting on a row: shown after 90 ms, opened at once, ready only once the
        // pointer has moved more than 4 points and 120 ms have passed.
        bar.moved(QStringLiteral("r9"), ROW, 10, ROW.center(), two);
        clock.advance(milliseconds(89));
        QVERIFY(!bar.rowId());
        clock.advance(milliseconds(1));
        QCOMPARE(bar.rowId(), std::optional<QString>(QStringLiteral("r9")));
        clock.advance(milliseconds(0));
        QVERIFY(bar.open());
        QVERIFY(!bar.ready());
        clock.advance(milliseconds(200));
        QVERIFY(!bar.ready()); // the pointer has not moved
        bar.moved(QStringLiteral("r9"), ROW, 10, ROW.center() + QPointF(3, 0), two);
        QVERIFY(!bar.ready());
        bar.moved(QStringLiteral("r9"), ROW, 10, ROW.center() + QPointF(5, 0), two);
        QVERIFY(bar.ready());
        // Leaving starts the hide; coming back (or onto a button) stops it.
        bar.left(QStringLiteral("r9"));
        clock.advance(milliseconds(100));
        bar.onBar(1);
        QCOMPARE(bar.current(), std::optional<int>(1));
        clock.advance(milliseconds(100));
        QVERIFY(bar.open());
        bar.scheduleHide();
        clock.advance(milliseconds(140));
        QVERIFY(!bar.open() && !bar.rowId() && !bar.coverRow() && !bar.current());

        // A row without actions never shows, but entering it drops another row's bar.
        bar.show(QStringLiteral("r1"), ROW, 10, ROW.center(), actsOf(1));
        bar.moved(QStringLiteral("empty"), ROW, 10, ROW.center(), [] { return RowActs(); });
        QVERIFY(!bar.rowId());
        clock.advance(milliseconds(90));
        QVERIFY(!bar.rowId() && !bar.pendingId());
    }

    void namePill()
    {
        FakeClock clock;
        RowActsBar &bar = RowActsBar::shared();
        bar.show(QStringLiteral("r"), ROW, 10, ROW.center(), actsOf(3));
        bar.onBar(0);
        // Within 19 points of the outer buttons and the centre line, the name stays.
        bar.closeNamesIfOutside(bar.centre(2) + QPointF(-18, 18));
        QCOMPARE(bar.current(), std::optional<int>(0));
        bar.closeNamesIfOutside(bar.centre(0) + QPointF(0, 20));
        QVERIFY(!bar.current());
        QVERIFY(bar.labelWidth(0) > 20);
    }

    // A real row under a real pointer: the bar shows over its end, the trailing
    // piece under the buttons hides while the leading one stays, and a click on a
    // ready button hides the bar and runs the action.
    void hoverAndClick()
    {
        useLang(QStringLiteral("en"));
        FakeClock clock;
        QWidget host;
        host.resize(800, 200);
        auto *column = new QVBoxLayout(&host);
        auto *row = new QWidget;
        row->setFixedHeight(44);
        auto *line = new QHBoxLayout(row);
        auto *lead = new QLabel(QStringLiteral("Name"));
        auto *tail = new QLabel(QStringLiteral("₪1,000.00"));
        line->addWidget(lead);
        line->addStretch(1);
        line->addWidget(tail);
        column->addWidget(row);
        column->addStretch(1);
        auto *layer = new RowActsLayer(&host);
        QStringList ran;
        RowActsHover::attach(row, QStringLiteral("t:1"), 0, 10, [&ran] { return actsOf(2, &ran); });
        RowActsHover::under(lead, row);
        RowActsHover::under(tail, row);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QPoint inRow = row->mapTo(&host, QPoint(row->width() / 2, row->height() / 2));
        QTest::mouseMove(&host, inRow);
        QTRY_COMPARE(RowActsBar::shared().pendingId(), std::optional<QString>(QStringLiteral("t:1")));
        clock.advance(milliseconds(90));
        clock.advance(milliseconds(0));
        RowActsBar &bar = RowActsBar::shared();
        QCOMPARE(bar.rowId(), std::optional<QString>(QStringLiteral("t:1")));
        QVERIFY(bar.open());
        QVERIFY(!tail->isVisible());
        QVERIFY(lead->isVisible());
        clock.advance(milliseconds(120));
        QTest::mouseMove(&host, inRow + QPoint(10, 0));
        QTRY_VERIFY(bar.ready());

        const QPoint button = bar.centre(1).toPoint();
        QTest::mouseMove(layer, button);
        QTRY_COMPARE(bar.current(), std::optional<int>(1));
        QTest::mouseClick(layer, Qt::LeftButton, {}, button);
        QCOMPARE(ran, QStringList{QStringLiteral("a1")});
        QVERIFY(!bar.rowId());
        QTRY_VERIFY(tail->isVisible());
    }

    // A scroll moves the row from under a pointer that stays: the buttons go at
    // once instead of floating where the row was, and come back at the row's new
    // place while the pointer is still over it; a row scrolled out from under the
    // pointer shows none.
    void scrollTakesTheButtonsAway()
    {
        useLang(QStringLiteral("en"));
        FakeClock clock;
        QWidget host;
        host.resize(800, 300);
        auto *outer = new QVBoxLayout(&host);
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        outer->addWidget(area);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *row = new QWidget;
        row->setFixedHeight(44);
        row->setAttribute(Qt::WA_Hover);
        column->addSpacing(40);
        column->addWidget(row);
        column->addSpacing(600);
        area->setWidget(content);
        new RowActsLayer(&host);
        RowActsHover::attach(row, QStringLiteral("t:s"), 0, 10, [] { return actsOf(2); });
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        RowActsBar &bar = RowActsBar::shared();
        const QPoint inRow = row->mapTo(&host, QPoint(row->width() / 2, row->height() / 2));
        QTest::mouseMove(&host, inRow);
        QTRY_COMPARE(bar.pendingId(), std::optional<QString>(QStringLiteral("t:s")));
        clock.advance(milliseconds(RowActsBar::SHOW_MS));
        QCOMPARE(bar.rowId(), std::optional<QString>(QStringLiteral("t:s")));
        const qreal shownAt = bar.y();

        area->verticalScrollBar()->setValue(10);
        QVERIFY(!bar.rowId());
        QCOMPARE(bar.pendingId(), std::optional<QString>(QStringLiteral("t:s")));
        clock.advance(milliseconds(RowActsBar::SHOW_MS));
        QCOMPARE(bar.rowId(), std::optional<QString>(QStringLiteral("t:s")));
        QCOMPARE(bar.y(), shownAt - 10);

        area->verticalScrollBar()->setValue(200);
        QVERIFY(!bar.rowId());
        QVERIFY(!bar.pendingId());
        clock.advance(milliseconds(RowActsBar::SHOW_MS));
        QVERIFY(!bar.rowId());
    }

    // The bar open over a row's end with a button's name showing, in each
    // language and appearance, under <build>/shots/rowacts/.
    void shots()
    {
        QStringList reports;
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            useLang(look.lang); // the bundled tables, so the bar's own words show translated
            FakeClock clock;
            QWidget host;
            host.setLayoutDirection(QApplication::layoutDirection());
            host.resize(700, 120);
            auto *column = new QVBoxLayout(&host);
            auto *row = new QWidget;
            row->setFixedHeight(44);
            auto *line = new QHBoxLayout(row);
            auto *lead = new MText(QStringLiteral("כהן נגרות"));
            auto *tail = new MText(QStringLiteral("₪1,000.00"));
            line->addWidget(lead);
            line->addStretch(1);
            line->addWidget(tail);
            column->addWidget(row);
            column->addStretch(1);
            auto *layer = new RowActsLayer(&host);
            RowActsHover::attach(row, QStringLiteral("t:1"), 0, 10, [] { return actsOf(3); });
            RowActsHover::under(lead, row);
            RowActsHover::under(tail, row);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            const QPoint inRow = row->mapTo(&host, QPoint(row->width() / 2, row->height() / 2));
            QTest::mouseMove(&host, inRow);
            QTRY_COMPARE(RowActsBar::shared().pendingId(), std::optional<QString>(QStringLiteral("t:1")));
            clock.advance(milliseconds(RowActsBar::SHOW_MS));
            clock.advance(milliseconds(0));
            RowActsBar &bar = RowActsBar::shared();
            QVERIFY(bar.open());
            clock.advance(milliseconds(RowActsBar::READY_MS));
            QTest::mouseMove(&host, inRow + QPoint(10, 0));
            QTRY_VERIFY(bar.ready());
            QTest::mouseMove(layer, bar.centre(1).toPoint());
            QTRY_COMPARE(bar.current(), std::optional<int>(1));
            QTRY_COMPARE(layer->fadeLevel(), 1.0); // faded in on the real clock
            // The buttons stand over the row's trailing end.
            const bool rtl = look.lang == u"he";
            QVERIFY(rtl ? bar.centre(0).x() < host.width() / 2 : bar.centre(0).x() > host.width() / 2);
            QVERIFY(!tail->isVisible() && lead->isVisible());
            const QString file = u"rowacts-bar-" + look.tag() + u".png";
            QVERIFY(LookShots::grab(&host).save(ViewkitTest::shotsDir(QStringLiteral("rowacts")).filePath(file)));
            // The name stands under its button, where the bar put it (at the row's
            // trailing end, the left in Hebrew), not at an edge it is aligned to;
            // the layer lets the pointer through, so the check finds the host there.
            ViewkitTest::LayoutAllow allow;
            allow.trailing = [&host](const QWidget *w) {
                return w == &host || qobject_cast<const RowActsLayer *>(w) != nullptr;
            };
            // The row's name and the actions' names are what the caller handed the bar.
            reports.append(ViewkitTest::screenReport(&host, file, allow, {lead->text(), actsOf(1).first().label}));
            bar.hide();
        }
        reports.removeAll(QString());
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestRowActs)
#include "tst_rowacts.moc"
