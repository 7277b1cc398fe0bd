#include "Desktop/Expenses/ExpPagesJob.h"

#include "Core/ThreadPool.h"
#include "Desktop/Expenses/ExpThumb.h"

#include <QPointer>

namespace {

constexpr int THUMB_SIDE = 140;

} // namespace

ExpPagesJob::ExpPagesJob(AppModel &app, QObject *parent)
    : QObject(parent), makeThumb([](const QByteArray &bytes) { return expThumb(bytes, THUMB_SIDE); }),
      model_(new ExpPagesModel(app))
{
    connect(model_.get(), &ExpPagesModel::pagesChanged, this, &ExpPagesJob::pagesChanged);
    connect(model_.get(), &ExpPagesModel::stateChanged, this, &ExpPagesJob::stateChanged);
    connect(model_.get(), &ExpPagesModel::joined, this, [this](std::optional<ReceiptFile> file, ReceiptSrc src) {
        if (onReady)
            onReady(std::move(file), std::move(src), QString());
    });
}

ExpPagesJob::~ExpPagesJob()
{
    tasks.release();
}

void ExpPagesJob::add(const QList<std::pair<QByteArray, QString>> &photos)
{
    const QList<Page> added = model_->add(photos);
    // Decoding a photo takes a while: each one is its own pool job, so the pool
    // decodes several at once and a page shows its thumbnail as soon as it is
    // made, not when the last of the drop is.
    const QPointer<ExpPagesJob> self(this);
    for (const Page &page : added) {
        tasks.start([self, id = page->id, bytes = page->data, make = makeThumb]() -> Task<void> {
            auto making = Async::runInPool([bytes, make] { return make(bytes); });
            const QImage thumb = co_await std::move(making);
            if (!self || thumb.isNull())
                co_return;
            self->thumbs_.insert(id, thumb);
            Q_EMIT self->thumbMade(id);
        });
    }
}
