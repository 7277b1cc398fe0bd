/*
 * Paints the square picture of a trading name, or a lettered gradient where there is none.
 * follow() runs at the start and at each change of the business or its logo: it compares the logo
 * id wanted now with the last one and asks the NamesStore only when they differ. The bytes are
 * decoded in the thread pool, and the result is kept only if the tile still exists and, for a
 * name's logo, still wants that id. Painting takes what picture(), tint() and letter() give at
 * that moment, so the setters need only ask for a repaint.
 */
#include "Desktop/Names/MBrandTile.h"

#include "Core/ThreadPool.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/names/NamesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QPointer>

namespace {
struct BrandTileStyle
{
    qreal bigFrom = 36;
    qreal bigRadius = 11;
    qreal smallRadius = 9;
    qreal bigLetter = 15.3;
    qreal smallLetter = Type::small.px;
    qreal greyOpacity = 0.55;
};
const BrandTileStyle TILE;

QImage grayscale(const QImage &in)
{
    // ARGB32 lets each pixel be read as a QRgb with its colour not multiplied by alpha; the alpha
    // is kept, so transparent parts stay so.
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}
} // namespace

MBrandTile::MBrandTile(AppModel &app, QString brandId, qreal size, std::optional<QString> typed,
                       std::optional<QImage> picked, bool grey, QWidget *parent)
    : QWidget(parent), app(app), brandId(std::move(brandId)), side(size), typed(std::move(typed)),
      picked(std::move(picked)), greyed(grey)
{
    setFixedSize(int(side), int(side));
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MBrandTile::follow);
    connect(&BusinessStore::of(app), &BusinessStore::logoChanged, this, &MBrandTile::follow);
    follow();
}

MBrandTile::~MBrandTile()
{
    tasks.release();
}

void MBrandTile::setTyped(std::optional<QString> text)
{
    typed = std::move(text);
    update();
}

void MBrandTile::setPicked(std::optional<QImage> image)
{
    picked = std::move(image);
    update();
}

QSize MBrandTile::sizeHint() const
{
    return QSize(int(side), int(side));
}

void MBrandTile::follow()
{
    const auto &business = BusinessStore::of(app).business();
    const auto brand = business ? business->nameOf(brandId) : std::nullopt;
    // The tile may be deleted while the pool decodes, so the task holds a guarded pointer and a
    // copy of the bytes.
    const QPointer<MBrandTile> self(this);
    if (!brand && BusinessStore::of(app).logo()) {
        const QByteArray bytes = BusinessStore::of(app).logo()->png();
        tasks.start("own", [self, bytes]() -> Task<void> {
            auto decoding = Async::runInPool([bytes] { return QImage::fromData(bytes); });
            QImage image = co_await std::move(decoding);
            if (self) {
                self->ownLogo = std::move(image);
                self->update();
            }
        });
    } else if (!brand) {
        ownLogo = QImage();
    }
    const QString wanted = brand ? brand->logoId : QString();
    // Most changes of the business leave the logo id alone, and those neither fetch nor decode
    // again. When the id changes to another logo, the old picture stays until the new one is
    // decoded.
    if (wanted == logoId)
        return;
    logoId = wanted;
    if (wanted.isEmpty()) {
        tasks.cancel("logo");
        logo = QImage();
        update();
        return;
    }
    AppStores::of(app).feature<NamesStore>().brandLogo(wanted, this, [this, wanted](std::shared_ptr<const DesignImage> data) {
        shown(wanted, std::move(data));
    });
}

void MBrandTile::shown(const QString &wanted, std::shared_ptr<const DesignImage> data)
{
    if (logoId != wanted)
        return; // another name's logo is wanted by now
    if (!data) {
        logo = QImage();
        update();
        return;
    }
    const QPointer<MBrandTile> self(this);
    const QByteArray bytes = data->png();
    tasks.start("logo", [self, wanted, bytes]() -> Task<void> {
        auto decoding = Async::runInPool([bytes] { return QImage::fromData(bytes); });
        QImage image = co_await std::move(decoding);
        // The id is checked again because it may have changed during the decoding.
        if (self && self->logoId == wanted) {
            self->logo = std::move(image);
            self->update();
        }
    });
}

QImage MBrandTile::picture() const
{
    if (picked)
        return *picked;
    const auto &business = BusinessStore::of(app).business();
    const bool hasBrand = business && business->nameOf(brandId);
    // With no stored name under the id, typed text marks a name being made: it gets its letter,
    // not the logo of the registered business.
    if (!hasBrand)
        return typed ? QImage() : ownLogo;
    return logo;
}

bool MBrandTile::showsPicture() const
{
    return !picture().isNull();
}

// Stored names count from 1 and the registered business has 0, so the fourth name is back at 0. A
// typed name not stored yet takes the next place: with two names stored it gets (2 + 1) % 4 = 3.
int MBrandTile::tint() const
{
    const auto &business = BusinessStore::of(app).business();
    if (business) {
        for (qsizetype i = 0; i < business->names.size(); ++i) {
            if (business->names[i].id == brandId)
                return int((i + 1) % 4);
        }
    }
    if (!typed)
        return 0;
    return int(((business ? business->names.size() : 0) + 1) % 4);
}

QString MBrandTile::letter() const
{
    const auto &business = BusinessStore::of(app).business();
    const auto brand = business ? business->nameOf(brandId) : std::nullopt;
    QString source;
    // Blank typed text falls back to the stored name, or to a plus sign for a new one.
    if (typed)
        source = !typed->trimmed().isEmpty() ? *typed : brand ? brand->name : QStringLiteral("+");
    else if (brand)
        source = brand->name;
    else if (business)
        source = business->tradeName.trimmed().isEmpty() ? business->legalName : business->tradeName;
    if (source.isEmpty())
        return {};
    // A character outside the basic plane, such as an emoji, takes two QChars; cutting after one
    // would leave half of it.
    const int end = source.at(0).isHighSurrogate() && source.size() > 1 ? 2 : 1;
    return source.left(end);
}

void MBrandTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool big = side >= TILE.bigFrom;
    const QRectF box(rect());
    p.setClipPath(Kit::rounded(box, big ? TILE.bigRadius : TILE.smallRadius));
    if (greyed)
        p.setOpacity(TILE.greyOpacity);
    const QImage shown = picture();
    if (!shown.isNull()) {
        p.fillRect(box, QColor(W::c().white));
        const QImage img = greyed ? grayscale(shown) : shown;
        // The whole image is fitted and centred: 200 by 100 on a tile of 40 is drawn 40 by 20,
        // starting 10 down, with the white fill above and below.
        const QSizeF fit = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center().x() - fit.width() / 2, box.center().y() - fit.height() / 2, fit.width(),
                           fit.height()),
                    img);
        return;
    }
    const int i = tint();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    QColor top = W::c().brandTileTop[size_t(i)];
    QColor bottom = W::c().brandTileBottom[size_t(i)];
    if (greyed) {
        top = QColor(qGray(top.rgb()), qGray(top.rgb()), qGray(top.rgb()));
        bottom = QColor(qGray(bottom.rgb()), qGray(bottom.rgb()), qGray(bottom.rgb()));
    }
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(box, g);
    p.setPen(QColor(W::c().white));
    p.setFont(Kit::font(big ? TILE.bigLetter : TILE.smallLetter, 700));
    p.drawText(box, Qt::AlignCenter, letter());
}
