// The documents list's filter bar over the demo business: the period, type and
// status chips through their menus, the amount chip's popover (typed amounts,
// reset, close), the export group that fits the width, the table's keys; the
// agorot amount view; and pictures of the panel states and the popover in
// Hebrew and English, light and dark, under <build>/shots/docslist/.

#include "Core/LocalDate.h"
#include "Core/ui/AppStores.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskFilter.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MAmountFilter.h"
#include "Desktop/Docs/MDocsList.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

using namespace AppTest;

namespace {

// Returns null for an unknown title, and the callers trigger the result directly, so the title
// must match the text in the current language exactly.
QAction *actionTitled(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions())
        if (a->text() == title)
            return a;
    return nullptr;
}

// Separators are actions as well and appear here as empty strings, which does not disturb a search
// for one title.
QStringList titles(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out.append(a->text());
    return out;
}

} // namespace

// Tests of the filter bar and what it drives. Apart from agorot(), the slots load the demo
// business into a list of their own, so a filter left set in one does not reach the next.
class TestDocsFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { useLang(QStringLiteral("he")); }

    void chips()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The catalog loads separately from the documents, so it gets its own wait before the list
        // is built.
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1300, 700);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        // list() holds all loaded documents and rows() those that pass the filters. The count text
        // shows both as rows/list, equal while no filter is set.
        const int total = int(list.list().size());
        QCOMPARE(list.periodChip()->caption(), QStringLiteral("כל התקופות"));
        QCOMPARE(list.countText(), QString::number(total) + u'/' + QString::number(total));

        // Period: never the typed range; seven days keep the last seven, drop the undated.
        QMenu *menu = list.periodChip()->openMenu();
        QVERIFY(!titles(menu).contains(QStringLiteral("לבחירת טווח תאריכים")));
        actionTitled(menu, QStringLiteral("7 ימים אחרונים"))->trigger();
        menu->close();
        QCOMPARE(list.period(), QStringLiteral("7d"));
        QVERIFY(list.periodChip()->on());
        // Today counts as one of the seven days, so the first day is today minus 6: on 9 April the
        // range starts on 3 April.
        const LocalDate first = israelToday().plusDays(-6);
        QVERIFY(!list.rows().isEmpty());
        // An empty or unreadable date makes parseIso return nothing, so an undated document among
        // the rows fails here too.
        for (const Doc &d : list.rows())
            QVERIFY(parseIso(d.issueDate) && !(*parseIso(d.issueDate) < first));
        QCOMPARE(list.countText(), QString::number(list.rows().size()) + u'/' + QString::number(total));
        // Filters add up, so this one is removed before the type chip is tested; otherwise the
        // checks below would run on the last seven days alone.
        list.setPeriod({});

        // Types: two chosen show both, "הכול" clears.
        menu = list.typeChip()->openMenu();
        actionTitled(menu, QStringLiteral("קבלה"))->trigger();
        menu->close();
        // The menu is opened anew after each choice, so its check marks reflect the current
        // filter. The second choice is added to the first instead of replacing it.
        menu = list.typeChip()->openMenu();
        QVERIFY(actionTitled(menu, QStringLiteral("קבלה"))->isChecked());
        actionTitled(menu, QStringLiteral("חשבונית מס"))->trigger();
        menu->close();
        QCOMPARE(list.types(), (QSet<QString>{QStringLiteral("receipt"), QStringLiteral("tax_invoice")}));
        // Two chosen types are joined with a comma. The types are held as a set, so their order in
        // the caption is left open.
        QVERIFY(list.typeChip()->caption().contains(QStringLiteral(", ")));
        for (const Doc &d : list.rows())
            QVERIFY(d.type == u"receipt" || d.type == u"tax_invoice");
        menu = list.typeChip()->openMenu();
        actionTitled(menu, QStringLiteral("הכול"))->trigger();
        menu->close();
        QVERIFY(list.types().isEmpty());
        QCOMPARE(list.typeChip()->caption(), QStringLiteral("סוג המסמך"));

        // Status: late only keeps open documents past their date.
        menu = list.statusChip()->openMenu();
        actionTitled(menu, QStringLiteral("באיחור"))->trigger();
        menu->close();
        QCOMPARE(list.statusChip()->caption(), QStringLiteral("באיחור"));
        QVERIFY(!list.rows().isEmpty());
        // Lateness depends on the day, so the check uses today's date in Israel and not the date
        // of the machine's time zone.
        for (const Doc &d : list.rows())
            QCOMPARE(statusOf(d, israelToday()).text, QStringLiteral("באיחור"));
        list.setStatuses({});

        // The drafts screen has neither status nor payment method chips.
        MDocsList drafts(*app, router, MScreen(MScreen::Kind::drafts));
        // The drafts screen has no such chips at all: the getters return null, so code that
        // handles both screens must check before using them.
        QVERIFY(!drafts.statusChip());
        QVERIFY(!drafts.methodChip());
    }

    // What a reader hears of the filters: each is expanded while its menu shows
    // and collapsed once it closes, and in its menu the choice in force is a
    // checked item, the others not ("all" while the filter is not set).
    void menusTellTheChoice()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1300, 700);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        // Method names come from the business's catalog and not from the app's fixed texts, so the
        // first one available is used.
        const QString method = BusinessStore::of(*app).catalog()->methods.first().name;
        struct Case
        {
            const char *what;
            MDeskFilter *filter;
            QString choose; // the item picked (source text), after "all" was heard checked
            // Undoes the filter after its case, so that the next chip is heard with nothing else
            // set.
            std::function<void()> clear;
        };
        const QList<Case> cases{
            {"period", list.periodChip(), QStringLiteral("30 ימים אחרונים"), [&] { list.setPeriod({}); }},
            {"type", list.typeChip(), QStringLiteral("קבלה"), [&] { list.setTypes({}); }},
            {"status", list.statusChip(), QStringLiteral("באיחור"), [&] { list.setStatuses({}); }},
            {"payment method", list.methodChip(), method, [&] { list.setMethod({}); }},
        };
        const QString all = I18n::t(QStringLiteral("הכול"));
        for (const Case &c : cases) {
            // Each filter goes through two rounds. In the first, the "all" item must be the
            // checked one and then c.choose is triggered; in the second, c.choose itself must be
            // checked. The period has its own wording for "all". QByteArrayView makes the
            // comparison one of text, not of pointers.
            for (const QString &chosen : {c.what == QByteArrayView("period") ? I18n::t(QStringLiteral("כל התקופות")) : all,
                                          I18n::t(c.choose)}) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(c.filter);
                QVERIFY2(face->state().expandable && face->state().collapsed && !face->state().expanded, c.what);
                QMenu *menu = c.filter->openMenu();
                // The expanded state is read only once the menu's window is really on screen.
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                QVERIFY2(face->state().expanded && !face->state().collapsed, c.what);
                QAccessibleInterface *items = QAccessible::queryAccessibleInterface(menu);
                QStringList heardChecked;
                bool found = false;
                for (int i = 0; i < items->childCount(); ++i) {
                    QAccessibleInterface *item = items->child(i);
                    const QString name = item->text(QAccessible::Name);
                    found = found || name == chosen;
                    if (item->state().checked)
                        heardChecked.append(name);
                }
                QVERIFY2(found, qPrintable(chosen));
                // The whole list is compared, so a second checked item fails as much as a missing
                // one.
                QCOMPARE(heardChecked, QStringList{chosen});
                // True in the first round only. In the second the choice stays as it is until
                // clear() removes it.
                if (chosen != I18n::t(c.choose))
                    actionTitled(menu, I18n::t(c.choose))->trigger();
                menu->close();
                // Closing may either hide the menu or remove it from the filter, and both count as
                // closed.
                QVERIFY(until([&] { return !c.filter->menu() || !c.filter->menu()->isVisible(); }));
            }
            QVERIFY(QAccessible::queryAccessibleInterface(c.filter)->state().collapsed);
            c.clear();
        }
    }

    void amountPopover()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1300, 700);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        MAmountFilter *chip = list.amountChip();
        QCOMPARE(chip->caption(), QStringLiteral("סכום"));
        QVERIFY(!chip->on());
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(chip->isOpen());
        QVERIFY(chip->popup()->isVisible());
        QCOMPARE(chip->popup()->layoutDirection(), Qt::RightToLeft);

        // Typed amounts are normalised; the chip shows the range, the list filters.
        chip->minField()->edit()->insert(QStringLiteral(" 1,234.50 "));
        QCOMPARE(list.minAmount(), QStringLiteral("1234.50"));
        QCOMPARE(chip->caption(), QStringLiteral("1234.50–"));
        QVERIFY(chip->on());
        // The bound applies to the absolute amount, so a credit of -2000 would pass a minimum of
        // 1234.50.
        for (const Doc &d : list.rows())
            QVERIFY(!(shownTotal(d).abs() < *Decimal::strict(u"1234.50")));
        chip->maxField()->edit()->insert(QStringLiteral("12,5"));
        QCOMPARE(list.maxAmount(), QStringLiteral("12.5"));
        // The maximum of 12.5 lies below the minimum of 1234.50, so no row can satisfy both.
        QVERIFY(list.rows().isEmpty());

        // "איפוס" clears both at once and the popover stays.
        list.setAmounts(QStringLiteral("abc"), QString());
        QCOMPARE(chip->caption(), QStringLiteral("abc–"));
        QCOMPARE(list.rows().size(), list.list().size()); // not a number: no bound
        QCOMPARE(chip->minField()->text(), QStringLiteral("abc"));
        // The button is found by its Hebrew title, so this has to happen before the language
        // changes below.
        MBtn *reset = nullptr;
        for (MBtn *b : chip->popup()->findChildren<MBtn *>())
            if (b->title() == u"איפוס")
                reset = b;
        QVERIFY(reset);
        reset->click();
        QVERIFY(list.minAmount().isEmpty() && list.maxAmount().isEmpty());
        QCOMPARE(chip->caption(), QStringLiteral("סכום"));
        QVERIFY(chip->isOpen());
        chip->setOpen(false);
        QVERIFY(!chip->isOpen());

        // In English the popover reads left to right.
        useLang(QStringLiteral("en"));
        chip->setOpen(true);
        QCOMPARE(chip->popup()->layoutDirection(), Qt::LeftToRight);
        chip->setOpen(false);
    }

    void exportFitsWidth()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1500, 700);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        // Whether the export group fits is settled after the resize, so both widths are waited for
        // and not read at once.
        QVERIFY(until([&] { return list.exportButton()->isVisible(); }));
        list.resize(760, 700);
        QVERIFY(until([&] { return !list.exportButton()->isVisible(); }));
    }

    // Keys of the table: Space looks at the anchor row, Escape clears the picks.
    void tableKeys()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1300, 700);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        auto *table = qobject_cast<MDeskTable *>(list.content());
        QVERIFY(table);
        // Without focus on the table the keys would not stand for what a user does there.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        // The second Down moves the selection on instead of extending it, so one row remains
        // picked.
        QCOMPARE(list.sel().size(), 1);
        // Emptied so that the data awaited below can only come from the Space key.
        AppStores::of(*app).feature<DeskPeek>().setData(std::nullopt);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(until([&] { return AppStores::of(*app).feature<DeskPeek>().data().has_value(); }));
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list.sel().size(), list.rows().size());
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(list.sel().isEmpty());
    }

    void agorot()
    {
        AgorotAmount a(QStringLiteral("1,234.56"), 20, 700);
        QCOMPARE(a.pieces().size(), 2);
        // For size 20 the whole part is drawn at 17 and the fraction, with its point, at 7.65,
        // which is 0.45 of 17. The fraction's size is compared fuzzily because 7.65 has no exact
        // binary form.
        QCOMPARE(a.pieces()[0], std::make_pair(QStringLiteral("1,234"), 17.0));
        QCOMPARE(a.pieces()[1].first, QStringLiteral(".56"));
        QVERIFY(qFuzzyCompare(a.pieces()[1].second, 7.65));
        a.setText(QStringLiteral("1,234"));
        QCOMPARE(a.pieces(), (QList<std::pair<QString, qreal>>{{QStringLiteral("1,234"), 17.0}}));
        // The small part ends at the first character that is not a digit, so " kg" becomes a third
        // piece. Text without a point, as above, stays in one piece.
        a.setText(QStringLiteral("1.5 kg"));
        QCOMPARE(a.pieces().size(), 3);
        QCOMPARE(a.pieces()[2].first, QStringLiteral(" kg"));
        QVERIFY(a.sizeHint().width() > 0);
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            // The look and the app's language are set before the list is built, so its widgets
            // start out in the right theme, language and direction.
            LookShots::apply(look);
            AppModelTest::setLang(*app, look.lang);
            MRouter router;
            MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
            list.resize(1200, 720);
            list.show();
            QVERIFY(until([&] { return list.model().shown().has_value(); }));
            // A failing QVERIFY inside a lambda leaves just the lambda: the failure is recorded,
            // but the remaining pictures are still taken.
            const auto save = [&](const QString &name) {
                // Changing the selection replaces the panel's widgets, and the old ones go by
                // deferred delete. Handling that first keeps them out of the picture.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(LookShots::grab(&list).save(ViewkitTest::shotsDir(QStringLiteral("docslist"))
                                                        .filePath(name + u'-' + look.tag() + QStringLiteral(".png"))));
            };
            // One document linked by hand, then several picked, then a filter set.
            for (const Doc &d : list.list()) {
                bool manual = false;
                for (const DocLink &l : d.links)
                    manual = manual || l.manual;
                if (manual && d.type == u"tax_invoice") {
                    list.setSel({d.id});
                    break;
                }
            }
            save(QStringLiteral("panel-one"));
            QSet<QString> some;
            for (const Doc &d : list.rows())
                if (d.clientId == u"c-demo-3" && d.type == u"tax_invoice" && isOpen(d))
                    some.insert(d.id);
            list.setSel(some);
            save(QStringLiteral("panel-many"));
            // The picks are cleared before the filters are set, so this picture shows the filtered
            // list without the panel of several picks.
            list.setSel({});
            list.setStatuses({QStringLiteral("open"), QStringLiteral("late")});
            list.setAmounts(QStringLiteral("100"), QString());
            save(QStringLiteral("filtered"));
            list.amountChip()->setOpen(true);
            // The popover is grabbed separately because it is a widget of its own, apart from the
            // list's picture.
            QVERIFY(LookShots::grab(list.amountChip()->popup())
                        .save(ViewkitTest::shotsDir(QStringLiteral("docslist"))
                                  .filePath(QStringLiteral("amount-popover-") + look.tag() + QStringLiteral(".png"))));
            // Closed before the list goes out of scope and the next look is applied.
            list.amountChip()->setOpen(false);
        }
    }
};

PELVO_TEST_MAIN(TestDocsFilters)
#include "tst_docsfilters.moc"
