/*
 * Holds what the area clients share: the lazily filled table of those clients, the business kept
 * for sealed bank data, the forgetting of answers, and the file requests. Two separate locks guard
 * the table and the business, and the hooks are queued to the main thread.
 */
#include "Core/data/ApiCore.h"

#include "Core/data/Http.h"
#include "Core/data/PathEncoding.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/records/Doc.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

ApiCore::ApiCore(Http &http) : http_(http) {}

ApiCore::~ApiCore() = default;

QString ApiCore::enc(QStringView value)
{
    // The leading :: reaches the free function; without it this would call itself.
    return ::enc(value);
}

QString ApiCore::sealBusiness() const
{
    const QMutexLocker locked(&sealLock);
    return sealBiz_;
}

void ApiCore::setSealBusiness(QString business)
{
    const QMutexLocker locked(&sealLock);
    sealBiz_ = std::move(business);
}

// The lock is not recursive and is held while make runs, so an area's constructor must not ask the
// core for a client. The returned reference outlives the lock because the table owns each client
// by pointer.
ApiArea &ApiCore::area(std::type_index type, std::unique_ptr<ApiArea> (*make)(ApiCore &))
{
    // Made under the lock, so two threads asking first share one client.
    const QMutexLocker locked(&areasLock);
    std::unique_ptr<ApiArea> &slot = areas_[type];
    if (!slot)
        slot = make(*this);
    return *slot;
}

namespace {

// Runs fn on the main thread later, without waiting for it.
void later(std::function<void()> fn)
{
    // Without an application object, fn is dropped unrun.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace

void ApiCore::forget()
{
    // Answers are dropped before the hooks are queued, so a hook that reads again does not find
    // the old ones.
    http_.forgetAll();
    if (onDocuments_) {
        auto callback = onDocuments_;
        later([callback] { callback({}, true); });
    }
    if (onForget_)
        later(onForget_);
}

Task<std::optional<QByteArray>> ApiCore::download(QString path)
{
    auto fetching = http_.getFile(std::move(path));
    const std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        co_return std::nullopt;
    co_return file->bytes;
}

Task<DocPdf> ApiCore::pdfFile(const WriteRow &row, QString path, JObj body, QString fallback)
{
    auto call = http_.postFile(row, std::move(path), std::move(body));
    const HttpFile file = co_await std::move(call);
    co_return DocPdf::from(file, fallback);
}

ApiArea::ApiArea(ApiCore &core) : core_(core), http_(core.http()) {}

ApiArea::~ApiArea() = default;

Task<DocPdf> ApiArea::pdfFile(const WriteRow &row, QString path, JObj body, QString fallback)
{
    return core_.pdfFile(row, std::move(path), std::move(body), std::move(fallback));
}
