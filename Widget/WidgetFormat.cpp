/*
 * Supplies the widget's titles, colours and font. Titles come from Hebrew keys translated by
 * T::tr(), with Hebrew itself written out directly. Colours are pairs resolved against
 * Appearance's flag at each call to now(). rubik() registers the bundled font files before it
 * builds a font, and limits size and weight to values that Qt and those files can serve.
 */
#include "WidgetFormat.h"

#include "Appearance.h"
#include "WidgetTexts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QLocale>
#include <QResource>

#include <cmath>

// Q_INIT_RESOURCE declares a function and so cannot be used inside a namespace; hence this
// function stands outside the one below.
static void initFontResources()
{
    Q_INIT_RESOURCE(fonts); // the font files are the application's resource library
}

namespace {

constexpr int FILE_WEIGHTS[] = {300, 400, 500, 600, 700, 800, 900};

void registerRubik()
{
    // The static's initialiser runs once, even with several threads calling, so no file is
    // registered twice.
    static const bool done = [] {
        initFontResources();
        for (int weight : FILE_WEIGHTS) {
            // Stored uncompressed: the font database reads each file in place.
            const QResource file(QStringLiteral(":/fonts/Rubik-%1.ttf").arg(weight));
            if (!file.isValid())
                continue;
            if (file.compressionAlgorithm() == QResource::NoCompression)
                QFontDatabase::addApplicationFontFromData(
                    QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), qsizetype(file.size())));
            else
                QFontDatabase::addApplicationFont(file.absoluteFilePath());
        }
        return true;
    }();
    (void)done;
}

// Qt's font sizes are whole pixels.
int pixels(qreal size)
{
    // 11.5 becomes 12; anything that rounds below 1, or is not finite, becomes 1.
    return std::isfinite(size) ? qMax(1, qRound(size)) : 1;
}

int nearestWeight(qreal weight)
{
    // The weights must stay in ascending order for the tie rule: 450 is 50 away from both 400 and
    // 500, and the later 500 wins.
    int best = FILE_WEIGHTS[0];
    for (int w : FILE_WEIGHTS)
        if (std::abs(weight - w) <= std::abs(weight - best)) // a tie goes to the heavier file
            best = w;
    return best;
}

} // namespace

const QStringList &monthsHe()
{
    static const QStringList names = {
        QStringLiteral("ינואר"), QStringLiteral("פברואר"), QStringLiteral("מרץ"),     QStringLiteral("אפריל"),
        QStringLiteral("מאי"),   QStringLiteral("יוני"),   QStringLiteral("יולי"),    QStringLiteral("אוגוסט"),
        QStringLiteral("ספטמבר"), QStringLiteral("אוקטובר"), QStringLiteral("נובמבר"), QStringLiteral("דצמבר")};
    return names;
}

QString debtTitle(const QString &lang)
{
    // The key used for other languages carries a prefix that the Hebrew title does not show.
    if (lang == QLatin1String("he"))
        return QStringLiteral("חיובים פתוחים");
    return T::tr(QStringLiteral("וידג׳ט: חיובים פתוחים"), lang);
}

QString incomeTitle(const QString &month, const QString &lang, const QDate &today)
{
    int number = today.month();
    // Only the length and the last two characters are checked: "2025-03" gives 3, while "2025-xx"
    // keeps today's month.
    if (month.size() == 7) {
        bool ok = false;
        const int read = month.right(2).toInt(&ok);
        if (ok)
            number = read;
    }
    // The clamp keeps the index within the twelve names: "2025-13" gives index 11, December, and
    // "2025-00" gives 0, January.
    const QString name = monthsHe().at(std::clamp(number - 1, 0, 11));
    if (lang == QLatin1String("he"))
        return QStringLiteral("הכנסות ") + name;
    QString shown = T::tr(name, lang);
    // In the Russian title the month name is written in lower case.
    if (lang == QLatin1String("ru"))
        shown = QLocale(QLocale::Russian).toLower(shown);
    return T::tr(QStringLiteral("וידג׳ט: הכנסות {0}"), lang, {shown});
}

QColor colorOf(quint32 rgb)
{
    // 0xC4372F splits into 196, 55 and 47.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QColor WidgetColor::resolve(bool isDark) const
{
    return colorOf(isDark ? dark : light);
}

QColor WidgetColor::now() const
{
    return resolve(Appearance::shared().dark());
}

// Light value first, then dark; a pair of equal values looks the same in both schemes.
const WidgetColor WColor::card{0xFFFFFF, 0x1C1C1E};
const WidgetColor WColor::ink1{0x1A1A1A, 0xF2F2F2};
const WidgetColor WColor::ink2{0x666666, 0xA8A8AD};
const WidgetColor WColor::line{0xE6E9EE, 0x2F3034};
const WidgetColor WColor::red{0xC4372F, 0xFF8A80};
const WidgetColor WColor::blue{0x246DC8, 0x246DC8};
const WidgetColor WColor::debtTop{0xFFC04D, 0xFFC04D};
const WidgetColor WColor::debtBottom{0xEE8420, 0xEE8420};
const WidgetColor WColor::incomeTop{0x4FDCAE, 0x4FDCAE};
const WidgetColor WColor::incomeBottom{0x12A37F, 0x12A37F};
const WidgetColor WColor::glyph{0xFFFFFF, 0xFFFFFF};

QFont rubik(qreal size, qreal weight)
{
    registerRubik();
    QFont font(QStringLiteral("Rubik"));
    font.setPixelSize(pixels(size));
    // A weight that is not finite would make every comparison in nearestWeight() false, so it is
    // replaced by 400 first.
    font.setWeight(QFont::Weight(nearestWeight(std::isfinite(weight) ? weight : REGULAR)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
