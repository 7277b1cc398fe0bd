#include "Core/ui/home/TrayDocs.h"

#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

TrayDocs::TrayDocs(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

TrayDocs::~TrayDocs() = default;

void TrayDocs::load(std::function<void(QList<Doc>)> got)
{
    tasks.start("docs", [this, got = std::move(got)] { return loadTask(got); });
}

void TrayDocs::drop()
{
    tasks.cancel("docs");
}

Task<void> TrayDocs::loadTask(std::function<void(QList<Doc>)> got)
{
    try {
        auto read = apiOf<DocsApi>(app).documents();
        DocPage page = co_await std::move(read);
        // Replaced or dropped while its answer came: a newer read, or none, owns the panel.
        if (!Async::isCancelled())
            got(std::move(page.items));
    } catch (...) {
        // The cached list (or none) stays; the panel shows no error.
    }
}
