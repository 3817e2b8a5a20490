#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Asks for large pages under a big buffer that is about to be filled: faulting in
// tens of megabytes 4 KB at a time costs more than filling them. Only the 2 MB
// blocks wholly inside the buffer are advised; elsewhere this does nothing.
inline void adviseLargePages(void *data, size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t Large = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(Large - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
