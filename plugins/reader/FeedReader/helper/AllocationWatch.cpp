#include "helper/AllocationWatch.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "run/ReadChannel.h"

// The C library's allocator under the names the program takes over below:
// every allocation of the helper (its own, the C++ runtime's, every library's)
// goes through these, so that a failure is seen wherever it happens.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
}

namespace {

std::atomic<int> g_pipe{-1};
std::atomic<bool> g_failed{false};

// Safe inside an allocation: a write of one byte, no allocation. Only a
// failure for want of memory counts (an alignment that is none fails too).
void* seen(void* p) {
    if (!p && errno == ENOMEM && !g_failed.exchange(true)) {
        const int pipe = g_pipe.load();
        const int saved = errno;
        const unsigned char failed = feedreader::channel::kAllocationFailed;
        if (pipe >= 0) (void)!::write(pipe, &failed, 1);
        errno = saved;
    }
    return p;
}

}  // namespace

namespace feedreader::helper {

void watchAllocations(int pipe) {
    g_pipe = pipe;
    g_failed = false;
}

bool allocationFailed() { return g_failed.load(); }

}  // namespace feedreader::helper

extern "C" {

void* malloc(std::size_t size) { return seen(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return seen(__libc_calloc(count, size)); }
void* realloc(void* p, std::size_t size) { return seen(__libc_realloc(p, size)); }
void* memalign(std::size_t alignment, std::size_t size) { return seen(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return seen(__libc_memalign(alignment, size)); }
void* valloc(std::size_t size) { return seen(__libc_valloc(size)); }
void* pvalloc(std::size_t size) { return seen(__libc_pvalloc(size)); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    const int saved = errno;
    void* p = seen(__libc_memalign(alignment, size));
    if (!p) {
        errno = saved;
        return ENOMEM;
    }
    *out = p;
    return 0;
}

}  // extern "C"
