#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class QWidget;

// The save and open panels of the program. Every file saved where the user
// chooses goes through save(), which itself tells the user when the write
// failed; the callers report only success.
namespace MacFiles {

// Asks where to save (in saveFolder(), the suggested name filled in, new folders allowed), then
// writes the bytes atomically: the target is replaced only by a complete file.
// The place written to, or nothing when the user cancelled or the write failed
// (then the toast "השמירה נכשלה" shows, and an existing target is unchanged).
// Modal, main thread.
std::optional<QUrl> save(const QByteArray &bytes, const QString &name);

// Lets the user choose files of the given types (name filters such as "*.pdf",
// or MIME types such as "application/pdf"; none: any file), one or several.
// Empty when cancelled. Modal, main thread.
QList<QUrl> pick(const QStringList &types, bool many);

// Lets the user choose one folder (new folders may be made there), with the
// confirm button titled `confirm` (translated). Empty when cancelled. Modal,
// main thread.
QString chooseFolder(const QString &confirm);

// Where the save panel starts: the user's documents folder (the home folder when
// the desktop names none).
QString saveFolder();

// Writes bytes to path atomically; false on any failure.
bool writeAtomically(const QByteArray &bytes, const QString &path);

// The steps the panels take, which tests replace: where to save (the suggested
// name given; empty when cancelled), which files to open, which folder (the
// confirm label given; empty when cancelled), and the model whose
// toast reports a failed write (AppModel::shared() when unset).
struct Hooks
{
    std::function<QString(const QString &name)> saveAt;
    std::function<QStringList(const QStringList &types, bool many)> openFiles;
    std::function<QString(const QString &confirm)> folder;
    AppModel *model = nullptr;
};
Hooks &hooks();

} // namespace MacFiles
