#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QWidget>

// The phone application's store badges under the guide's done page: the App
// Store badge (not clickable, with a "soon" capsule beside it) and the Google
// Play badge, which opens the application's store page in the browser. Inside a
// badge the mark stays left of the title in every language; the row itself
// follows the interface's direction.
class GdStores : public QWidget
{
    Q_OBJECT

public:
    explicit GdStores(QWidget *parent = nullptr);

    // The store page the Google Play badge opens.
    static QString playStoreUrl();
    // The badge button (tests).
    QWidget *playBadge() const { return play; }
    QWidget *appleBadge() const { return apple; }

private:
    QWidget *play;
    QWidget *apple;
};

// The App Store mark as a shape fitted into a rectangle: its 19.4 × 23.4 reference
// box (origin 91.6, 9.6) scaled by the tighter side and centred along the other.
namespace AppleLogo {
const QPainterPath &mark();
QPainterPath path(const QRectF &rect);
} // namespace AppleLogo

// The four-colour Google Play triangle in its 28.99 × 31.99 box.
namespace PlayMark {
const QList<QPair<QPainterPath, QColor>> &parts();
// The transform that fits the mark into a canvas of that size, centred.
QTransform fit(const QSizeF &canvas);
void paint(QPainter &p, const QRectF &box);
} // namespace PlayMark
