#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

// Whether the server address belongs to a development or test server: its host,
// lower-cased, is one of the service's development hosts, "localhost" or
// "127.0.0.1", or starts with "mirul-dev-". False for anything that is not an
// address with a host.
bool isDevServer(const QString &url);

// The development hosts of the service (a build setting, PELVO_DEV_HOSTS, names
// separated by commas or spaces), lower-cased, followed by the two loopback names.
QStringList devServerHosts();

// The product's wordmark at a given height (the width follows: height × 332.5 /
// 83.2), centred in the widget and always drawn left to right. The first letter
// is filled with the brand gradient, the rest of the word is stroked in ink; the
// amber development dot sits above the last letters when devDot is set. For
// accessibility it is one image named "Pelvo".
class MLogo : public QWidget
{
    Q_OBJECT

public:
    MLogo(qreal height, const Color &ink, bool devDot = false, QWidget *parent = nullptr);

    qreal logoHeight() const { return side; }
    qreal logoWidth() const;
    bool devDot() const { return dot; }
    void setDevDot(bool on);
    void setInk(const Color &ink);

    // Draws the mark into a canvas of the mark's own size (height × aspect, height).
    static void draw(QPainter &p, qreal height, const QColor &ink, bool devDot);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal side;
    Color ink;
    bool dot;
};
