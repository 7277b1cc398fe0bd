#include "Core/data/BixolApi.h"

#include "Core/data/Http.h"
#include "Core/data/PathEncoding.h"
#include "Core/data/api/SealedSearch.h"
#include "Core/data/models/Doc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutexLocker>

BixolApi::BixolApi(Http &http) : http_(http) {}

BixolApi::~BixolApi() = default;

QString BixolApi::enc(QStringView value)
{
    return ::enc(value);
}

QString BixolApi::sealBusiness() const
{
    const QMutexLocker locked(&sealLock);
    return sealBiz_;
}

namespace {

// Runs fn on the main thread later, without waiting for it.
void later(std::function<void()> fn)
{
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace

void BixolApi::forget()
{
    http_.forgetAll();
    if (onDocuments_) {
        auto callback = onDocuments_;
        later([callback] { callback({}); });
    }
    if (onForget_)
        later(onForget_);
}

// ---- Shapes shared by the feature groups ----

Task<std::optional<QByteArray>> BixolApi::download(QString path)
{
    auto fetching = http_.getFile(std::move(path));
    const std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        co_return std::nullopt;
    co_return file->bytes;
}
