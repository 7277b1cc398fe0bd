/*
 * Reads one page of documents in the "docs" task, then replaces the latest-documents value, sets
 * loaded_ and signals once.
 */
#include "Core/ui/editor/WizardDocsModel.h"

#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"

WizardDocsModel::WizardDocsModel(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

WizardDocsModel::~WizardDocsModel() = default;

void WizardDocsModel::load()
{
    tasks.start("docs", [this]() -> Task<void> {
        QList<Doc> got;
        try {
            auto reading = apiOf<DocsApi>(app).documents(std::nullopt);
            const DocPage page = co_await std::move(reading);
            got = page.items;
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            // not reported: the ranking uses the usage map alone
        }
        // Successful and failed reads both arrive here; a cancelled task must not publish either.
        if (Async::isCancelled())
            co_return;
        // After a failure `got` is empty, yet loaded_ still becomes true.
        latest_ = LatestDocs(got);
        loaded_ = true;
        Q_EMIT docsChanged();
    });
}
