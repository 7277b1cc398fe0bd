#pragma once

#include <functional>

// The client-logo loader's reset, reached from the session reset: a replaceable
// action that does nothing until the loader installs its own clearing (memory,
// loads under way, files on disk) on its first load. Main thread only.
namespace ClientLogoCache {
std::function<void()> &forget();
} // namespace ClientLogoCache
