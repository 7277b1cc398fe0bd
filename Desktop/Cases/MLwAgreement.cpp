/*
 * Picks a file in the open panel, reads it in the thread pool and hands the result to one of two
 * callbacks. mlwPickAgreement passes the first picked path to readAgreement, whose detached task
 * carries the outcome back in a PickedAgreement. The alive pointer is tested before the panel
 * opens and again after the read.
 */
#include "Desktop/Cases/MLwAgreement.h"

#include "Core/ThreadPool.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CaseAgreement.h"
#include "Desktop/Cases/MLw.h"
#include "Desktop/Platform/MacFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

struct PickedAgreement
{
    // Both flags stay false when the file can't be opened, and then neither callback runs.
    bool readable = false;
    bool tooBig = false;
    QByteArray bytes;
};

void readAgreement(AppModel &app, QPointer<QObject> alive, const QString &path, std::function<void()> tooBig,
                   std::function<void(QByteArray bytes, QString name)> use)
{
    // The file is read off the main thread; the sheet may be gone by then.
    app.detached([alive, path, tooBig = std::move(tooBig), use = std::move(use)]() -> Task<void> {
        auto reading = Async::runInPool([path] {
            PickedAgreement out;
            // The size is checked before opening, so a file over the limit isn't loaded into
            // memory; one of exactly AGREEMENT_LIMIT bytes still passes.
            if (QFileInfo(path).size() > AGREEMENT_LIMIT) {
                out.tooBig = true;
                return out;
            }
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                out.bytes = file.readAll();
                out.readable = true;
            }
            return out;
        });
        const PickedAgreement got = co_await std::move(reading);
        if (!alive)
            co_return;
        if (got.tooBig)
            tooBig();
        else if (got.readable)
            use(got.bytes, QFileInfo(path).fileName());
    });
}

} // namespace

void mlwPickAgreement(AppModel &app, QPointer<QObject> alive, std::function<void()> tooBig,
                      std::function<void(QByteArray bytes, QString name)> use)
{
    if (!alive)
        return;
    AppModel *model = &app;
    MacFiles::pick(alive, MLW_FILE_TYPES(), false,
                   [model, alive, tooBig = std::move(tooBig), use = std::move(use)](const QList<QUrl> &picked) {
                       if (!picked.isEmpty())
                           readAgreement(*model, alive, picked.first().toLocalFile(), tooBig, use);
                   });
}
