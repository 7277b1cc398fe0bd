#include "Desktop/Cases/MCaseAgreement.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CaseAgreement.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Platform/FilePanels.h"

#include <QFileInfo>
#include <QUrl>

namespace {

void readAgreement(AppModel &app, QPointer<QObject> alive, const QString &path,
                   std::function<void(LocalFile::Failure)> refused,
                   std::function<void(QByteArray bytes, QString name)> use)
{
    // Read off the main thread, a regular file only and within the limit: a FIFO
    // or a device picked by mistake neither holds a pool thread nor fills the
    // memory, and is never taken as the agreement. The sheet may be gone by then.
    app.detached([alive, path, refused = std::move(refused), use = std::move(use)]() -> Task<void> {
        auto reading = Async::runInPool([path] { return LocalFile::read(path, AGREEMENT_LIMIT); });
        LocalFile::Result file = co_await std::move(reading);
        if (!alive)
            co_return;
        if (file.failure)
            refused(*file.failure);
        else
            use(std::move(file.bytes), QFileInfo(path).fileName());
    });
}

} // namespace

void casePickAgreement(AppModel &app, QPointer<QObject> alive, std::function<void(LocalFile::Failure)> refused,
                      std::function<void(QByteArray bytes, QString name)> use)
{
    if (!alive)
        return;
    AppModel *model = &app;
    FilePanels::pick(alive, CASE_FILE_TYPES(), false,
                   [model, alive, refused = std::move(refused), use = std::move(use)](const QList<QUrl> &picked) {
                       if (!picked.isEmpty())
                           readAgreement(*model, alive, picked.first().toLocalFile(), refused, use);
                   });
}
