// The desk pages' PDF peek, a store of the open business: it signals real changes
// only, closing keeps the title for the next opening, and forgetting the business
// closes it and drops the title.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DeskPeek.h"
#include "tests/TestMain.h"

#include <QSignalSpy>


class TestDeskPeek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ModelTest::useMemoryDefaults(); }

    void signalsRealChangesOnly()
    {
        ModelTest::Fixture f;
        QVERIFY(f.start());
        DeskPeek &peek = AppStores::of(f.make()).feature<DeskPeek>();
        QSignalSpy data(&peek, &DeskPeek::dataChanged);
        QSignalSpy title(&peek, &DeskPeek::titleChanged);
        peek.setData(QByteArray("%PDF-1"));
        peek.setTitle(QStringLiteral("חשבונית 7"));
        peek.setData(QByteArray("%PDF-1")); // equal bytes: nobody is told
        peek.setTitle(QStringLiteral("חשבונית 7"));
        QCOMPARE(data.count(), 1);
        QCOMPARE(title.count(), 1);
        peek.setData(std::nullopt); // closing leaves the title
        QCOMPARE(data.count(), 2);
        QCOMPARE(peek.title(), QStringLiteral("חשבונית 7"));
        peek.setData(std::nullopt);
        QCOMPARE(data.count(), 2);
    }

    void forgettingTheBusinessClosesIt()
    {
        ModelTest::Fixture f;
        QVERIFY(f.start());
        AppModel &app = f.make();
        DeskPeek &peek = AppStores::of(app).feature<DeskPeek>();
        peek.setData(QByteArray("%PDF-1"));
        peek.setTitle(QStringLiteral("חשבונית 7"));
        apiCoreOf(app).forget();
        QTRY_VERIFY(!peek.data());
        QCOMPARE(peek.title(), QString());
    }
};

PELVO_TEST_GUILESS_MAIN(TestDeskPeek)
#include "tst_deskpeek.moc"
