// The demo's year end over real sockets: the year's package and its parts, the form
// 6111 settings of each business, the Drive's count and the times the add-ons tell.
// They make whole packages of files, so they run apart from the first business's
// other cases.

#include "core/server/tst_demofirst_session.h"
#include "tests/TestMain.h"

class DemoYearEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void yearEndPackageHoldsTheYearsFiles_data();
    void yearEndPackageHoldsTheYearsFiles();
    void yearEndSettingsStayInTheirBusiness();
    void yearEndPackageIsKeptAsMade_data();
    void yearEndPackageIsKeptAsMade();
    void driveCountsWhatItSaved_data();
    void driveCountsWhatItSaved();
    void addOnsDidNothingLaterThanNow_data();
    void addOnsDidNothingLaterThanNow();
};

#include "core/server/tst_demofirst_yearend.h"

PELVO_TEST_GUILESS_MAIN(DemoYearEndTest)
#include "tst_demoyearend.moc"
