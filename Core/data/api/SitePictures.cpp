#include "Core/data/api/SitePictures.h"

#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/Http.h"
#include "Core/data/HttpFile.h"

namespace SitePictures {

Task<std::optional<QByteArray>> fetch(IntegrationsApi &api, QString file)
{
    // The name stays one path segment whatever it holds.
    auto fetching = api.http().getFile(u"/site/" + ApiCore::enc(file));
    const std::optional<HttpFile> got = co_await std::move(fetching);
    if (!got)
        co_return std::nullopt;
    co_return got->bytes;
}

} // namespace SitePictures
