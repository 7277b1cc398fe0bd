// The grey capsule button of the report and bank sheets: busy or disabled, a click
// runs nothing; enabled again, it runs its action once.

#include "Desktop/Components/MGreyButton.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QTest>

class TestGreyButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void greyButtonStates()
    {
        int clicks = 0;
        MGreyButton b(QStringLiteral("סגירה"), [&] { ++clicks; });
        b.show();
        b.setBusy(true);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        b.setBusy(false);
        b.setDisabled(true);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        b.setDisabled(false);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

PELVO_TEST_MAIN(TestGreyButton)
#include "tst_greybutton.moc"
