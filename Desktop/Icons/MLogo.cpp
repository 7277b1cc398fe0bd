/*
 * Paints the wordmark and, separately, tells whether a server address is a development one. The
 * widget checks no address itself: the dot follows only the flag it is given. Painting centres the
 * painter, then hands over to the static draw, which works in the logo's own units on whatever
 * painter it receives.
 */
#include "Desktop/Icons/MLogo.h"

#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QtMath>

#ifndef PELVO_DEV_HOSTS
#define PELVO_DEV_HOSTS "dev.pelvo.co.il,staging.pelvo.co.il,test.pelvo.co.il"
#endif

QStringList devServerHosts()
{
    // Built on the first call and shared by later ones.
    static const QStringList hosts = [] {
        QStringList list;
        const QString setting = QString::fromUtf8(PELVO_DEV_HOSTS);
        // A run of commas and spaces counts as one separator, so "a, b" gives two names and no
        // empty one.
        for (const QString &name : setting.split(QRegularExpression(QStringLiteral("[,\\s]+")),
                                                 Qt::SkipEmptyParts))
            list.append(name.toLower());
        list.append(QStringLiteral("localhost"));
        list.append(QStringLiteral("127.0.0.1"));
        return list;
    }();
    return hosts;
}

bool isDevServer(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString host = parsed.host().toLower();
    // An address without a scheme ends here too: "localhost:8080" parses with "localhost" as the
    // scheme and no host.
    if (host.isEmpty())
        return false;
    return devServerHosts().contains(host) || host.startsWith(QLatin1String("mirul-dev-"));
}

MLogo::MLogo(qreal height, const Color &ink, bool devDot, QWidget *parent)
    : QWidget(parent), side(height), ink(ink), dot(devDot)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Pelvo"));
    // The word reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(sizeHint());
}

qreal MLogo::logoWidth() const
{
    return side * Logo::MIRUL_WIDTH / Logo::MIRUL_HEIGHT;
}

void MLogo::setDevDot(bool on)
{
    dot = on;
    update();
}

void MLogo::setInk(const Color &color)
{
    ink = color;
    update();
}

QSize MLogo::sizeHint() const
{
    // By the 332.5 / 83.2 proportion, a height of 41.6 gives a width of 166.25, so the widget is
    // 167 by 42.
    return QSize(qCeil(logoWidth()), qCeil(side));
}

void MLogo::draw(QPainter &p, qreal height, const QColor &ink, bool devDot)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal scale = height / Logo::MIRUL_HEIGHT;
    p.scale(scale, scale);
    // Applied after the scale, so the shift is in logo units; it brings the mark's top edge to y =
    // 0.
    p.translate(0, -Logo::MIRUL_TOP);

    QLinearGradient fill(QPointF(0, Logo::MIRUL_TOP), QPointF(0, Logo::MIRUL_BOTTOM));
    // The gradient pads beyond its stops: the top quarter is plain blue, the bottom quarter plain
    // green, and they blend between.
    fill.setColorAt(0.25, W::c().logoBlue.now());
    fill.setColorAt(0.75, W::c().logoGreen.now());
    p.fillPath(Logo::MIRUL_MARK(), fill);

    const QPen stroke = Logo::WORD_STROKE(ink);
    p.strokePath(Logo::WORD_LINES(), stroke);
    p.strokePath(Logo::WORD_O(), stroke);

    if (devDot) {
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().logoDev.now());
        p.drawEllipse(Logo::DEV_DOT);
    }
    p.restore();
}

void MLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.translate((width() - logoWidth()) / 2, (height() - side) / 2);
    draw(p, side, ink.resolve(Theme::shared().dark()), dot);
}
