/*
 * Turns a picked picture into a logo PNG, draws a client's logo or initial in a circle, and lets a
 * logo be replaced or removed. The badge widget loads its logo when it is first shown and draws
 * through the static paint, which falls back from the image given, to the cached one, to the
 * avatar. A replacement goes from pick through picked and convert, which decodes and encodes on a
 * pool thread, to set, while removal enters at set directly. The row's running flag admits one
 * store write at a time. The row may be destroyed while work is under way, so later steps hold it
 * through a QPointer.
 */
#include "Desktop/Clients/MClientBadge.h"

#include "Core/LocalFile.h"
#include "Core/Task.h"
#include "Core/ThreadPool.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientsLogic.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/ClientLogos.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitPicture.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"

#include <QBuffer>
#include <QColorSpace>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Measures and faces of the logo row; ring is also read by the badge's paint, so changing it
// changes badges outside the row too.
struct LogoStyle
{
    qreal rowBadge = 56;
    int rowGap = 16;
    int linesGap = 2;
    int buttonsGap = 10;
    qreal ring = 1;
    Type::Face title = Type::body.at(Type::STRONG);
    Type::Face note = Type::footnote;
    Type::Face site = Type::footnote;
};

const LogoStyle &logoStyle()
{
    // Built on the first call, so the faces copied from Type are read then and not during static
    // initialisation, whose order across source files is not fixed.
    static const LogoStyle s;
    return s;
}

constexpr int LONGEST_SIDE = 1200;
constexpr int SHORTEST_SIDE = 16;
constexpr qsizetype MOST_BYTES = 512000;
constexpr double SHRINK = 0.8;
constexpr double SMALLEST_SCALE = 0.2;

// Each side is scaled and floored by itself, so a very thin picture loses its proportions: 2400 by
// 12 at 0.5 becomes 1200 by 16, not 1200 by 6. A picture smaller than the floor is enlarged to it.
int sideAt(double scale, int pixels)
{
    const int side = int(std::lround(scale * pixels));
    return side <= SHORTEST_SIDE ? SHORTEST_SIDE : side;
}

// A name's circle and the look it was drawn in: its initial, its gradient and
// letter colours in the appearance in force, its size and the pixel ratio.
struct AvatarLook
{
    QString letter;
    QRgb from = 0;
    QRgb to = 0;
    QRgb ink = 0;
    qreal w = 0;
    qreal h = 0;
    qreal dpr = 1;

    // Compares the same seven fields that qHash mixes. A field added to one belongs in the other,
    // or equal looks could hash apart and miss the kept picture.
    bool operator==(const AvatarLook &o) const
    {
        return from == o.from && to == o.to && ink == o.ink && w == o.w && h == o.h && dpr == o.dpr &&
               letter == o.letter;
    }
};

size_t qHash(const AvatarLook &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.letter, k.from, k.to, k.ink, k.w, k.h, k.dpr);
}

// A list's circles from pictures kept per look (Kit::KeptPictures): a screenful of
// clients shares a few initials and six gradients.
void paintAvatarCached(QPainter &p, const QRectF &box, const QString &name)
{
    static Kit::KeptPictures<AvatarLook> kept(512);
    const MAvatar::Pair &colours = MAvatar::pair(MAvatar::clColor(name));
    // The colours are resolved at each call, so a change of appearance gives a different key and a
    // fresh picture instead of one in the old colours.
    const AvatarLook look{firstLetter(name),
                          colours.from.now().rgba(),
                          colours.to.now().rgba(),
                          W::c().white.now().rgba(),
                          box.width(),
                          box.height(),
                          p.device() ? p.device()->devicePixelRatioF() : 1.0};
    // The key holds the initial and colours but not the name, so MAvatar::paint may use nothing
    // else of the name; otherwise one client's circle would show on another. It is drawn from the
    // origin because the picture is reused at other positions.
    const QImage &made = kept.of(look, [&] {
        return Kit::picture(QSizeF(look.w, look.h), look.dpr, [&](QPainter &into) {
            Kit::HighQuality hq(into);
            MAvatar::paint(into, QRectF(0, 0, look.w, look.h), name);
        });
    });
    p.drawImage(box.topLeft(), made);
}

} // namespace

std::optional<QByteArray> clientLogoPng(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    // Smooth scaling averages neighbouring pixels; with premultiplied alpha the hidden colour of
    // transparent pixels does not bleed into the logo's edges.
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pixels tagged with another colour space are converted to sRGB; untagged ones are taken as
    // they are.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    const int w = source.width();
    const int h = source.height();
    const int m = std::max(w, h);
    // The scale starts at 1 at most, so this step never enlarges: 3000 by 1500 starts at 0.4,
    // giving 1200 by 600.
    double scale = m > LONGEST_SIDE ? double(LONGEST_SIDE) / m : 1.0;
    for (;;) {
        // Each try scales the source again, not the previous try, so blur does not build up.
        const QImage drawn =
            source.scaled(sideAt(scale, w), sideAt(scale, h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (drawn.isNull())
            return std::nullopt;
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "png");
        if (!writer.write(drawn))
            return std::nullopt;
        // Tested after encoding, which is what ends the loop. The 3000 by 1500 picture, while too
        // large, goes from 0.4 to 0.32, 0.256, 0.2048 and 0.16384; that fifth try is below the
        // limit and is returned.
        if (png.size() <= MOST_BYTES || scale < SMALLEST_SCALE)
            return png;
        scale *= SHRINK;
    }
}

// ---- Badge ----

MClientBadge::MClientBadge(const Client &client, qreal size, ClientsStore *logos, QWidget *parent)
    : QWidget(parent), client(client), side(size), logos(logos)
{
    // The widget takes whole pixels while painting uses the exact side: a size of 35.5 gets a 36
    // pixel widget.
    setFixedSize(qCeil(size), qCeil(size));
}

// The logo's load for the badge ends with it (ClientLogos::load).
MClientBadge::~MClientBadge() = default;

void MClientBadge::paint(QPainter &p, const QRectF &box, const Client &client, const std::optional<QImage> &image)
{
    std::optional<QImage> shown;
    // An image passed in for a client whose logo number is not above 0 is ignored, and the avatar
    // is drawn.
    if (client.logo > 0)
        shown = image ? image : ClientLogos::cached(client.id, client.logo);
    if (!shown) {
        paintAvatarCached(p, box, client.name);
        return;
    }
    // The painter belongs to the caller, so hints, clip, pen and brush are put back at the end.
    // The avatar branch returns before this point.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(box);
    p.setClipPath(clip);
    // Fill the square: the shorter side decides the scale.
    const QSizeF fitted = QSizeF(shown->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // A 200 by 100 logo in a box of 56 becomes 112 by 56 and is centred, so the circle cuts 28 off
    // each side and more at the corners.
    p.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *shown);
    // The clip goes before the ring is drawn, so that it does not cut the stroke.
    p.setClipping(false);
    if (client.logoLight) {
        const qreal ring = logoStyle().ring;
        p.setPen(QPen(MClientLook::ring().now(), ring));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path; moving the path in by half its width keeps the whole
        // ring inside the box.
        p.drawEllipse(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    p.restore();
}

void MClientBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(0, 0, side, side), client, img);
}

void MClientBadge::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QString key = client.id + u'-' + QString::number(client.logo);
    if (key == loadKey)
        return;
    // Set before the load starts, so hiding and showing the badge again does not load twice, even
    // when the first load brought nothing.
    loadKey = key;
    if (client.logo < 1 || client.id.isEmpty() || !logos) {
        img.reset();
        return;
    }
    // The callback can hold a bare this because the load is tied to the badge passed as its owner.
    ClientLogos::load(*logos, client.id, client.logo, this, [this](std::optional<QImage> got) {
        img = std::move(got);
        update();
    });
}

// ---- Logo row ----

MClientLogoRow::MClientLogoRow(AppModel &app, const Client &client, bool edit, std::function<void()> changed,
                               QWidget *parent)
    : QWidget(parent), app(app), client(client), changed(std::move(changed))
{
    const LogoStyle &st = logoStyle();
    setObjectName(QStringLiteral("logorow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.rowGap);
    // Made without a parent: adding it to the layout hands it to the row, which then deletes it.
    face = new MClientBadge(client, st.rowBadge, &AppStores::of(app).feature<ClientsStore>());
    row->addWidget(face, 0, Qt::AlignVCenter);

    auto *lines = new QWidget;
    auto *col = new QVBoxLayout(lines);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.linesGap);
    col->addWidget(Kit::text(QStringLiteral("לוגו"), st.title, W::c().ink));
    col->addWidget(Kit::text(logoNote(client), st.note, W::c().sub));
    if (client.logoState == u"auto" && !client.logoSite.isEmpty()) {
        // U+2066 and U+2069 isolate the address as left-to-right text, so its dots and parts keep
        // their order among right-to-left lines.
        auto *site = Kit::text(QChar(0x2066) + client.logoSite + QChar(0x2069), st.site, W::c().muted, {.verbatim = true});
        site->setObjectName(QStringLiteral("logosite"));
        col->addWidget(site);
    }
    row->addWidget(lines, 1, Qt::AlignVCenter);

    // Without edit both button pointers stay null, which is why setBusy tests them.
    if (edit) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(st.buttonsGap);
        pickBtn = new LiftBtn(QStringLiteral("לוגו אחר"), true, false, false, std::nullopt, [this] { pick(); });
        buttons->addWidget(pickBtn);
        if (client.logo >= 1) {
            removeBtn = new LiftBtn(QStringLiteral("בלי לוגו"), true, false, false, std::nullopt,
                                    [this] { set(std::nullopt); });
            buttons->addWidget(removeBtn);
        }
        row->addLayout(buttons);
    }
}

QStringList MClientLogoRow::texts() const
{
    QStringList out;
    for (const MText *t : findChildren<MText *>())
        out.append(t->text());
    return out;
}

void MClientLogoRow::setBusy(bool on)
{
    running = on;
    if (pickBtn)
        pickBtn->setDisabled(on);
    if (removeBtn)
        removeBtn->setDisabled(on);
}

void MClientLogoRow::pick()
{
    if (running)
        return;
    FilePanels::pick(this,
                   {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.webp"),
                    QStringLiteral("*.gif")},
                   false, [this](const QList<QUrl> &chosen) { picked(chosen); });
}

void MClientLogoRow::picked(const QList<QUrl> &chosen)
{
    // The flag is tested again because a write may have begun while the panel was open.
    if (chosen.isEmpty() || running)
        return;
    const QUrl first = chosen.first();
    if (!first.isLocalFile()) {
        app.toast(QStringLiteral("אפשר להעלות קובץ תמונה בלבד"));
        return;
    }
    AppModel *model = &app;
    // convert takes its arguments by value, so they live in its own frame and outlast this
    // lambda's captures and the row. The app model is held as a plain pointer and must outlive the
    // conversion.
    Async::spawn([self = QPointer<MClientLogoRow>(this), model, path = first.toLocalFile()] {
        return convert(self, model, path);
    });
}

Task<void> MClientLogoRow::convert(QPointer<MClientLogoRow> self, AppModel *app, QString path)
{
    // Decoding and shrinking a large picture takes a while: off the main thread.
    // A regular file only (a FIFO would hold a pool thread for good), decoded
    // within the pixel budget.
    auto converting = Async::runInPool([path]() -> std::pair<std::optional<QByteArray>, std::optional<LocalFile::Failure>> {
        const LocalFile::Result file = LocalFile::read(path, UploadFile::MAX_ON_DISK);
        if (file.failure)
            return {std::nullopt, file.failure};
        // A null picture from the decoder makes clientLogoPng return nothing, which leads to the
        // toast for files that are not images.
        return {clientLogoPng(ImageDecode::decode(file.bytes)), std::nullopt};
    });
    const auto converted = co_await std::move(converting);
    const auto &[png, refused] = converted;
    if (refused) {
        // Refused unread: the limit named, or the file that could not be opened.
        app->toast(UploadFile::refusedText(*refused));
        co_return;
    }
    // Must come before set, where an empty value means removal: a file that cannot be decoded
    // would otherwise delete the client's logo.
    if (!png) {
        app->toast(QStringLiteral("אפשר להעלות קובץ תמונה בלבד"));
        co_return;
    }
    // The row may have gone during the wait; the PNG is then dropped and nothing is uploaded.
    if (self)
        self->set(png);
}

void MClientLogoRow::set(const std::optional<QByteArray> &png)
{
    if (running)
        return;
    // Marked busy before the store is called, so the callback clears the flag whenever it comes.
    setBusy(true);
    // The write outlives the row; what follows it is told only to a row still there.
    AppStores::of(app).feature<ClientsStore>().setLogo(client.id, png, [self = QPointer<MClientLogoRow>(this), done = changed](bool ok) {
        // done is a copy of changed, so it runs on success even when the row is gone. It may
        // itself destroy the row, so self is tested after it.
        if (ok && done)
            done();
        if (self)
            self->setBusy(false);
    });
}
