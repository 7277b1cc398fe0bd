// The page images of a document file: PDFs of several pages and sizes, an
// image, garbage, an oversized media box and a long file within the memory
// budget; the view drawing them off the main thread, newer bytes superseding
// older ones, and the unreadable action. Pictures of the view go to
// <build>/shots/docpage/ for a person to look at.

#include "tests/desktop/ViewkitTest.h"

#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Docs/PdfPageImages.h"
#include "Desktop/Style/Palette.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {

// A PDF with one page per size (in points), each page naming itself.
QByteArray pdfOf(const QList<QSizeF> &pages, const QString &title = QStringLiteral("חשבונית מס 1001"))
{
    // The list needs at least one size, because pages.first() is read unchecked.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots an inch one painter unit is one point, so the sizes passed in serve directly as
    // drawing coordinates.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    // The first size has to be set before the painter starts, since starting it opens page one.
    writer.setPageSize(QPageSize(pages.first(), QPageSize::Point));
    QPainter p(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Page one is already open, so only later pages call newPage(), and each sets its size
        // first because newPage() takes the size in force at that moment.
        if (i > 0) {
            writer.setPageSize(QPageSize(pages.at(i), QPageSize::Point));
            writer.newPage();
        }
        const QSizeF size = pages.at(i);
        p.fillRect(QRectF(0, 0, size.width(), 60), QColor(0x24, 0x6D, 0xC8));
        p.setPen(Qt::black);
        QFont font(QStringLiteral("Rubik"));
        font.setPixelSize(24);
        p.setFont(font);
        p.drawText(QRectF(30, 90, size.width() - 60, 40), Qt::AlignRight, title + QStringLiteral(" — עמוד %1").arg(i + 1));
        for (int line = 0; line < 8; ++line)
            p.fillRect(QRectF(30, 150 + line * 30, size.width() - 60 - line * 20, 10), QColor(0xE5, 0xEA, 0xF0));
    }
    // Ending the painter writes the closing part of the PDF; reading the buffer earlier would give
    // an incomplete file.
    p.end();
    return buffer.data();
}

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x14, 0x6C, 0x2E));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Comparing lists of sizes checks the number of pages, their order and their scale in one step.
QList<QSize> sizesOf(const QList<QImage> &images)
{
    QList<QSize> sizes;
    for (const QImage &i : images)
        sizes.append(i.size());
    return sizes;
}

// Lets every drawing in the pool end and hands its result over.
void drain()
{
    // Waiting for the pool is not enough: results handed to the main thread sit in its event
    // queue. Several rounds let events posted by a handler run too.
    QThreadPool::globalInstance()->waitForDone();
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestPdfPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void rendering_data();
    void rendering();
    void sizesWithinLimits();
    void viewShowsPages();
    void unreadable();
    void equalBytesDrawOnce();
    void newerBytesSupersede();
    void shots();
};

void TestPdfPages::rendering_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PdfRenderLimits>("limits");
    QTest::addColumn<QList<QSize>>("sizes");
    const PdfRenderLimits standard;
    // Each page has its own size, so pages in the wrong order would fail. At three pixels a point,
    // 600 x 800 becomes 1800 x 2400.
    QTest::newRow("three pages in order") << pdfOf({QSizeF(600, 800), QSizeF(800, 600), QSizeF(300, 400)}) << standard
                                          << QList<QSize>{QSize(1800, 2400), QSize(2400, 1800), QSize(900, 1200)};
    QTest::newRow("A4 at three times") << pdfOf({QSizeF(595, 842)}) << standard << QList<QSize>{QSize(1785, 2526)};
    // Three times 5000 x 2000 would be 15000 x 6000; the 4000 limit on the longer side brings it
    // to 4000 x 1600 with the proportions kept.
    QTest::newRow("oversized media box") << pdfOf({QSizeF(5000, 2000)}) << standard << QList<QSize>{QSize(4000, 1600)};
    // The budget holds one and a quarter full pages, 5,400,000 pixels, while five full pages need
    // 21,600,000. A quarter of the area means half of each side, and five pages of 900 x 1200 fill
    // the budget exactly. All pages shrink alike, so none is dropped.
    QTest::newRow("long file within the budget")
        << pdfOf(QList<QSizeF>(5, QSizeF(600, 800))) << PdfRenderLimits{3, 4000, 1800LL * 2400 * 5 / 4}
        << QList<QSize>(5, QSize(900, 1200));
    // A picture keeps its own pixels and is not enlarged three times as a PDF page is; the side
    // limit still applies, as the next row shows.
    QTest::newRow("an image") << pngOf(QSize(320, 200)) << standard << QList<QSize>{QSize(320, 200)};
    QTest::newRow("an oversized image") << pngOf(QSize(5000, 100)) << standard << QList<QSize>{QSize(4000, 80)};
    QTest::newRow("a text file") << QByteArray("שלום, this is not a document\n") << standard << QList<QSize>();
    // The first 120 bytes still begin like a PDF, but the rest is gone: the result is an empty
    // list, not an error or a partial page.
    QTest::newRow("a cut PDF") << pdfOf({QSizeF(600, 800)}).left(120) << standard << QList<QSize>();
    QTest::newRow("nothing") << QByteArray() << standard << QList<QSize>();
}

void TestPdfPages::rendering()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PdfRenderLimits, limits);
    QFETCH(QList<QSize>, sizes);
    QCOMPARE(sizesOf(renderPdfPages(bytes, limits)), sizes);
}

void TestPdfPages::sizesWithinLimits()
{
    const PdfRenderLimits limits{3, 4000, 10'000'000};
    // One list mixes usable pages with a zero width, a width that is not a number and an extreme
    // sliver, so a bad page must not disturb its neighbours.
    const QList<QSize> sizes = pdfPageSizes({QSizeF(600, 800), QSizeF(0, 800), QSizeF(qQNaN(), 5), QSizeF(1e9, 1),
                                             QSizeF(600, 800)},
                                            limits);
    // A page left out keeps its place as an empty size, so an index still means the same page.
    QCOMPARE(sizes.size(), 5);
    QVERIFY(sizes.at(1).isEmpty() && sizes.at(2).isEmpty()); // left out
    QCOMPARE(sizes.at(3).width() <= 4000, true);
    // Scaled to 4000 wide, the height would be 0.000004 and round to zero, which would make the
    // page look left out.
    QCOMPARE(sizes.at(3).height(), 1); // a sliver stays one pixel high
    qint64 total = 0;
    // The product is taken in 64 bits, and empty sizes are skipped because a default QSize is -1 x
    // -1 and would add a pixel to the sum.
    for (const QSize &s : sizes)
        total += s.isEmpty() ? 0 : qint64(s.width()) * s.height();
    QVERIFY(total <= limits.budgetPixels);
    QCOMPARE(sizes.at(0), sizes.at(4));
}

void TestPdfPages::viewShowsPages()
{
    MPdfPages view;
    QSignalSpy changed(&view, &MPdfPages::pagesChanged);
    view.setData(pdfOf({QSizeF(600, 800), QSizeF(600, 800), QSizeF(800, 600)}));
    QVERIFY(view.pages().isEmpty()); // drawn off the main thread
    QVERIFY(changed.wait(Hang::MS));
    QCOMPARE(view.pages().size(), 3);
    // At width 300 a 600 x 800 page is 400 high and an 800 x 600 page 225, with a gap of 16
    // between pages and none after the last.
    QCOMPARE(view.heightForWidth(300), 400 + 16 + 400 + 16 + 225);
    const QList<QRectF> rects = view.pageRects(300);
    QCOMPARE(rects.at(2), QRectF(0, 832, 300, 225));
    // With no width the pages have no height, and only the two gaps of 16 remain.
    QCOMPARE(view.heightForWidth(0), 32);
}

void TestPdfPages::unreadable()
{
    int called = 0;
    MPdfPages view;
    view.setOnUnreadable([&called] { ++called; });
    QSignalSpy changed(&view, &MPdfPages::pagesChanged);
    // The bytes carry a PDF signature, so the failure has to come from reading the file and not
    // just from its first characters.
    view.setData(QByteArray("%PDF-1.7 but nothing after"));
    QVERIFY(changed.wait(Hang::MS));
    // A second call of the action would arrive late; draining first makes the count of one
    // meaningful.
    drain();
    QCOMPARE(called, 1);
    QVERIFY(view.pages().isEmpty());
    QCOMPARE(view.heightForWidth(400), 0);

    MPdfPages quiet; // no action: an empty view and no other signal
    QSignalSpy quietChanged(&quiet, &MPdfPages::pagesChanged);
    quiet.setData(QByteArray("garbage"));
    QVERIFY(quietChanged.wait(Hang::MS));
    QVERIFY(quiet.pages().isEmpty());
}

void TestPdfPages::equalBytesDrawOnce()
{
    MPdfPages view;
    QSignalSpy changed(&view, &MPdfPages::pagesChanged);
    const QByteArray file = pdfOf({QSizeF(600, 800)});
    view.setData(file);
    // This constructor copies the bytes, so the two arrays share no storage and only a comparison
    // of contents can find them equal.
    view.setData(QByteArray(file.constData(), file.size())); // equal bytes, another array
    QVERIFY(changed.wait(Hang::MS));
    drain();
    // The first repeat came while the drawing was still awaited, this one comes after it was
    // delivered; neither may cause another signal.
    view.setData(file);
    drain();
    QCOMPARE(changed.size(), 1);
}

void TestPdfPages::newerBytesSupersede()
{
    MPdfPages view;
    QSignalSpy changed(&view, &MPdfPages::pagesChanged);
    view.setData(pdfOf(QList<QSizeF>(4, QSizeF(600, 800))));
    // This arrives before the event loop has run, so the four-page result can't have been shown
    // yet and must be discarded. One signal with two pages of 900 x 1200 proves it.
    view.setData(pdfOf({QSizeF(300, 400), QSizeF(300, 400)}));
    QVERIFY(changed.wait(Hang::MS));
    drain();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sizesOf(view.pages()), (QList<QSize>{QSize(900, 1200), QSize(900, 1200)}));

    // The old pages stay on screen until the new drawing is done.
    view.setData(pngOf(QSize(50, 50)));
    QCOMPARE(view.pages().size(), 2);
    QVERIFY(changed.wait(Hang::MS));
    QCOMPARE(sizesOf(view.pages()), QList<QSize>{QSize(50, 50)});
}

void TestPdfPages::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("docpage"));
    const QByteArray file = pdfOf({QSizeF(595, 842), QSizeF(595, 842)});
    for (const QString lang : {"he", "en"}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            MPdfPages view;
            QSignalSpy changed(&view, &MPdfPages::pagesChanged);
            view.setData(file);
            QVERIFY(changed.wait(Hang::MS));
            const int width = 360;
            // The height depends on the drawn pages and is 0 without them, so the view is sized
            // only after the signal.
            view.resize(width, view.heightForWidth(width));
            // The extra 48 leaves a border of 24 on each side, matching the offset at which the
            // view is rendered.
            QImage image(QSize(width + 48, view.height() + 48), QImage::Format_ARGB32_Premultiplied);
            image.fill(W::c().bg.now());
            view.render(&image, QPoint(24, 24));
            // A blank or nearly blank picture has very few colours, so this catches a view that
            // drew nothing.
            QVERIFY(ViewkitTest::sampledColours(image) > 4);
            QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("pdfpages"), lang, dark)));
        }
    }
}

PELVO_TEST_MAIN(TestPdfPages)
#include "tst_pdfpages.moc"
#include "tests/server/Hang.h"
