#include "imgcore/core/avail_memory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <limits>

int64_t availMemory(int64_t unit, int kind) {
    int64_t bytes = 0;
    struct sysinfo si {};
    if (kind == 2) {
        // No limit on the address space of a 64-bit process reads as all of it.
        struct rlimit rl {};
        bytes = getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY
                    ? static_cast<int64_t>(rl.rlim_cur)
                    : std::numeric_limits<int64_t>::max();
    } else if (sysinfo(&si) == 0) {
        const uint64_t free = kind == 1 ? si.freeswap : si.freeram + si.bufferram;
        bytes = static_cast<int64_t>(free * si.mem_unit);
    }
    return unit > 0 ? bytes / unit : bytes;
}
