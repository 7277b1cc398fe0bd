// The development-server check, the wordmark's size, its amber dot and its
// drawing that never mirrors, and the update service that stays off.

#include "desktop/DesktopTest.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Platform/SoftwareUpdates.h"
#include "tests/TestMain.h"

#include <QTest>

// Checks the host rule through a table of addresses, and the wordmark widget by rendering it
// without a window into transparent images, so that every pixel found comes from the logo itself.
// The update service is checked in its switched-off state, with no feed address and no controller.
class TestWordmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RubikFont::registerFont(); }
    void devServer_data();
    void devServer();
    void size();
    void devDot();
    void sameInEveryDirection();
    void noUpdates();
};

// Only the host decides. The scheme, port and path play no part, case is ignored, and the prefix
// counts only at the very start of the host. Text without a usable host is never a development
// server.
void TestWordmark::devServer_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("dev");
    QTest::newRow("production") << "https://app.pelvo.co.il" << false;
    QTest::newRow("localhost with port") << "http://localhost:8080/" << true;
    QTest::newRow("loopback") << "http://127.0.0.1:5173" << true;
    QTest::newRow("capitals") << "https://LOCALHOST" << true;
    QTest::newRow("dev prefix") << "https://mirul-dev-42.example.net" << true;
    QTest::newRow("dev prefix in capitals") << "https://Mirul-Dev-7.example.net/x" << true;
    QTest::newRow("prefix in the middle") << "https://x-mirul-dev-1.example.net" << false;
    QTest::newRow("no host") << "/api/me" << false;
    QTest::newRow("not an address") << "::::" << false;
    QTest::newRow("empty") << "" << false;
    // Adds one row for each configured host, so the table grows with that list; an empty list adds
    // none.
    for (const QString &host : devServerHosts())
        QTest::newRow(qPrintable(QStringLiteral("setting ") + host)) << QStringLiteral("https://") + host << true;
}

void TestWordmark::devServer()
{
    QFETCH(QString, url);
    QTEST(isDevServer(url), "dev");
}

void TestWordmark::size()
{
    MLogo logo(50, Color::fixed(0xFF0E2240));
    // 50 × 332.5 / 83.2 is about 199.82; the widget then takes 200 whole pixels.
    QVERIFY(qAbs(logo.logoWidth() - 199.8) < 0.05);
    QCOMPARE(logo.size(), QSize(200, 50));
    QCOMPARE(logo.accessibleName(), QStringLiteral("Pelvo"));
}

void TestWordmark::devDot()
{
    auto render = [](bool dot) {
        MLogo logo(83.2, Color::fixed(0xFF0E2240), dot);
        QImage image(logo.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the image transparent where the logo paints
        // nothing; the default flags would fill in the background first.
        logo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage with = render(true);
    const QImage without = render(false);
    // The dot's centre: (316, 27) in the design space, whose top is 18.
    const QColor amber = with.pixelColor(316, 9);
    QCOMPARE(amber, QColor(0xFF, 0xC2, 0x1A));
    QVERIFY(without.pixelColor(316, 9) != amber);
}

void TestWordmark::sameInEveryDirection()
{
    auto render = [](Qt::LayoutDirection direction) {
        QWidget holder;
        holder.setLayoutDirection(direction);
        // As a child, the logo inherits the holder's direction, and the holder deletes it on
        // leaving the function. It is rendered on its own, so its place in the holder does not
        // matter.
        auto *logo = new MLogo(30, Color::fixed(0xFF0E2240), false, &holder);
        QImage image(logo->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        logo->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QCOMPARE(render(Qt::RightToLeft), render(Qt::LeftToRight));
}

void TestWordmark::noUpdates()
{
    QVERIFY(SoftwareUpdates::feedUrl().isEmpty());
    // The absence of a controller is checked first, so the call below proves that a check for
    // updates copes without one.
    QVERIFY(!SoftwareUpdates::shared().controller());
    SoftwareUpdates::shared().checkForUpdates(); // does nothing, never fails
}

PELVO_TEST_MAIN(TestWordmark)
#include "tst_wordmark.moc"
