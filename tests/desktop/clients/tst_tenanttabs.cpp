// A tenant's client page over the demo landlord business "נכסי גפן", as wide as
// the page is in a window of the default size: the tab bar keeps every tab and
// both switch rows whole (nothing cut, nothing overlapping) in Hebrew and English,
// light and dark, and is pictured under <build>/shots/clients/.

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Window/MSideNav.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QCoreApplication>
#include <QTest>

using namespace AppTest;

class TestTenantTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup()
    {
        MClientPage::openTab.reset();
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }

    void tabBarWhole()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business()
                   && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS);
        }));
        AppStores::of(*app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals().has_value(); }));
        QStringList faults;
        for (const LookShots::Look &look : LookShots::looks()) {
            // The shipped table, in place of the one signing in to the demo installed.
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            MRouter router;
            // A tenant paying by cheques: every tenant tab, the tenant and active switches.
            MClientPage::openTab = QStringLiteral("rent");
            MClientPage page(*app, router, MScreen::of(MScreen::Kind::client, QStringLiteral("cg-3")));
            page.resize(MMainWindow::WIDTH - MSideNav::WIDTH - 1, MMainWindow::HEIGHT);
            page.show();
            QVERIFY(until([&] {
                page.flush();
                auto *pane = page.findChild<MRentalPane *>();
                return page.model().client().has_value() && page.findChild<QWidget *>(QStringLiteral("tab:checks")) && pane
                       && pane->model().lease().has_value();
            }));
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // The row drawn now (a redraw leaves the old one hidden until it goes).
            QWidget *row = nullptr;
            for (QWidget *w : page.findChildren<QWidget *>(QStringLiteral("tabsRow"))) {
                if (!w->isHidden())
                    row = w;
            }
            QVERIFY(row);
            const QStringList found = ViewkitTest::layoutFaults(row);
            for (const QString &fault : found)
                faults.append(look.tag() + u": " + fault);
            // The tabs and switches in the language in force; the demo's data as it came.
            if (const QString hebrew = ViewkitTest::hebrewReport(row, look.lang, look.tag()); !hebrew.isEmpty())
                faults.append(hebrew);
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"tenant-" + look.tag() + u".png")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestTenantTabs)
#include "tst_tenanttabs.moc"
