#include "Desktop/Platform/FilePanels.h"

#include "Core/Task.h"
#include "Core/data/Csv.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Platform/DragLoops.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>
#include <QScopeGuard>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {
bool isCsv(const QString &name)
{
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

// The window of the asker, or of the nearest widget it belongs to (a task's
// stake in its page).
QWidget *windowOf(QObject *asker)
{
    for (QObject *up = asker; up; up = up->parent()) {
        if (auto *w = qobject_cast<QWidget *>(up))
            return w->window();
    }
    return parentWindow();
}

// Whether a loop Qt runs inside the panel is on the stack: its "file not found"
// box and its file list's menu are made on the stack of the call that runs them,
// as the panel's children, so one exists exactly while its loop runs (the panel
// holds no other box or menu).
QList<QWidget *> ownLoops(QFileDialog *panel)
{
    QList<QWidget *> running;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog *>(w) && !qobject_cast<QMenu *>(w))
            continue;
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (up == panel) {
                running.append(w);
                break;
            }
        }
    }
    return running;
}

// Takes the panel off the screen and deletes it once none of its own loops is on
// the stack: deleted inside one (the box a typed name brought up, say), it would
// free that box under the call still running it. The loops are ended here; each
// returns when control is back in it, and the panel goes on the turn after. A drag
// from its file list is one too, which the drags' watch ends and waits for.
void letGo(QFileDialog *panel)
{
    panel->hide();
    const QList<QWidget *> running = ownLoops(panel);
    if (running.isEmpty()) {
        panel->deleteLater();
        return;
    }
    for (QWidget *w : running) {
        if (auto *box = qobject_cast<QDialog *>(w))
            box->reject();
        else
            w->close();
    }
    QTimer::singleShot(0, panel, [panel] { letGo(panel); });
}

// Opens the panel over the asker's window and hands its choice to `chosen`,
// unless the asker went first (which also takes the panel away).
void openPanel(QFileDialog *panel, QObject *asker, std::function<void(const QStringList &)> chosen)
{
    Q_ASSERT(asker);
    DragLoops::watch();
    panel->setWindowModality(Qt::WindowModal);
    const QPointer<QObject> from(asker);
    auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = QObject::connect(panel, &QFileDialog::finished, panel, [panel, from, answered,
                                                                       chosen = std::move(chosen)](int result) {
        QObject::disconnect(*answered);
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        letGo(panel);
        if (from && chosen)
            chosen(files);
    });
    // The asker goes inside whatever runs at the time, a loop of the panel's own
    // included: the answer is cut off first, and the panel let go of as above.
    QObject::connect(asker, &QObject::destroyed, panel, [panel, answered] {
        if (!QObject::disconnect(*answered))
            return; // answered already: the panel is on its way out
        letGo(panel);
    });
    panel->open();
}

void askSaveAt(QObject *asker, const QString &name, std::function<void(const QStringList &)> chosen)
{
    auto *panel = new QFileDialog(windowOf(asker));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setOption(QFileDialog::ShowDirsOnly, false);
    panel->setDirectory(FilePanels::saveFolder());
    // The file's own type first, every file beside it: a name typed without its
    // ending is still the user's to give.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault()) {
        panel->setMimeTypeFilters({type.name(), QStringLiteral("application/octet-stream")});
        panel->selectMimeTypeFilter(type.name());
    }
    panel->selectFile(name);
    openPanel(panel, asker, std::move(chosen));
}

void askOpen(QObject *asker, const QStringList &types, bool many, std::function<void(const QStringList &)> chosen)
{
    auto *panel = new QFileDialog(windowOf(asker));
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList patterns;
    QStringList mimes;
    for (const QString &t : types)
        (t.contains(u'/') ? mimes : patterns).append(t);
    if (!mimes.isEmpty())
        panel->setMimeTypeFilters(mimes);
    else if (!patterns.isEmpty())
        panel->setNameFilter(patterns.join(u' '));
    openPanel(panel, asker, std::move(chosen));
}

void askFolder(QObject *asker, const QString &confirm, const QString &start,
               std::function<void(const QStringList &)> chosen)
{
    auto *panel = new QFileDialog(windowOf(asker));
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    if (!confirm.isEmpty())
        panel->setLabelText(QFileDialog::Accept, I18n::t(confirm));
    const QString folder =
        start.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : start;
    panel->setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    openPanel(panel, asker, std::move(chosen));
}

// A test hook's answer in place of the panel's, which keeps the panel's rule:
// none once the asker went while the hook ran.
void answerByHook(QObject *asker, const std::function<QStringList()> &hook,
                  const std::function<void(const QStringList &)> &chosen)
{
    Q_ASSERT(asker);
    const QPointer<QObject> from(asker);
    const QStringList answer = hook();
    if (from)
        chosen(answer);
}

// The holder of a task's wait for a panel: it fails the wait as cancelled when
// the panel lets go of it unanswered (the asker went); once answered, that is a
// no-op. Made in place: a temporary's end would cancel the wait at once.
template<class T>
struct Answer
{
    explicit Answer(Continuation<T> c) : to(std::move(c)) {}
    Answer(const Answer &) = delete;
    Answer &operator=(const Answer &) = delete;
    ~Answer() { to.cancel(); }
    Continuation<T> to;
};
} // namespace

QString FilePanels::saveFolder()
{
    // The desktop names the documents folder whether or not it is there; a panel
    // told a folder that is missing opens in the process's working folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

FilePanels::Hooks &FilePanels::hooks()
{
    static Hooks h;
    return h;
}

bool FilePanels::writeAtomically(const QByteArray &bytes, const QString &path, bool csv)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray written = csv || isCsv(path) ? Csv::rewritten(bytes) : bytes;
    if (out.write(written) != written.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void FilePanels::save(QObject *asker, const QByteArray &bytes, const QString &name,
                    std::function<void(const std::optional<QUrl> &)> saved)
{
    if (!asker)
        return;
    const auto write = [bytes, name, saved = std::move(saved)](const QStringList &chosen) {
        const QString path = chosen.isEmpty() ? QString() : chosen.constFirst();
        std::optional<QUrl> at;
        if (path.isEmpty()) {
            // cancelled: nothing written, nothing to tell
        } else if (writeAtomically(bytes, path, isCsv(name))) {
            at = QUrl::fromLocalFile(path);
        } else {
            AppModel &model = hooks().model ? *hooks().model : AppModel::shared();
            model.toast(QStringLiteral("השמירה נכשלה"));
        }
        if (saved)
            saved(at);
    };
    if (hooks().saveAt)
        answerByHook(asker, [&name] { return QStringList{hooks().saveAt(name)}; }, write);
    else
        askSaveAt(asker, name, write);
}

Task<bool> FilePanels::saving(QObject *asker, QByteArray bytes, QString name)
{
    // The panel's asker is the task's own stake in the asker: the asker's going
    // takes it along, and so does the task's cancellation; either way the panel
    // goes unanswered and the wait is cancelled.
    const QPointer<QObject> stake = asker ? new QObject(asker) : nullptr;
    const auto dropStake = qScopeGuard([&stake] { delete stake.data(); });
    CancelRegistration stop;
    const bool saved = co_await Async::withContinuation<bool>([&](Continuation<bool> c) {
        auto answer = std::make_shared<Answer<bool>>(std::move(c));
        stop = Async::onCancel([&stake] { delete stake.data(); });
        save(stake.data(), bytes, name, [answer](const std::optional<QUrl> &at) { answer->to.resume(at.has_value()); });
    });
    co_return saved;
}

std::function<void(const QByteArray &, const QString &)> FilePanels::saver(QObject *asker)
{
    return [from = QPointer<QObject>(asker)](const QByteArray &bytes, const QString &name) {
        save(from.data(), bytes, name);
    };
}

std::function<Task<bool>(QByteArray, QString)> FilePanels::taskSaver(QObject *asker)
{
    return [from = QPointer<QObject>(asker)](QByteArray bytes, QString name) {
        return saving(from.data(), std::move(bytes), std::move(name));
    };
}

void FilePanels::chooseFolder(QObject *asker, const QString &confirm, std::function<void(const QString &)> chosen,
                            const QString &start)
{
    const auto hand = [chosen = std::move(chosen)](const QStringList &picked) {
        if (chosen)
            chosen(picked.isEmpty() ? QString() : picked.constFirst());
    };
    if (hooks().folder)
        answerByHook(asker, [&confirm] { return QStringList{hooks().folder(confirm)}; }, hand);
    else
        askFolder(asker, confirm, start, hand);
}

Task<QList<QUrl>> FilePanels::picking(QObject *asker, QStringList types, bool many)
{
    const QList<QUrl> urls = co_await Async::withContinuation<QList<QUrl>>([&](Continuation<QList<QUrl>> c) {
        auto answer = std::make_shared<Answer<QList<QUrl>>>(std::move(c));
        pick(asker, types, many, [answer](const QList<QUrl> &chosen) { answer->to.resume(chosen); });
    });
    co_return urls;
}

void FilePanels::pick(QObject *asker, const QStringList &types, bool many,
                    std::function<void(const QList<QUrl> &)> chosen)
{
    const auto hand = [chosen = std::move(chosen)](const QStringList &picked) {
        QList<QUrl> urls;
        for (const QString &path : picked)
            urls.append(QUrl::fromLocalFile(path));
        if (chosen)
            chosen(urls);
    };
    if (hooks().openFiles)
        answerByHook(asker, [&] { return hooks().openFiles(types, many); }, hand);
    else
        askOpen(asker, types, many, hand);
}
