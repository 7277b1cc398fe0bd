/*
 * Gets the bytes of one document or picture and hands them to the `picked` callback, by two
 * routes. The menu's item runs `pickFile`, which may lead through a file dialog and a background
 * read; a paste key reads the clipboard directly. The callbacks are public and may be replaced at
 * any time, so each is tested and called at the moment of use, not stored along the way.
 */
#include "Desktop/Expenses/Photo/PhotoAnchorView.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Platform/FilePanels.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {
struct CameraStyle
{
    int below = 4;
    qint64 maxBytes = 64LL * 1024 * 1024; // a scan, not a film
};
const CameraStyle CAMERA;

// One chooser for the whole program, shared by all views; while it is empty, pickWithChooser()
// opens the platform's dialog.
PhotoAnchorView::Chooser &chooserSlot()
{
    static PhotoAnchorView::Chooser chooser;
    return chooser;
}

} // namespace

PhotoAnchorView::PhotoAnchorView(QWidget *parent) : QWidget(parent)
{
    // Clicks pass through to the button, so a click never focuses this view; showMenu() sets the
    // focus itself, and without it no paste key would arrive here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    // Covers the button it lies behind, whatever its size.
    Kit::coverParent(this);
}

const QStringList &PhotoAnchorView::types()
{
    static const QStringList list{QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"),
                                  QStringLiteral("image/png"), QStringLiteral("image/tiff")};
    return list;
}


QMenu *PhotoAnchorView::showMenu()
{
    if (window() && window()->isVisible())
        setFocus(Qt::OtherFocusReason);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool rtl = Kit::rtlLang();
    menu->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    menu->addAction(I18n::t(QStringLiteral("בחירת קובץ…")), this, &PhotoAnchorView::chooseFile);
    // Just under the view; a right-to-left menu opens toward the left of its point.
    const QPoint at = mapToGlobal(QPoint(rtl ? width() : 0, height() + CAMERA.below));
    menu->popup(at);
    return menu;
}

void PhotoAnchorView::chooseFile()
{
    if (pickFile)
        pickFile();
}

bool PhotoAnchorView::readSelection(const QMimeData *data)
{
    if (!data)
        return false;
    for (const QString &type : types()) {
        if (!data->hasFormat(type))
            continue;
        // A format that is announced but has no bytes is passed over: an empty PDF beside a filled
        // PNG hands over the PNG.
        const QByteArray bytes = data->data(type);
        if (bytes.isEmpty())
            continue;
        if (picked)
            picked(bytes);
        return true;
    }
    return false;
}

void PhotoAnchorView::setChooser(Chooser chooser)
{
    chooserSlot() = std::move(chooser);
}

void PhotoAnchorView::pickWithChooser()
{
    if (const Chooser &chooser = chooserSlot()) {
        readPicked(chooser(window()));
        return;
    }
    FilePanels::pick(this,
                   {QStringLiteral("*.pdf"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                    QStringLiteral("*.tif"), QStringLiteral("*.tiff"), QStringLiteral("*.heic")},
                   false, [this](const QList<QUrl> &chosen) {
                       // A cancelled dialog gives an empty list; a URL that is not a local file
                       // gives an empty path, which readPicked() ignores.
                       if (!chosen.isEmpty())
                           readPicked(chosen.first().toLocalFile());
                   });
}

void PhotoAnchorView::readPicked(const QString &path)
{
    if (path.isEmpty())
        return;
    // Read in the pool, a regular file within the limit: a FIFO or a large file
    // chosen by mistake never holds the window.
    const qint64 limit = CAMERA.maxBytes;
    const QPointer<PhotoAnchorView> self(this);
    Async::spawn([self, path, limit]() -> Task<void> {
        auto reading = Async::runInPool([path, limit] { return LocalFile::read(path, limit); });
        const LocalFile::Result file = co_await std::move(reading);
        // The view may have been destroyed during the read, so `self` is tested first. The bytes
        // go to the `picked` set now, which may be newer than the one set when the file was
        // chosen.
        if (self && !file.failure && !file.bytes.isEmpty() && self->picked)
            self->picked(file.bytes);
    });
}

void PhotoAnchorView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        readSelection(QGuiApplication::clipboard()->mimeData());
        return;
    }
    QWidget::keyPressEvent(event);
}
