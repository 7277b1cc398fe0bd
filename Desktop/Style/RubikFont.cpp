#include "Desktop/Style/RubikFont.h"

#include <QByteArray>
#include <QResource>
#include <QFontDatabase>
#include <QHash>
#include <QtMath>

#include <cmath>

namespace {

// The faces made so far, by pixel size and file weight: every text of every frame
// asks for one of a few, and a copy shares the face it found (its glyphs and
// measures) where a font made afresh looks it up again. One table a thread.
QHash<quint64, QFont> &madeFonts()
{
    thread_local QHash<quint64, QFont> made;
    return made;
}

} // namespace

static void initFontResources()
{
    Q_INIT_RESOURCE(fonts); // the resources live in a static library
}

void RubikFont::registerFont()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    madeFonts().clear(); // a face asked for before the files were there is looked up again
    initFontResources();
    for (int weight = 300; weight <= 900; weight += 100) {
        // The files are stored uncompressed: the font database reads them where
        // they lie in the program's image instead of a copy of each on the heap,
        // and only the pages a face needs are ever read in.
        const QResource file(QStringLiteral(":/fonts/Rubik-%1.ttf").arg(weight));
        if (!file.isValid())
            continue;
        if (file.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), qsizetype(file.size())));
        else
            QFontDatabase::addApplicationFont(file.absoluteFilePath());
    }
}

int RubikFont::fileWeight(qreal weight)
{
    int best = FILE_WEIGHTS[0];
    qreal bestGap = std::abs(weight - best);
    for (int w : FILE_WEIGHTS) {
        const qreal gap = std::abs(weight - w);
        if (gap <= bestGap) { // a tie goes to the heavier file
            best = w;
            bestGap = gap;
        }
    }
    return best;
}

QFont RubikFont::ctFont(qreal size, qreal weight)
{
    const int px = std::isfinite(size) ? qMax(1, qRound(size)) : 1;
    const int file = fileWeight(std::isfinite(weight) ? weight : 400);
    QHash<quint64, QFont> &made = madeFonts();
    const quint64 key = (quint64(quint32(px)) << 32) | quint32(file);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    QFont font(FAMILY);
    font.setPixelSize(px);
    font.setWeight(QFont::Weight(file));
    font.setStyleStrategy(QFont::PreferAntialias);
    made.insert(key, font);
    return font;
}

QFont RubikFont::pageFont(qreal nominal, qreal weight)
{
    return ctFont(nominal * TEXT_SCALE, weight);
}
