#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class AppModel;
class QObject;

// Picking one payroll file and making it ready for the server: PDF, JPEG and PNG
// as they are, another photo (HEIC and the like) re-encoded as JPEG under a
// ".jpg" name, spreadsheets and CSV as they are. At most 20 MiB go out. A file
// that is no image is refused by its size before it is read; an image may still
// shrink in conversion, so it is measured after. Reading and converting run off
// the window's thread.
namespace PayrollFilePick {

inline constexpr qint64 MAX_BYTES = 20'971'520;

// The open panel's kinds: PDF, PNG, JPEG, HEIC, other images, CSV, Excel.
const QStringList &TYPES();

struct Ready
{
    QByteArray bytes;
    QString name;
};

// Whether the name's extension is of an image, which is converted when needed.
bool isImageName(const QString &name);

// The bytes of the file at path as they are sent, or why not: tooLarge (told to
// the user as "הקובץ גדול מ-20MB") or else unreadable (no regular file, or one
// that cannot be opened: told as "לא הצלחנו לפתוח את הקובץ"). Blocks on the
// disk: call it off the window's thread.
struct Prepared
{
    std::optional<Ready> ready;
    bool tooLarge = false;
};
Prepared prepare(const QString &path);

// The open panel, then prepare() in the thread pool; tells the user of a file too
// large or unreadable. Nothing when cancelled, unreadable or too large.
Task<std::optional<Ready>> pick(QObject *asker, AppModel &app);

} // namespace PayrollFilePick
