#pragma once

#include "Core/LocalFile.h"
#include "Core/Task.h"
#include "Mac/Intake/MacFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;

// Sends files from this computer into the open business's received documents:
// one share upload per file, after MacFile has checked (and where needed
// converted) it. For every accepted file a follow-up waits until the server has
// read it (long polls of 25 s, at most 8), then announces a change of the
// expenses and refreshes the received-mail alert. The calls run on the main
// thread; files are read, converted and size-checked in the thread pool (read()),
// never on it. The
// user's files are only read, never moved, renamed or deleted.
//
// The gate: the phase is ready and the signed-in user may edit expenses
// ("expenses.edit"); addFromFolder and sendMany also need an open business.
//
//   agent.intakeDrop = [&app, &agent](const QList<QUrl> &files) {
//       MacIntake::drop(app, files, [&agent](const QString &text) { agent.tell(text); });
//   };
namespace MacIntake {

// How the intake speaks to the user (MacBackground::tell in the program).
using Tell = std::function<void(const QString &text)>;

inline constexpr qint64 SHARE_WAIT_S = 25;
inline constexpr int SHARE_POLLS = 8;

// Whether load() follows a symbolic link to the file or refuses it.
using Links = LocalFile::Links;

// Reads one local file and prepares it for the server; blocks, so it runs in the
// thread pool (read()), and any thread may call it. Only a regular file is read,
// opened without blocking: a FIFO or a device named like a receipt is refused at
// once instead of holding the thread. Throws ApiException: 413 "too_large" when
// the file on disk is over 60 MiB (checked before reading, the message naming
// 60MB) or the prepared bytes over 20 MiB (naming 20MB); 422 "unreadable" when it
// cannot be read or is no regular file; 422 "unsupported" when it is no PDF and
// no photo.
MacFile::Prepared load(const QString &path, Links links = Links::follow);

// load() in the thread pool, answered on the main thread.
Task<MacFile::Prepared> read(QString path, Links links = Links::follow);

// Files dropped on or opened with the program: the regular files among them are
// sent one after another, each told on failure, then a count of what was sent.
// Returns at once; the work runs as a task of the application model.
void drop(AppModel &app, const QList<QUrl> &urls, Tell tell);

// One file of the watched folder, still a regular file (a link is refused),
// read in the thread pool.
// Returns once it was accepted; throws the ApiException of load, of the upload,
// or, while the gate is closed, one carrying what a drop would say then. A file
// whose received papers all turn out not to be invoices is removed from the
// received documents again (then tell says so).
Task<void> addFromFolder(AppModel &app, QUrl url, Tell tell);

struct Named
{
    QByteArray bytes;
    QString name;
};
struct SendResult
{
    int sent = 0;
    std::optional<QString> error; // the message of the last failure
};
// Prepared files into the received documents; tells nothing itself.
Task<SendResult> sendMany(AppModel &app, QList<Named> files);

// The texts the intake tells.
QString signInText();
QString noRightText();
QString connectionText();

} // namespace MacIntake
