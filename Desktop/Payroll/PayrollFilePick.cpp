/*
 * Takes one file from the user's choice to bytes ready for upload. pick() waits for the panel,
 * then for prepare() in the thread pool, and turns a failure into a toast. prepare() only reports
 * its outcome and touches neither the model nor a widget, which is what lets it run on another
 * thread.
 */
#include "Desktop/Payroll/PayrollFilePick.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/FilePanels.h"

#include <QFileInfo>
#include <QUrl>

namespace PayrollFilePick {

// Entries without a slash are taken by the open panel as name patterns, not MIME types. An image
// extension added here belongs in isImageName() too, or such files go out unconverted and under
// the smaller read limit.
const QStringList &TYPES()
{
    static const QStringList types{QStringLiteral("*.pdf"),  QStringLiteral("*.png"),  QStringLiteral("*.jpg"),
                                   QStringLiteral("*.jpeg"), QStringLiteral("*.heic"), QStringLiteral("*.heif"),
                                   QStringLiteral("*.tif"),  QStringLiteral("*.tiff"), QStringLiteral("*.gif"),
                                   QStringLiteral("*.bmp"),  QStringLiteral("*.webp"), QStringLiteral("*.csv"),
                                   QStringLiteral("*.xlsx")};
    return types;
}

bool isImageName(const QString &name)
{
    static const QStringList IMAGES{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),
                                    QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("bmp"),
                                    QStringLiteral("webp")};
    // Only the part after the last dot counts, in any case: "scan.pdf.JPG" is an image, and a name
    // without a dot is not.
    return IMAGES.contains(QFileInfo(name).suffix().toLower());
}

Prepared prepare(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const bool image = isImageName(name);
    // An image is read up to the limit of what is converted; anything else only up
    // to what may be sent, refused by its size before a byte is read.
    const LocalFile::Result file = LocalFile::read(path, image ? UploadFile::MAX_ON_DISK : MAX_BYTES);
    if (file.failure)
        return Prepared{std::nullopt, *file.failure == LocalFile::Failure::tooLarge};
    Ready ready{file.bytes, name};
    if (image) {
        // When no converted data comes back, the original bytes and name stay and still face the
        // size check below. The name changes only if the format did, so that the two agree.
        if (const auto made = UploadFile::forServer(file.bytes)) {
            ready.bytes = made->data;
            if (made->converted)
                ready.name = UploadFile::jpgName(name);
        }
    }
    // The limit itself passes: 20,971,520 bytes go out, one more is refused.
    if (ready.bytes.size() > MAX_BYTES)
        return Prepared{std::nullopt, true};
    return Prepared{std::move(ready), false};
}

Task<std::optional<Ready>> pick(QObject *asker, AppModel &app)
{
    auto choosing = FilePanels::picking(asker, TYPES(), false);
    const QList<QUrl> urls = co_await std::move(choosing);
    // A cancelled panel ends here without a toast, since nothing went wrong.
    if (urls.isEmpty())
        co_return std::nullopt;
    const QString path = urls.first().toLocalFile();
    auto preparing = Async::runInPool([path] { return prepare(path); });
    Prepared prepared = co_await std::move(preparing);
    // Size is tested first because ready is empty in both failures; the other order would call a
    // large file unreadable.
    if (prepared.tooLarge)
        app.toast(QStringLiteral("הקובץ גדול מ-20MB"));
    else if (!prepared.ready)
        app.toast(QStringLiteral("לא הצלחנו לפתוח את הקובץ"));
    co_return std::move(prepared.ready);
}

} // namespace PayrollFilePick
