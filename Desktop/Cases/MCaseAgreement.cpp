#include "Desktop/Cases/MCaseAgreement.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CaseAgreement.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Style/Palette.h"

#include <QFileInfo>
#include <QHBoxLayout>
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

QWidget *caseAgreementLine(const QString &fileName, int gap)
{
    auto *known = new QWidget;
    known->setObjectName(QStringLiteral("agreementKnown"));
    auto *line = new QHBoxLayout(known);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(gap);
    MText *name = Kit::text(fileName, Type::callout, W::c().ink, {.verbatim = true});
    line->addWidget(name, 1);
    // The tick says the file is attached: a reader hears that word, not a symbol.
    auto *tick = new MMark(Kit::Symbol::Check, name->textFont().pixelSize(), W::c().ok, known);
    tick->setSpoken(QStringLiteral("צורף"));
    line->addWidget(tick);
    return known;
}
