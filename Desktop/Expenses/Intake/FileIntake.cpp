#include "Desktop/Expenses/Intake/FileIntake.h"

#include "Core/ThreadPool.h"

#include <QFileInfo>

namespace FileIntake {
namespace {

QString sentName(const QString &path, bool converted)
{
    const QString name = QFileInfo(path).fileName();
    return converted ? UploadFile::jpgName(name) : name;
}

// Reads a path in the pool into the file the intake sends.
Task<ExpIntake::Named> named(QString path, Links links)
{
    auto reading = read(path, links);
    const UploadFile::Prepared ready = co_await std::move(reading);
    ExpIntake::Named file;
    file.bytes = ready.data;
    file.name = sentName(path, ready.converted);
    co_return file;
}

} // namespace

QString signInText()
{
    return ExpIntake::signInText();
}

QString noRightText()
{
    return ExpIntake::noRightText();
}

QString connectionText()
{
    return ExpIntake::connectionText();
}

UploadFile::Prepared load(const QString &path, Links links)
{
    // Each limit is named as it is: the file on disk may be three times the size
    // of what is sent. Only a regular file, opened without blocking; over the
    // limit, never read.
    const LocalFile::Result file = LocalFile::read(path, UploadFile::MAX_ON_DISK, links);
    if (file.failure == LocalFile::Failure::tooLarge)
        ExpIntake::refuse(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מ-60MB"));
    if (file.failure)
        ExpIntake::refuse(422, QStringLiteral("unreadable"), QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
    const QByteArray &bytes = file.bytes;
    std::optional<UploadFile::Prepared> ready = UploadFile::forServer(bytes);
    if (!ready)
        ExpIntake::refuse(422, QStringLiteral("unsupported"), QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)"));
    if (ready->data.size() > UploadFile::MAX_PREPARED)
        ExpIntake::refuse(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מ-20MB"));
    return *std::move(ready);
}

Task<UploadFile::Prepared> read(QString path, Links links)
{
    return Async::runInPool([path, links] { return load(path, links); });
}

void drop(AppModel &app, const QList<QUrl> &urls, Tell tell)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile())
            paths.append(info.filePath());
    }
    ExpIntake::drop(app, paths, [](QString path) { return named(path, Links::follow); }, std::move(tell));
}

Task<void> addFromFolder(AppModel &app, QUrl url, Tell tell)
{
    // The file itself, not what a link points to: a link is never sent.
    return ExpIntake::addFromFolder(app, url.toLocalFile(), [](QString path) { return named(path, Links::refuse); },
                                    std::move(tell));
}

Task<SendResult> sendMany(AppModel &app, QList<Named> files)
{
    return ExpIntake::sendMany(app, std::move(files));
}

} // namespace FileIntake
