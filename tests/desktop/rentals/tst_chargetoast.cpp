// The landlord's walk from a lease to the toast of what was done: in the
// program's root over the demo, a tenant's rent tab, an extra charge added in its
// sheet, the sheet gone and "החיוב נוסף" shown. The toast covers none of the
// page's links and buttons (the months' document links below the charge link),
// at the heights a window opens at.

#include "Desktop/App/MRoot.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Rentals/MChargeAddSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace AppTest;

namespace {

// The root's visible buttons and fields that the toast's rectangle covers, by name.
QStringList coveredBy(const QWidget *window, const MToast *toast)
{
    QStringList covered;
    const QRect mine = toast->geometry();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || toast->isAncestorOf(w) || (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w)))
            continue;
        const QRect seen = w->visibleRegion().boundingRect();
        if (!seen.isEmpty() && QRect(w->mapTo(toast->parentWidget(), seen.topLeft()), seen.size()).intersects(mine))
            covered.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return covered;
}

} // namespace

class TestChargeToast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DemoCalendar::clear(); }

    void toastClearOfTheLeasePage_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("800") << 800;
        QTest::newRow("830") << 830;
        QTest::newRow("860") << 860;
        QTest::newRow("900") << 900;
    }
    void toastClearOfTheLeasePage()
    {
        QFETCH(int, height);
        DemoCalendar::set(QDateTime(QDate(2026, 12, 30), QTime(10, 0)));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS);
        }));
        MRouter router;
        QWidget window;
        window.resize(1280, height);
        auto *root = new MRoot(*app, router, &window);
        root->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        router.go(MScreen(MScreen::Kind::rentals));
        router.go(MScreen::rental(QStringLiteral("rg-2")));
        QAbstractButton *add = nullptr;
        QVERIFY(until([&] {
            add = window.findChild<QAbstractButton *>(QStringLiteral("addCharge"));
            return add && add->isVisible() && !window.findChildren<QAbstractButton *>().isEmpty();
        }));
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        MChargeAddSheet *sheet = nullptr;
        QVERIFY(until([&] { return (sheet = window.findChild<MChargeAddSheet *>()) && sheet->isVisible(); }));
        sheet->amountField()->setText(QStringLiteral("180"));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton, {}, sheet->addButton()->rect().center());
        MToast *toast = root->toastView();
        QVERIFY(until([&] {
            const auto *open = window.findChild<MChargeAddSheet *>();
            return toast->toast() && toast->toast()->text == QStringLiteral("החיוב נוסף") && toast->shownValue() == 1.0
                   && (!open || !open->isVisible());
        }));
        // The page reads again after the write and lays its rows out anew, here
        // possibly after the toast came to rest: what the toast covers is judged
        // once that work has run.
        QVERIFY(settle());
        QVERIFY2(coveredBy(&window, toast).isEmpty(), qPrintable(coveredBy(&window, toast).join(u", ")));
        QVERIFY(window.rect().contains(toast->geometry()));
    }
};

PELVO_TEST_MAIN(TestChargeToast)

#include "tst_chargetoast.moc"
