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

class QObject;
template<class T>
class Task;

// The save and open panels of the program, the one way it lets the user choose
// a file or a folder. No panel runs an event loop of its own: the call returns
// at once and the choice comes later from the event loop, only while the asker
// is still there; an asker that goes (its page taken apart by a business switch
// or a sign-out) takes its panel off the screen and hears nothing, and a save
// panel it leaves writes nothing. Qt itself runs loops inside an open panel (the
// box that says a typed name is no file, the one that asks before replacing a
// file, the file list's menu, a drag of one of its files): a panel is deleted
// only once none of them is on the stack, whether it was answered or its asker
// went (a drag's through DragLoops). Every file saved where
// the user chooses goes through save(), which itself tells the user when the
// write failed; the callers report only success.
namespace FilePanels {

// Asks where to save (in saveFolder(), the suggested name filled in, new folders
// allowed), then writes the bytes atomically: the target is replaced only by a
// complete file. `saved` gets the place written to, or nothing when the user
// cancelled or the write failed (then the toast "השמירה נכשלה" shows, and an
// existing target is unchanged), while the asker lives. An asker already gone
// (null) is asked nothing. Main thread.
void save(QObject *asker, const QByteArray &bytes, const QString &name,
          std::function<void(const std::optional<QUrl> &)> saved = {});

// save() for a task to await: whether the file was written. The task is
// cancelled when the asker goes while the panel is open; a task cancelled
// meanwhile takes the panel away, and nothing is written.
Task<bool> saving(QObject *asker, QByteArray bytes, QString name);

// What a store that hands a download over later is given: save() and saving()
// for an asker that may have gone by the time the bytes come (then nothing is
// asked, and the task's wait is cancelled).
std::function<void(const QByteArray &bytes, const QString &name)> saver(QObject *asker);
std::function<Task<bool>(QByteArray bytes, QString name)> taskSaver(QObject *asker);

// Lets the user choose files of the given types (name filters such as "*.pdf",
// or MIME types such as "application/pdf"; none: any file), one or several;
// `chosen` gets them (none when cancelled) while the asker lives.
void pick(QObject *asker, const QStringList &types, bool many, std::function<void(const QList<QUrl> &)> chosen);

// pick() for a task to await: the files chosen (none when cancelled); the task
// is cancelled when the asker goes while the panel is open.
Task<QList<QUrl>> picking(QObject *asker, QStringList types, bool many);

// Lets the user choose one folder (new folders may be made there), starting in
// `start` (the downloads folder when ""), with the confirm button titled
// `confirm` (translated; Qt's own when ""); `chosen` gets it ("" when cancelled)
// while the asker lives.
void chooseFolder(QObject *asker, const QString &confirm, std::function<void(const QString &)> chosen,
                  const QString &start = QString());

// Where the save panel starts: the user's documents folder (the home folder when
// the desktop names none or it is not there), never the working folder. The panel
// offers the suggested name's file type, and every file beside it.
QString saveFolder();

// Writes bytes to path atomically; false on any failure. A CSV file (a path
// ending in ".csv", or `csv` set) is written through the CSV writer's guard
// (Csv::rewritten), whatever made its bytes: a server's report, a list the
// program wrote itself. No file the program saves runs a formula in the
// spreadsheet that opens it.
bool writeAtomically(const QByteArray &bytes, const QString &path, bool csv = false);

// The steps the panels take, which tests replace to answer at once: where to
// save (the suggested name given; empty when cancelled), which files to open,
// which folder (the confirm label given; empty when cancelled), and the model
// whose toast reports a failed write (AppModel::shared() when unset). A hook's
// answer keeps the panel's rule: an asker that went while the hook ran (a test
// taking the page away under its panel) hears nothing and nothing is written.
struct Hooks
{
    std::function<QString(const QString &name)> saveAt;
    std::function<QStringList(const QStringList &types, bool many)> openFiles;
    std::function<QString(const QString &confirm)> folder;
    AppModel *model = nullptr;
};
Hooks &hooks();

} // namespace FilePanels
