#include "block_arena.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRA_ASAN 1
#endif
#endif

#if defined(KESTRA_ASAN)
#include <sanitizer/asan_interface.h>
#define KESTRA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KESTRA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
constexpr std::size_t kGuard = 64;  // poisoned after each block, so overruns are still caught
#else
#define KESTRA_POISON(p, n) ((void)(p), (void)(n))
#define KESTRA_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr std::size_t kGuard = 0;
#endif

namespace kestra::host {

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kChunk = 256 * 1024;

struct Arena {
    std::vector<unsigned char*> chunks;  // kept for the process's life, like the arena
    unsigned char* next = nullptr;       // free room at the end of the last chunk
    std::size_t room = 0;
    std::unordered_map<unsigned char*, std::size_t> sizes;  // every block handed out, with its span
    // Blocks given back, by span; the lowest address goes first, so that a
    // scene loaded after another was unloaded lies side by side again.
    std::unordered_map<std::size_t, std::set<unsigned char*>> freed;

    unsigned char* carve(std::size_t span) {
        if (span > room) {
            const std::size_t size = span > kChunk ? span : kChunk;
            auto* chunk = static_cast<unsigned char*>(std::aligned_alloc(kLine, size));
            if (!chunk) throw std::bad_alloc();
            chunks.emplace_back(chunk);
            KESTRA_POISON(chunk, size);
            next = chunk;
            room = size;
        }
        unsigned char* block = next;
        next += span;
        room -= span;
        return block;
    }
};

Arena& arena() {
    // Never destroyed: blocks may be given back while the process exits.
    static auto* a = new Arena();
    return *a;
}

std::size_t rounded(std::size_t size) { return (size + kLine - 1) / kLine * kLine; }

}  // namespace

unsigned char* allocate_block(std::size_t size) {
    Arena& a = arena();
    const std::size_t span = rounded(size + kGuard);
    unsigned char* block;
    std::set<unsigned char*>& reuse = a.freed[span];
    if (!reuse.empty()) {
        block = *reuse.begin();
        reuse.erase(reuse.begin());
    } else {
        block = a.carve(span);
    }
    a.sizes[block] = span;
    KESTRA_UNPOISON(block, size);
    std::memset(block, 0, size);
    return block;
}

void free_block(unsigned char* block) {
    if (!block) return;
    Arena& a = arena();
    auto it = a.sizes.find(block);
    if (it == a.sizes.end()) return;
    const std::size_t span = it->second;
    a.sizes.erase(it);
    KESTRA_POISON(block, span);
    a.freed[span].insert(block);
}

}  // namespace kestra::host
