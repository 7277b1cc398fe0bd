/*
 * Lets the user pick one picture or file, gets its bytes ready for the server and hands them to a
 * callback. A tap on either square runs take(), which awaits CheckFilePick::pick(): first the
 * system panel, then prepare() on a pool thread, then back to the widget. The outcome travels as a
 * Picked value, so the worker shares no state with the view. As the view can go away while the
 * panel is open, take() checks that it is still there before using it.
 */
#include "Desktop/Rentals/MPhotoFileSquares.h"

#include "Core/LocalFile.h"
#include "Core/data/I18n.h"
#include "Core/ThreadPool.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Shared/Icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

// This list only shapes what the panel offers. prepare() does not check a file against it.
QStringList CheckFilePick::types(bool images)
{
    if (images)
        return {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/heic"),
                QStringLiteral("image/*")};
    return {QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
            QStringLiteral("image/*")};
}

// Two limits apply at different moments: MAX_ON_DISK to the file as it is read, MAX_PREPARED to
// the bytes that would be sent. A 30 MiB HEIC that converts to a 4 MiB JPEG passes both, while a
// 25 MiB PDF is read but then refused, since it goes as it is.
std::optional<PickedFile> CheckFilePick::prepare(const QString &path, QString *refused)
{
    // Gives every refusal one way out: the words are written if the caller wants them, and the
    // result is empty. On success `refused` is left untouched.
    const auto refuse = [refused](const QString &why) -> std::optional<PickedFile> {
        if (refused)
            *refused = why;
        return std::nullopt;
    };
    const LocalFile::Result read = LocalFile::read(path, UploadFile::MAX_ON_DISK);
    if (read.failure)
        return refuse(UploadFile::refusedText(*read.failure));
    PickedFile file{read.bytes, QFileInfo(path).fileName()};
    // Bytes and name change together or not at all. When no converted picture comes back, the file
    // keeps what was read and its own name.
    if (!UploadFile::asIs(file.first)) {
        if (const auto made = UploadFile::forServer(file.first); made && made->converted) {
            file.first = made->data;
            file.second = UploadFile::jpgName(file.second);
        }
    }
    if (file.first.size() > UploadFile::MAX_PREPARED)
        return refuse(QStringLiteral("הקובץ גדול מ-20MB"));
    return file;
}

// A cancelled panel and a refused file both come back without a file; they differ only in
// `refused`, which is empty for the cancelled one.
Task<CheckFilePick::Picked> CheckFilePick::pick(QObject *asker, bool images)
{
    auto choosing = FilePanels::picking(asker, types(images), false);
    const QList<QUrl> urls = co_await std::move(choosing);
    if (urls.isEmpty())
        co_return Picked{};
    const QString path = urls.first().toLocalFile();
    // Runs off the main thread, so it captures just a copy of the path and builds its own Picked;
    // it must not touch `asker` or any widget.
    auto preparing = Async::runInPool([path] {
        Picked out;
        out.file = prepare(path, &out.refused);
        return out;
    });
    Picked picked = co_await std::move(preparing);
    co_return picked;
}

namespace {

// One square: the icon on its tile over the label, on the soft fill.
class PickSquare : public MHandButton
{
public:
    // The icon is kept by reference, so the IconDef passed in must outlive the square.
    PickSquare(const QString &label, const IconDef &icon, const Color &tile) : icon(icon), tile(tile)
    {
        const ChecksStyle &st = checksStyle();
        setMinimumHeight(st.squareMinH);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(st.squarePadH, st.squarePadV, st.squarePadH, st.squarePadV);
        stack->setSpacing(st.squareStackGap);
        // Empty room for the tile, which paintEvent() draws and the layout knows nothing about. It
        // pushes the label below the tile, so the size and top padding here and there must stay
        // the same.
        stack->addSpacing(st.tile);
        MText *text = Kit::text(label, st.squareLabel, W::c().ink);
        text->setAlign(MText::Align::Center);
        // A press on the words goes to the square itself, not to the label.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(text);
        Kit::speak(this, label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ChecksStyle &st = checksStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box(rect());
        p.fillPath(Kit::rounded(box, st.squareRadius), W::checks().square.now());
        // Centred across and placed at the layout's top padding: in a square 200 wide, a tile of
        // 40 would start at x = 80.
        const QRectF t((width() - st.tile) / 2.0, st.squarePadV, st.tile, st.tile);
        p.fillPath(Kit::rounded(t, st.tileRadius), tile.now());
        const qreal s = st.tileIcon;
        Kit::paintIcon(p, icon, QRectF(t.center().x() - s / 2, t.center().y() - s / 2, s, s), W::c().white.now(),
                       false);
    }

private:
    const IconDef &icon;
    Color tile;
};

} // namespace

// In the body, onFile and onRefused name the parameters, already moved from. The actions therefore
// go through take(), which uses the members.
MPhotoFileSquares::MPhotoFileSquares(const QString &camLabel,
                                     std::function<void(const QByteArray &, const QString &)> onFile,
                                     std::function<void(const QString &)> onRefused, QWidget *parent)
    : QWidget(parent), onFile(std::move(onFile)), onRefused(std::move(onRefused))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(checksStyle().squareGap);
    photo = new PickSquare(camLabel, Icons::Camera(), W::checks().tileBlue);
    photo->setObjectName(QStringLiteral("photoSquare"));
    file = new PickSquare(QStringLiteral("קובץ"), Icons::BxDoc(), W::checks().tileGreen);
    file->setObjectName(QStringLiteral("fileSquare"));
    row->addWidget(photo, 1);
    row->addWidget(file, 1);
    photo->setAction([this] { take(true); });
    file->setAction([this] { take(false); });
}

MPhotoFileSquares::~MPhotoFileSquares()
{
    tasks.release();
}

void MPhotoFileSquares::take(bool images)
{
    // The panel can stay open for long, and the view may be destroyed meanwhile. The guarded
    // pointer then turns null, and the coroutine ends without touching a member.
    QPointer<MPhotoFileSquares> self(this);
    tasks.start([self, images]() -> Task<void> {
        auto picking = CheckFilePick::pick(self, images);
        const CheckFilePick::Picked picked = co_await std::move(picking);
        if (!self)
            co_return;
        // Empty words mean the panel was cancelled, which is passed over in silence. onRefused is
        // optional, so it is tested before the call.
        if (!picked.file) {
            if (!picked.refused.isEmpty() && self->onRefused)
                self->onRefused(picked.refused);
            co_return;
        }
        if (self->onFile)
            self->onFile(picked.file->first, picked.file->second);
    });
}
