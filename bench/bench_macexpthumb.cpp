// A page thumbnail from a 12-megapixel JPEG photo, as the page-reading job makes
// one for every page it is given. Goal: at most 15 ms a photo, so that thirty
// photos added at once do not stall the window. The photo is made here: a
// 4000 × 3000 picture with gradients and fine noise (so the encoder keeps real
// detail), saved as a JPEG at camera quality, with the 160 × 120 thumbnail a
// camera stores in its Exif block. A photo without one (a scan, a picture saved by
// an editor that drops it) is measured too: it is decoded at one eighth.

#include "Mac/App/MacStyle.h"
#include "Mac/Expenses/ExpThumb.h"
#include "bench/FastestReporter.h"
#include "core/data/ExifFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QByteArray &bare()
{
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(235, 228, 210));
        g.setColorAt(1, QColor(120, 110, 95));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::black);
        QFont f;
        f.setPixelSize(60);
        p.setFont(f);
        for (int y = 200; y < 2900; y += 90)
            p.drawText(300, y, QStringLiteral("Receipt line %1 ........ 123.45").arg(y));
        p.end();
        QRandomGenerator rng(7);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); x += 3) {
                const int n = int(rng.bounded(24)) - 12;
                const QRgb c = line[x];
                line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return out;
    }();
    return bytes;
}

// The same photo as a camera writes it.
const QByteArray &photo()
{
    static const QByteArray bytes = [] {
        QImage small = QImage::fromData(bare(), "JPEG").scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray thumb;
        QBuffer buffer(&thumb);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG", 80);
        return ExifFixture::withThumbnail(bare(), thumb);
    }();
    return bytes;
}

void BM_PageThumbnail(benchmark::State &state)
{
    const QByteArray &bytes = photo();
    for (auto _ : state) {
        QImage thumb = expThumb(bytes, 140);
        benchmark::DoNotOptimize(thumb);
        if (thumb.isNull() || std::max(thumb.width(), thumb.height()) > 140)
            state.SkipWithError("no thumbnail");
    }
    state.counters["photo_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PageThumbnail)->Unit(benchmark::kMillisecond);

void BM_PageThumbnailNoExif(benchmark::State &state)
{
    const QByteArray &bytes = bare();
    for (auto _ : state) {
        QImage thumb = expThumb(bytes, 140);
        benchmark::DoNotOptimize(thumb);
    }
}
BENCHMARK(BM_PageThumbnailNoExif)->Unit(benchmark::kMillisecond);

// The several-photos choice asks for 200 px.
void BM_ChoiceThumbnail(benchmark::State &state)
{
    const QByteArray &bytes = photo();
    for (auto _ : state) {
        QImage thumb = expThumb(bytes, 200);
        benchmark::DoNotOptimize(thumb);
    }
}
BENCHMARK(BM_ChoiceThumbnail)->Unit(benchmark::kMillisecond);

// For comparison: the whole photo decoded, as a reader without a scaled size would.
void BM_FullDecode(benchmark::State &state)
{
    const QByteArray &bytes = photo();
    for (auto _ : state) {
        QImage image = QImage::fromData(bytes, "JPEG");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

// Prints the table, then each page thumbnail against the 15 ms goal.
class GoalReporter : public FastestReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        verdict("page thumbnail, camera photo", "BM_PageThumbnail");
        verdict("page thumbnail, photo without a camera thumbnail", "BM_PageThumbnailNoExif");
        // What decoding at an eighth saves, against the whole photo in the same run:
        // the rest is the reader going through every coefficient of the file, which
        // no scale skips, so a photo without its own thumbnail costs about that.
        const auto scaled = fastest("BM_PageThumbnailNoExif");
        const auto whole = fastest("BM_FullDecode");
        if (scaled && whole && *whole > 0)
            std::printf("photo without a camera thumbnail against a whole decode: %.2fx\n", *scaled / *whole);
    }

private:
    void verdict(const char *label, const char *name)
    {
        const auto seconds = fastest(name);
        if (!seconds)
            return;
        const double ms = *seconds * 1e3;
        std::printf("%-50s %7.2f ms  (goal <= 15 ms: %s)\n", label, ms, ms <= 15 ? "met" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new MacStyle); // as the program does
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
