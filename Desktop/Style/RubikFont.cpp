#include "Desktop/Style/RubikFont.h"

#include <QByteArray>
#include <QResource>
#include <QFontDatabase>
#include <QtMath>

#include <cmath>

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
    QFont font(FAMILY);
    font.setPixelSize(std::isfinite(size) ? qMax(1, qRound(size)) : 1);
    font.setWeight(QFont::Weight(fileWeight(std::isfinite(weight) ? weight : 400)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont RubikFont::pageFont(qreal nominal, qreal weight)
{
    return ctFont(nominal * TEXT_SCALE, weight);
}
