#include "Core/HugeRoom.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// An address sanitizer's malloc lays its blocks out as it likes.
#if defined(__SANITIZE_ADDRESS__)
#define PELVO_HUGE_ROOM 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELVO_HUGE_ROOM 0
#endif
#endif
#if !defined(PELVO_HUGE_ROOM) && defined(Q_OS_LINUX) && defined(__GLIBC__)
#define PELVO_HUGE_ROOM 1
#endif
#if !defined(PELVO_HUGE_ROOM)
#define PELVO_HUGE_ROOM 0
#endif

#if PELVO_HUGE_ROOM
extern "C" void *__libc_malloc(std::size_t);

namespace {

// Whether the process's malloc is glibc's own: another put before it (a debugger's,
// a profiler's, another allocator loaded first) lays its blocks out otherwise, and
// the word before a block may not even be readable there.
bool glibcMalloc()
{
    static const bool own = reinterpret_cast<void *>(&std::malloc) == reinterpret_cast<void *>(&__libc_malloc);
    return own;
}

} // namespace
#endif

namespace HugeRoom {

bool mappedApart(const void *block)
{
#if PELVO_HUGE_ROOM
    // glibc's word before a block holds its size and flags, the second lowest bit
    // set for a block mapped by itself.
    constexpr std::size_t IS_MMAPPED = 0x2;
    return block && glibcMalloc() && (static_cast<const std::size_t *>(block)[-1] & IS_MMAPPED) != 0;
#else
    Q_UNUSED(block);
    return false;
#endif
}

bool advisable()
{
#if PELVO_HUGE_ROOM
    return glibcMalloc();
#else
    return false;
#endif
}

void advise(const void *block, void *from, std::size_t bytes)
{
#if PELVO_HUGE_ROOM
    constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
    if (bytes < HUGE_PAGE || !mappedApart(block))
        return;
    // The mapping starts on the page holding malloc's words before the block.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) - 2 * sizeof(std::size_t)) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(from) + bytes + page - 1) & ~(page - 1);
    // A request only: without huge pages the block is as it was.
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(block);
    Q_UNUSED(from);
    Q_UNUSED(bytes);
#endif
}

} // namespace HugeRoom
