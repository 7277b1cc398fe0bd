#pragma once

#include "Core/data/HttpFile.h"

#include <optional>

// A downloaded file whose name, as the server gave it, is reduced to a plain
// file name (safeFileName: no folders, no hidden or control characters) before
// any screen saves the file under it. A name with nothing usable left becomes
// no name, so the screen's own fallback name serves.
HttpFile withSafeName(HttpFile file);
std::optional<HttpFile> withSafeName(std::optional<HttpFile> file);
