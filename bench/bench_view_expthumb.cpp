// A page thumbnail from a 12-megapixel JPEG photo, as the page-reading job makes
// one for every page it is given. Goals, each a ratio to an anchor measured in
// the same run: a camera photo's thumbnail (read from its Exif block) within one
// 16 ms frame, and a photo without one within what libjpeg's own decode at an
// eighth takes for it, with a tenth for the reader around it (no reader of the
// file can go below that floor). The photo is made here: a
// 4000 × 3000 picture with gradients and fine noise (so the encoder keeps real
// detail), saved as a JPEG at camera quality, with the 160 × 120 thumbnail a
// camera stores in its Exif block. A photo without one (a scan, a picture saved by
// an editor that drops it) is measured too: it is decoded at one eighth.

#include "Desktop/App/AppStyle.h"
#include "Desktop/Expenses/ExpThumb.h"
#include "bench/MedianReporter.h"
#include "core/data/ExifFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#ifdef HAVE_LIBJPEG
#include <csetjmp>
#include <jpeglib.h>
#endif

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

#ifdef HAVE_LIBJPEG
struct JpegFailure
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure *>(info->err)->jump, 1);
}

// The photo at an eighth straight from libjpeg, every shortcut it offers taken.
// The picture lives on the heap: nothing with a destructor is made between the
// setjmp and a failure's longjmp.
std::unique_ptr<QImage> libjpegEighth(const QByteArray &bytes)
{
    auto image = std::make_unique<QImage>();
    jpeg_decompress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = jpegFailed;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    info.dither_mode = JDITHER_NONE;
    info.out_color_space = JCS_EXT_BGRX; // QImage::Format_RGB32 on a little-endian machine
    jpeg_start_decompress(&info);
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

void BM_LibjpegEighth(benchmark::State &state)
{
    const QByteArray &bytes = bare();
    for (auto _ : state) {
        std::unique_ptr<QImage> image = libjpegEighth(bytes);
        if (!image || image->isNull())
            state.SkipWithError("libjpeg could not read the photo");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LibjpegEighth)->Unit(benchmark::kMillisecond);
#endif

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

// Prints the table, then each page thumbnail against its anchor.
class GoalReporter : public MedianReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto camera = median("BM_PageThumbnail");
        if (camera) {
            const double r = *camera / FRAME_SECONDS;
            std::printf("page thumbnail, camera photo / 16 ms frame: %.2fx (goal <= 1.0x: %s)\n", r,
                        r <= 1.0 ? "met" : "MISSED");
        }
        const auto noExif = median("BM_PageThumbnailNoExif");
        const auto floor = median("BM_LibjpegEighth");
        if (noExif && floor && *floor > 0) {
            const double r = *noExif / (*floor * 1.1);
            std::printf("page thumbnail, photo without a camera thumbnail / libjpeg's own 1/8 decode of it + 10%% "
                        "(%.2f ms): %.2fx, %.2f ms (goal <= 1.0x: %s)\n",
                        *floor * 1e3 * 1.1, r, *noExif * 1e3, r <= 1.0 ? "met" : "MISSED");
        } else if (noExif) {
            std::printf("page thumbnail, photo without a camera thumbnail: %.2f ms, not judged (no libjpeg to measure "
                        "its floor)\n",
                        *noExif * 1e3);
        }
        // What decoding at an eighth saves, against the whole photo in the same run:
        // the rest is the reader going through every coefficient of the file, which
        // no scale skips, so a photo without its own thumbnail costs about that.
        const auto whole = median("BM_FullDecode");
        if (noExif && whole && *whole > 0)
            std::printf("photo without a camera thumbnail against a whole decode: %.2fx\n", *noExif / *whole);
    }

private:
    static constexpr double FRAME_SECONDS = 0.016;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle); // as the program does
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
