#include "Desktop/Support/MQrImage.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <qrencode.h>

namespace {
// The code is black on white in both appearances: scanners want it so.
struct QrStyle
{
    qreal radius = 10;
    qreal quiet = 8; // the white margin around the modules
    Color paper = W::c().qrPaper;
};
const QrStyle QR;
} // namespace

MQrImage::MQrImage(const QString &text, QWidget *parent) : QWidget(parent)
{
    setText(text);
}

void MQrImage::setText(const QString &text)
{
    source = text;
    modules = code(text);
    update();
}

QImage MQrImage::code(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = text.toUtf8();
    // Every byte of the text, a NUL included: the string form would stop there.
    QRcode *qr = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                   QR_ECLEVEL_M);
    if (!qr)
        return {};
    QImage image(qr->width, qr->width, QImage::Format_RGB32);
    for (int y = 0; y < qr->width; ++y) {
        for (int x = 0; x < qr->width; ++x) {
            const bool dark = qr->data[y * qr->width + x] & 1;
            image.setPixel(x, y, (dark ? W::c().qrInk : W::c().qrPaper).light().rgb());
        }
    }
    QRcode_free(qr);
    return image;
}

void MQrImage::paintEvent(QPaintEvent *)
{
    if (modules.isNull())
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    p.setClipPath(Kit::rounded(box, QR.radius));
    p.fillRect(box, QR.paper);
    const QRectF inner = box.adjusted(QR.quiet, QR.quiet, -QR.quiet, -QR.quiet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(inner, modules);
}
