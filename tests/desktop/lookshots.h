#pragma once

// Helpers of the view-kit look tests: the interface language, the appearance and
// the pictures written for people to look at (<build>/shots/viewkit/*.png).

#include "Core/data/I18n.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "desktop/ViewkitTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>


namespace LookShots {

// Makes a language current with the table the program ships, so that a picture
// in English reads in English (a table of its own would leave the texts it lacks
// in Hebrew).
inline void useLang(const QString &lang)
{
    I18n::use(lang, [](const QString &asked) { return I18n::bundled(asked); });
}

using ViewkitTest::buildDir;

inline QString shotPath(const QString &name)
{
    return ViewkitTest::shotsDir(QStringLiteral("viewkit")).filePath(name + QStringLiteral(".png"));
}

// Renders a widget at pixel ratio 1 on the window background of the appearance
// in force, after its pending layout work.
inline QImage grab(QWidget *w)
{
    w->ensurePolished();
    if (w->layout())
        w->layout()->activate();
    QCoreApplication::sendPostedEvents();
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(W::c().bg.now());
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A new image at pixel ratio 1 filled with the window background.
inline QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(W::c().bg.now());
    return image;
}

inline bool save(const QImage &image, const QString &name)
{
    return image.save(shotPath(name));
}

// Every language × appearance pair the pictures are made in.
struct Look
{
    QString lang;
    bool dark;
    QString tag() const { return lang + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")); }
};
inline const QList<Look> LOOKS{{QStringLiteral("he"), false}, {QStringLiteral("he"), true},
                               {QStringLiteral("en"), false}, {QStringLiteral("en"), true}};

inline void apply(const Look &look)
{
    useLang(look.lang);
    Theme::shared().setChoice(look.dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QApplication::setLayoutDirection(Theme::direction());
}

// The looks to walk through in a loop, putting back the language, appearance and
// direction in force before it when the loop ends, passed or failed midway:
//     for (const LookShots::Look &look : LookShots::looks())
// The functions of a test class run in any order, and one that comes after the
// pictures must not meet the last look's English or dark.
class Looks
{
public:
    Looks() : lang(I18n::lang()), choice(Theme::shared().choice()) {}
    ~Looks()
    {
        useLang(lang);
        Theme::shared().setChoice(choice);
        QApplication::setLayoutDirection(Theme::direction());
    }
    Looks(const Looks &) = delete;
    Looks &operator=(const Looks &) = delete;
    QList<Look>::const_iterator begin() const { return LOOKS.cbegin(); }
    QList<Look>::const_iterator end() const { return LOOKS.cend(); }

private:
    QString lang;
    QString choice;
};

// The range-for keeps the value until its loop ends.
inline Looks looks()
{
    return Looks();
}

// The share of pixels in a rectangle whose alpha is above half: how much ink a
// drawing on a clear image put there.
inline qreal inkIn(const QImage &image, const QRect &r)
{
    int on = 0;
    int all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            if (qAlpha(image.pixel(x, y)) > 127)
                ++on;
    return all ? qreal(on) / all : 0;
}

} // namespace LookShots
