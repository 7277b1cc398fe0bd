// The details tab's work on the case page: its switches, saved at once, and the
// files kept on the case.

#include "Core/data/api/CasesApi.h"
#include "Core/ui/cases/CaseModel.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/records/CaseInput.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QFileInfo>

// Saves one switch by sending the case's whole form with that field changed, since updateCase()
// takes a CaseInput and not a single field. Nothing here writes k directly: the new value comes in
// with the server's answer, through apply().
void CaseModel::setFlag(const QString &field, bool on)
{
    if (!k)
        return;
    const QString id = k->id;
    act([this, id, field, on]() -> Task<void> {
        // Built when the save starts, from the case as it is then.
        CaseInput form = CaseInput::of(*k);
        if (field == u"remind")
            form.remind = on;
        else if (field == u"trustOn")
            form.trustOn = on;
        else if (field == u"pageTrust")
            form.pageTrust = on;
        auto saving = apiOf<CasesApi>(app).updateCase(id, form);
        const CaseReply reply = co_await std::move(saving);
        apply(reply);
        app.toast(QStringLiteral("נשמר"));
    });
}

void CaseModel::download(const CaseFile &file, Saver save)
{
    // A name from the server never points the save panel into another folder.
    const QString name = safeFileName(file.name, u"file");
    const QString id = file.id;
    // The task keeps its own id, name and save, as the caller's file may be gone by the time the
    // answer comes.
    tasks.start([this, id, name, save = std::move(save)] {
        return fetch([this, id] { return apiOf<CasesApi>(app).caseFile(id); }, name, QStringLiteral("הקובץ לא נמצא"),
                     QStringLiteral("ההורדה נכשלה"), save);
    });
}

// Deletes on the server first and drops the row afterwards, so a failed delete leaves the list as
// it is.
void CaseModel::removeFile(const QString &fileId)
{
    tasks.start([this, fileId]() -> Task<void> {
        try {
            auto removing = apiOf<CasesApi>(app).caseFileDelete(fileId);
            co_await std::move(removing);
        } catch (...) {
            // A cancelled delete has no text and ends without a toast.
            if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נמחק. אפשר לנסות שוב.")))
                app.toast(*text);
            co_return;
        }
        // Tested after the wait, as k may have been emptied meanwhile. The row is found by id, not
        // by position, so a list that changed in between still loses the right one.
        if (k) {
            k->files.removeIf([&](const CaseFile &f) { return f.id == fileId; });
            Q_EMIT changed();
        }
        app.toast(QStringLiteral("הקובץ הוסר"));
    });
}

void CaseModel::addFiles(const QStringList &paths)
{
    if (!k || paths.isEmpty())
        return;
    // A single file gets no progress toast, only the outcome upload() shows.
    if (paths.size() >= 2)
        app.toast(I18n::plural(paths.size(), QStringLiteral("מעלים קובץ אחד…"), QStringLiteral("מעלים {0} קבצים…")));
    const QString id = k->id;
    tasks.start([this, id, paths] { return upload(id, paths); });
}

// Sends the files one after another, each read only once the one before it has ended. A failure
// does not stop the rest; failure keeps just the latest text, and one toast at the end sums up the
// run.
Task<void> CaseModel::upload(QString caseId, QStringList paths)
{
    const qsizetype n = paths.size();
    qsizetype done = 0;
    QString failure;
    // With several files a failure is led by its file's name, as in "a.pdf: " and the text; with
    // one file the text stands alone.
    const auto named = [n](const QString &name, const QString &text) { return n >= 2 ? name + u": " + text : text; };
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        // Read in the pool, a regular file only: a FIFO or a device never holds
        // the window, and no file is read past its limit.
        auto reading = Async::runInPool([path] { return LocalFile::read(path, LW_FILE_LIMIT); });
        LocalFile::Result file = co_await std::move(reading);
        // This text carries the file's name itself, so it does not go through named().
        if (file.failure == LocalFile::Failure::tooLarge) {
            failure = I18n::fill(QStringLiteral("{0}: הקובץ גדול מ-20MB"), {name});
            continue;
        }
        if (file.failure) {
            failure = named(name, I18n::t(QStringLiteral("לא הצלחנו לפתוח את הקובץ")));
            continue;
        }
        QByteArray bytes = std::move(file.bytes);
        try {
            auto sending = apiOf<CasesApi>(app).caseFileUpload(caseId, name, QString(), mimeOf(name), std::move(bytes));
            const CaseFile stored = co_await std::move(sending);
            if (k) {
                k->files.append(stored);
                Q_EMIT changed();
            }
            // Counted even when k is empty: the server has stored the file whether or not there is
            // a list to add it to.
            ++done;
        } catch (...) {
            const auto text =
                userMessage(std::current_exception(), I18n::t(QStringLiteral("ההעלאה נכשלה. אפשר לנסות שוב.")));
            failure = named(name, text.value_or(QString()));
        }
    }
    QString toast;
    // Three files with the second too large end with done = 2 and n = 3: the toast says 2 of 3,
    // then that file's text. With one file, or none attached, the failure is shown without a
    // count. addFiles() refuses an empty list, so n is at least 1.
    if (!failure.isEmpty())
        toast = n == 1 || done == 0
                    ? failure
                    : I18n::fill(QStringLiteral("צורפו {0} מתוך {1}."), {QString::number(done), QString::number(n)}) + u' '
                          + failure;
    else if (n == 1)
        toast = I18n::t(QStringLiteral("הקובץ צורף"));
    else
        toast = I18n::plural(done, QStringLiteral("צורף קובץ אחד"), QStringLiteral("צורפו {0} קבצים"));
    app.toast(toast);
}
