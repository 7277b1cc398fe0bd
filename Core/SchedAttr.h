#pragma once

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

// The calling thread's scheduling attributes as the kernel keeps them
// (sched_getattr(2), sched_setattr(2)); glibc declares no wrapper. For a
// thread of the usual policy, runtime is its slice of a shared processor in ns.
struct SchedAttr
{
    std::uint32_t size = sizeof(SchedAttr);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;

    bool read() { return syscall(SYS_sched_getattr, 0, this, sizeof(SchedAttr), 0) == 0; }
    bool write()
    {
        size = sizeof(SchedAttr);
        return syscall(SYS_sched_setattr, 0, this, 0) == 0;
    }
};
#endif
