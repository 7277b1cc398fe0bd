/*
 * Gathers the business's documents page by page into one growing list and per-client totals,
 * signalling after each page so that a view can draw partial figures. A separate recall offers a
 * remembered first page for the time before the real one arrives, and a flag set when that first
 * page is answered or refused decides between the two.
 */
#include "Core/ui/clients/ClientsFigures.h"

#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

ClientsFigures::ClientsFigures(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

ClientsFigures::~ClientsFigures() = default;

void ClientsFigures::load()
{
    if (started_)
        return;
    started_ = true;
    tasks.start("read", [this] { return readAll(); });
}

void ClientsFigures::recall()
{
    tasks.start("recall", [this]() -> Task<void> {
        auto recalling = apiOf<DocsApi>(app).recall([](DocsApi &a) { return a.documents(); });
        std::optional<DocPage> first = co_await std::move(recalling);
        // A recall that ends after load()'s first page, or after its refusal, is dropped, so
        // remembered rows never appear late.
        if (!first || firstCame_ || Async::isCancelled())
            co_return;
        recent_ = std::move(first->items);
        Q_EMIT recentChanged();
    });
}

void ClientsFigures::append(const QList<Doc> &page)
{
    // The list and the totals grow only here and together, so stats() covers exactly what docs()
    // holds.
    docs_ += page;
    stats_.add(page);
}

Task<void> ClientsFigures::readAll()
{
    DocsApi &api = apiOf<DocsApi>(app);
    QString next;
    bool more = false;
    try {
        auto reading = api.documents();
        const DocPage first = co_await std::move(reading);
        if (Async::isCancelled())
            co_return;
        firstCame_ = true;
        append(first.items);
        next = first.next;
        more = first.more && !first.next.trimmed().isEmpty();
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        more = false; // no figures, and nothing to say
        failed_ = true;
        firstCame_ = true;
    }
    if (more) {
        Q_EMIT figuresChanged();
    }
    while (more) {
        try {
            auto reading = api.olderDocuments(next);
            const DocPage page = co_await std::move(reading);
            if (Async::isCancelled())
                co_return;
            append(page.items);
            // A page answering cursor "c7" with "c7" again ends the loop, which would otherwise
            // read that page for ever.
            more = page.more && !page.next.trimmed().isEmpty() && page.next != next;
            next = page.next;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            more = false; // the figures cover what arrived
        }
        if (more)
            Q_EMIT figuresChanged();
    }
    complete_ = true;
    Q_EMIT figuresChanged();
}

