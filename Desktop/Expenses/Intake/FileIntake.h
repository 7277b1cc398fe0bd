#pragma once

#include "Core/LocalFile.h"
#include "Core/Task.h"
#include "Core/ui/expenses/ExpIntake.h"
#include "Desktop/Platform/UploadFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;

// Sends files from this computer into the open business's received documents:
// UploadFile checks (and where needed converts) each file, and the intake of the
// expenses (ExpIntake) uploads it, follows its reading and announces it. Files are
// read, converted and size-checked in the thread pool (read()), never on the main
// thread. The user's files are only read, never moved, renamed or deleted.
//
// The gate: the phase is ready and the signed-in user may edit expenses
// ("expenses.edit"); addFromFolder and sendMany also need an open business.
//
//   agent.intakeDrop = [&app, &agent](const QList<QUrl> &files) {
//       FileIntake::drop(app, files, [&agent](const QString &text) { agent.tell(text); });
//   };
namespace FileIntake {

// How the intake speaks to the user (Background::tell in the program).
using Tell = ExpIntake::Tell;

inline constexpr qint64 SHARE_WAIT_S = ExpIntake::SHARE_WAIT_S;
inline constexpr int SHARE_POLLS = ExpIntake::SHARE_POLLS;

// Whether load() follows a symbolic link to the file or refuses it.
using Links = LocalFile::Links;

// Reads one local file and prepares it for the server; blocks, so it runs in the
// thread pool (read()), and any thread may call it. Only a regular file is read,
// opened without blocking: a FIFO or a device named like a receipt is refused at
// once instead of holding the thread. Throws a refusal of the server's kind
// (ExpIntake::refuse): 413 "too_large" when the file on disk is over 60 MiB
// (checked before reading, the message naming 60MB) or the prepared bytes over
// 20 MiB (naming 20MB); 422 "unreadable" when it cannot be read or is no regular
// file; 422 "unsupported" when it is no PDF and no photo.
UploadFile::Prepared load(const QString &path, Links links = Links::follow);

// load() in the thread pool, answered on the main thread.
Task<UploadFile::Prepared> read(QString path, Links links = Links::follow);

// Files dropped on or opened with the program: the regular files among them are
// sent one after another, each told on failure, then a count of what was sent.
// Returns at once; the work runs as a task of the application model.
void drop(AppModel &app, const QList<QUrl> &urls, Tell tell);

// One file of the watched folder, still a regular file (a link is refused),
// read in the thread pool.
// Returns once it was accepted; throws the refusal of load, the upload's failure,
// or, while the gate is closed, a refusal carrying what a drop would say then. A file
// whose received papers all turn out not to be invoices is removed from the
// received documents again (then tell says so).
Task<void> addFromFolder(AppModel &app, QUrl url, Tell tell);

using Named = ExpIntake::Named;
using SendResult = ExpIntake::SendResult;
// Prepared files into the received documents; tells nothing itself.
Task<SendResult> sendMany(AppModel &app, QList<Named> files);

// The texts the intake tells.
QString signInText();
QString noRightText();
QString connectionText();

} // namespace FileIntake
