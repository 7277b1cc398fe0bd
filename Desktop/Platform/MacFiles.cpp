#include "Desktop/Platform/MacFiles.h"

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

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

// Opens the panel over the asker's window and hands its choice to `chosen`,
// unless the asker went first (which also closes the panel).
void openPanel(QFileDialog *panel, QObject *asker, std::function<void(const QStringList &)> chosen)
{
    Q_ASSERT(asker);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    const QPointer<QObject> from(asker);
    auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = QObject::connect(panel, &QFileDialog::finished, panel, [panel, from, chosen = std::move(chosen)](int result) {
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        if (from && chosen)
            chosen(files);
    });
    // The panel finishes inside the asker's destruction: the answer is cut off first.
    QObject::connect(asker, &QObject::destroyed, panel, [panel, answered] {
        QObject::disconnect(*answered);
        panel->close();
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
    if (hooks().folder)
        hand({hooks().folder(confirm)});
    else
        askFolder(asker, confirm, start, hand);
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
    if (hooks().openFiles)
        hand(hooks().openFiles(types, many));
    else
        askOpen(asker, types, many, hand);
}
