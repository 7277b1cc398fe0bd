#pragma once

#include <cstring>

#include <link.h>

// Whether a shared library whose file name holds `name` is mapped into this
// process: what a test of loading on first use looks for.
inline bool libraryLoaded(const char *name)
{
    struct Search
    {
        const char *name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name))
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
