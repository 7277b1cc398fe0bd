// The lists' letters drawn ahead, as the program's start draws them once its
// window has painted: the cases, the clients and the rentals lists then opened
// for the first time in the process draw only glyphs already made in their faces and sizes
// (FreeType loads none it had not loaded before), where a face or a letter left
// out would be rasterised then, on the main thread, inside the first opening.

#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Cases/MCases.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Rentals/MRentals.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/GlyphLoads.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QTest>

using namespace AppTest;

class TestListsText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void firstListsDrawGlyphsMadeAlready()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QString law = QString::fromLatin1(DemoService::LAW_BUSINESS);
        BusinessStore::of(*app).switchBusiness(law);
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business()
                   && BusinessStore::of(*app).business()->id == law;
        }));
        // The start's warm-up, with the faces the program asks it for.
        TextWarmUp::alsoFor(startFaces());
        TextWarmUp::run();
        QVERIFY(TextWarmUp::done());
        MRouter router;

        GlyphLoads::start();
        {
            MCases cases(*app, router);
            cases.resize(1200, 900);
            cases.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cases));
            QVERIFY(until([&] { return cases.casesTable() && cases.casesTable()->rowCount() > 0; }));
            QVERIFY(f.server.waitForIdle());
            QCoreApplication::processEvents();
            cases.repaint(); // the whole page once more, as it settled
        }
        QStringList fresh = GlyphLoads::fresh();
        QVERIFY2(fresh.isEmpty(), qPrintable(QStringLiteral("the cases list:\n") + fresh.join(u'\n')));

        GlyphLoads::start();
        {
            MClientsList clients(*app, router);
            clients.resize(1200, 900);
            clients.show();
            QVERIFY(QTest::qWaitForWindowExposed(&clients));
            QVERIFY(until([&] { return clients.model().clients().has_value() && !clients.model().clients()->isEmpty(); }));
            QVERIFY(f.server.waitForIdle());
            QCoreApplication::processEvents();
            clients.repaint();
        }
        fresh = GlyphLoads::fresh();
        QVERIFY2(fresh.isEmpty(), qPrintable(QStringLiteral("the clients list:\n") + fresh.join(u'\n')));

        const QString landlord = QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
        BusinessStore::of(*app).switchBusiness(landlord);
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business()
                   && BusinessStore::of(*app).business()->id == landlord;
        }));
        QVERIFY(f.server.waitForIdle());
        GlyphLoads::start();
        {
            MRentals rentals(*app, router);
            rentals.resize(1200, 900);
            rentals.show();
            QVERIFY(QTest::qWaitForWindowExposed(&rentals));
            QVERIFY(until([&] { return !rentals.rowIds().isEmpty(); }));
            QVERIFY(f.server.waitForIdle());
            QCoreApplication::processEvents();
            rentals.repaint();
        }
        fresh = GlyphLoads::fresh();
        QVERIFY2(fresh.isEmpty(), qPrintable(QStringLiteral("the rentals list:\n") + fresh.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestListsText)
#include "tst_liststext.moc"
