#include "Desktop/Platform/MacFiles.h"

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {
QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

QWidget *windowOf(QObject *asker)
{
    auto *w = qobject_cast<QWidget *>(asker);
    return w ? w->window() : parentWindow();
}

QString askSaveAt(const QString &name, const QObject *asker)
{
    // On the heap and owned by the window: a page that goes while it is open
    // takes nothing of the panel with it, and a window that goes takes the panel
    // along, which the guard sees.
    const QPointer<QFileDialog> panel = new QFileDialog(parentWindow());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setOption(QFileDialog::ShowDirsOnly, false);
    panel->setDirectory(MacFiles::saveFolder());
    panel->selectFile(name);
    const QPointer<const QObject> from(asker);
    const int result = panel->exec();
    if (!panel)
        return QString();
    const QStringList chosen = panel->selectedFiles();
    delete panel.data();
    if (result != QDialog::Accepted || chosen.isEmpty() || (asker && !from))
        return QString();
    return chosen.constFirst();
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
// returns when control is back in it, and the panel goes on the turn after.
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
} // namespace

QString MacFiles::saveFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

MacFiles::Hooks &MacFiles::hooks()
{
    static Hooks h;
    return h;
}

bool MacFiles::writeAtomically(const QByteArray &bytes, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

std::optional<QUrl> MacFiles::save(const QByteArray &bytes, const QString &name, const QObject *asker)
{
    const QPointer<const QObject> from(asker);
    const QString path = hooks().saveAt ? hooks().saveAt(name) : askSaveAt(name, asker);
    if (path.isEmpty() || (asker && !from))
        return std::nullopt;
    if (!writeAtomically(bytes, path)) {
        AppModel &model = hooks().model ? *hooks().model : AppModel::shared();
        model.toast(QStringLiteral("השמירה נכשלה"));
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

void MacFiles::chooseFolder(QObject *asker, const QString &confirm, std::function<void(const QString &)> chosen,
                            const QString &start)
{
    const auto hand = [chosen = std::move(chosen)](const QStringList &picked) {
        if (chosen)
            chosen(picked.isEmpty() ? QString() : picked.constFirst());
    };
    if (hooks().folder) {
        // The test's answer keeps the panel's rule: none once the asker went.
        Q_ASSERT(asker);
        const QPointer<QObject> from(asker);
        const QString folder = hooks().folder(confirm);
        if (from)
            hand({folder});
    } else {
        askFolder(asker, confirm, start, hand);
    }
}

Task<QList<QUrl>> MacFiles::picking(QObject *asker, QStringList types, bool many)
{
    // The answer's holder fails the wait as cancelled when the panel lets go of it
    // unanswered (the asker went); once answered, that is a no-op.
    struct Answer
    {
        explicit Answer(Continuation<QList<QUrl>> c) : to(std::move(c)) {}
        Answer(const Answer &) = delete;
        Answer &operator=(const Answer &) = delete;
        ~Answer() { to.cancel(); }
        Continuation<QList<QUrl>> to;
    };
    const QList<QUrl> urls = co_await Async::withContinuation<QList<QUrl>>([&](Continuation<QList<QUrl>> c) {
        // Made in place: a temporary's end would cancel the wait at once.
        auto answer = std::make_shared<Answer>(std::move(c));
        pick(asker, types, many, [answer](const QList<QUrl> &chosen) { answer->to.resume(chosen); });
    });
    co_return urls;
}

void MacFiles::pick(QObject *asker, const QStringList &types, bool many,
                    std::function<void(const QList<QUrl> &)> chosen)
{
    const auto hand = [chosen = std::move(chosen)](const QStringList &picked) {
        QList<QUrl> urls;
        for (const QString &path : picked)
            urls.append(QUrl::fromLocalFile(path));
        if (chosen)
            chosen(urls);
    };
    if (hooks().openFiles) {
        // The test's answer keeps the panel's rule: none once the asker went.
        Q_ASSERT(asker);
        const QPointer<QObject> from(asker);
        const QStringList files = hooks().openFiles(types, many);
        if (from)
            hand(files);
    } else {
        askOpen(asker, types, many, hand);
    }
}
