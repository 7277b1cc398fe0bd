/*
 * Runs the file panels and the atomic write behind them. Each public call first looks for a
 * replacement in hooks() and otherwise opens a Qt dialog over the active window. An empty path or
 * list means cancelled throughout, and only a failed write raises a toast.
 */
#include "Mac/Platform/MacFiles.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

// Returns an empty string on cancel. The dialog itself asks before an existing file is chosen, as
// Qt's overwrite confirmation is left on.
QString askSaveAt(const QString &name)
{
    QFileDialog panel(parentWindow());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setOption(QFileDialog::ShowDirsOnly, false);
    panel.setDirectory(MacFiles::saveFolder());
    panel.selectFile(name);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return QString();
    return panel.selectedFiles().constFirst();
}

QStringList askOpen(const QStringList &types, bool many)
{
    QFileDialog panel(parentWindow());
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList patterns;
    QStringList mimes;
    // A slash marks a MIME type, and everything else is a name pattern. Patterns are joined into
    // one filter, so "*.pdf" and "*.png" become "*.pdf *.png". When both kinds are given, only the
    // MIME types are applied.
    for (const QString &t : types)
        (t.contains(u'/') ? mimes : patterns).append(t);
    if (!mimes.isEmpty())
        panel.setMimeTypeFilters(mimes);
    else if (!patterns.isEmpty())
        panel.setNameFilter(patterns.join(u' '));
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedFiles();
}
// Translates the label itself, so callers pass the untranslated text. Unlike the save panel, it
// starts in the downloads folder.
QString askFolder(const QString &confirm)
{
    QFileDialog panel(parentWindow());
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setLabelText(QFileDialog::Accept, I18n::t(confirm));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    panel.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return QString();
    return panel.selectedFiles().constFirst();
}
} // namespace

QString MacFiles::saveFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

MacFiles::Hooks &MacFiles::hooks()
{
    // Shared by all callers and changeable through the returned reference, so a hook that is set
    // stays in force until it is cleared.
    static Hooks h;
    return h;
}

// QSaveFile writes to a temporary file and renames it over path in commit(), so a failure at any
// step leaves the old file whole.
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

std::optional<QUrl> MacFiles::save(const QByteArray &bytes, const QString &name)
{
    const QString path = hooks().saveAt ? hooks().saveAt(name) : askSaveAt(name);
    // Cancelling is not an error, so it returns without a toast.
    if (path.isEmpty())
        return std::nullopt;
    if (!writeAtomically(bytes, path)) {
        AppModel &model = hooks().model ? *hooks().model : AppModel::shared();
        model.toast(QStringLiteral("השמירה נכשלה"));
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

QString MacFiles::chooseFolder(const QString &confirm)
{
    return hooks().folder ? hooks().folder(confirm) : askFolder(confirm);
}

QList<QUrl> MacFiles::pick(const QStringList &types, bool many)
{
    const QStringList chosen = hooks().openFiles ? hooks().openFiles(types, many) : askOpen(types, many);
    QList<QUrl> urls;
    for (const QString &path : chosen)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}
