#include "Core/data/api/SafeReplyName.h"

#include "Core/data/api/SafeFileName.h"

HttpFile withSafeName(HttpFile file)
{
    if (file.name) {
        // "-" only comes back when the name left nothing of its own (or was a lone slash).
        const QString safe = safeFileName(*file.name, u"-");
        file.name = safe == u"-" ? std::nullopt : std::optional<QString>(safe);
    }
    return file;
}

std::optional<HttpFile> withSafeName(std::optional<HttpFile> file)
{
    if (file)
        file = withSafeName(std::move(*file));
    return file;
}
