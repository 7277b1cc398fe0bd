// The store badges' clicks.

#include "Desktop/Home/Guide/GuideStores.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QTest>

class TestGdStores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }

    // Google Play opens its store page; App Store does nothing; inside a badge the
    // mark stays left of the title in Hebrew too.
    void badges()
    {
        QList<QUrl> opened;
        WebOpen::setOpener([&opened](const QUrl &u) { opened.append(u); });
        GuideStores row;
        row.setLayoutDirection(Qt::RightToLeft);
        row.resize(600, 60);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QTest::mouseClick(row.appleBadge(), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(row.playBadge(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(GuideStores::playStoreUrl())});
        QCOMPARE(row.playBadge()->layoutDirection(), Qt::LeftToRight);
        // The row follows the interface: App Store at the right in Hebrew.
        QVERIFY(row.appleBadge()->x() > row.playBadge()->x());
        WebOpen::setOpener(nullptr);
    }
};

PELVO_TEST_MAIN(TestGdStores)
#include "tst_guidestores.moc"
