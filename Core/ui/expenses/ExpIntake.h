#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class AppModel;

// Files from this computer into the open business's received documents, once
// the desktop has read and prepared them: one share upload per file, and for
// every accepted file a follow-up that waits until the server has read it (long
// polls of 25 s, at most 8), then announces a change of the expenses and
// refreshes the received-mail alert. The follow-ups and the drops run as tasks of
// the application model; every call runs on the main thread.
//
// The gate: the phase is ready and the signed-in user may edit expenses
// ("expenses.edit"); the folder's files and sendMany also need an open business.
//
//   ExpIntake::drop(app, paths, [](QString path) { return readInPool(path); }, tell);
namespace ExpIntake {

// How the intake speaks to the user (the tray agent's notice in the program).
using Tell = std::function<void(const QString &text)>;

inline constexpr qint64 SHARE_WAIT_S = 25;
inline constexpr int SHARE_POLLS = 8;

// A file ready for the server, under the name it is sent as.
struct Named
{
    QByteArray bytes;
    QString name;
};
struct SendResult
{
    int sent = 0;
    std::optional<QString> error; // the words of the last failure
};

// Whether the gate is open; what a drop says while it is closed.
bool gateOpen(const AppModel &app, bool needsBusiness);
QString closedText(const AppModel &app);

// The texts the intake tells.
QString signInText();
QString noRightText();
QString connectionText();

// The words of a failed read or upload: the server's (`fallback` when it gave
// none), else the connection text. Lets a cancellation through.
QString failureText(std::exception_ptr failure, const QString &fallback);
QString failureText(std::exception_ptr failure);

// The same 36 characters (a UUID's shape, lowercase, 128 bits of SHA-256 over the
// business id's UTF-8 followed by the bytes) for the same bytes in one business:
// the id a file of the watched folder or of sendMany is sent under, so that the
// same file sent again is the same share.
QString stableId(const QString &business, const QByteArray &data);

// A file refused before it was sent, thrown as the server's refusals are (so the
// callers word it alike): its status, its code and the message naming why.
[[noreturn]] void refuse(int status, const QString &code, const QString &message);
// Throws the gate's refusal ("intake_closed", what a drop would say) while closed.
void checkGate(const AppModel &app);

// Reads one path into a file ready for the server (in the thread pool); throws
// the refusal of a file it cannot take.
using Read = std::function<Task<Named>(QString path)>;

// Files dropped on or opened with the program, read one after another: each sent
// under a new random id, each told on failure, then a count of what was sent.
// Returns at once; the work runs as a task of the application model.
void drop(AppModel &app, QStringList paths, Read read, Tell tell);

// One file of the watched folder, already read: sent under an id stable for its
// bytes in the business. Returns once it was accepted; throws the upload's
// failure, or the gate's refusal when the user left while the file was read. A
// file whose received papers all turn out not to be invoices is removed from the
// received documents again (then tell says so).
Task<void> addFromFolder(AppModel &app, Named file, Tell tell);
// The same from its path: the gate checked, the file read (`read`), then sent.
Task<void> addFromFolder(AppModel &app, QString path, Read read, Tell tell);
// A file of the watched folder added on the user's word: `send` makes its upload
// (addFromFolder), which runs to its end as a task of the application model, not
// of the page that asked; then `tell` says how it went: "הקובץ נשלח לקריאה", or the
// failure's words (failureText with GENERIC_FAILURE). A cancellation says nothing.
void addOnWord(AppModel &app, std::function<Task<void>()> send, Tell tell);

// Prepared files into the received documents; tells nothing itself.
Task<SendResult> sendMany(AppModel &app, QList<Named> files);

} // namespace ExpIntake
