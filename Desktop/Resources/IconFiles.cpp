// pelvo-icon-files: writes the application's icon for the desktop's icon theme, drawn
// by the same code the program draws it with (Logo::drawBixolAppIcon), so that the
// launcher's, the tray's and the window's pictures never drift apart:
//     pelvo-icon-files <folder> <size>…
// writes <folder>/<size>x<size>/apps/pelvo.png for each size and
// <folder>/scalable/apps/pelvo.svg, the hicolor theme's layout. The light
// appearance's colours: an icon theme has one picture for both.

#include "Shared/Logo.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr auto ICON_NAME = "pelvo";

bool writePng(const QString &folder, int side)
{
    const QString dir = folder + QStringLiteral("/%1x%1/apps").arg(side);
    if (!QDir().mkpath(dir))
        return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Logo::drawBixolAppIcon(p, QSizeF(side, side), false);
    }
    return image.save(dir + u'/' + QLatin1String(ICON_NAME) + QStringLiteral(".png"), "PNG");
}

bool writeSvg(const QString &folder)
{
    const QString dir = folder + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    QSvgGenerator svg;
    svg.setFileName(dir + u'/' + QLatin1String(ICON_NAME) + QStringLiteral(".svg"));
    const int side = int(Logo::BIXOL_BOX);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setTitle(QStringLiteral("Pelvo"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    Logo::drawBixolAppIcon(p, QSizeF(side, side), false);
    return p.end();
}

} // namespace

int main(int argc, char **argv)
{
    // Paths alone are drawn, into an image and an SVG file: no application object,
    // no display (the build machine may have none).
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pelvo-icon-files <folder> <size>...\n");
        return 2;
    }
    const QString folder = args.at(1);
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int side = args.at(i).toInt(&ok);
        if (!ok || side < 1 || !writePng(folder, side)) {
            std::fprintf(stderr, "pelvo-icon-files: could not write the icon of size %s\n", qPrintable(args.at(i)));
            return 1;
        }
    }
    if (!writeSvg(folder)) {
        std::fprintf(stderr, "pelvo-icon-files: could not write the scalable icon\n");
        return 1;
    }
    return 0;
}
