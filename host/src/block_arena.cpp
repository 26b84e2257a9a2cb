#include "block_arena.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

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
// Freed blocks kept poisoned before they are used again: about a thousand
// blocks of a common plug-in.
constexpr std::size_t kQuarantine = kestra::host::kBlockChunkBytes;
#else
#define KESTRA_POISON(p, n) ((void)(p), (void)(n))
#define KESTRA_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr std::size_t kGuard = 0;
constexpr std::size_t kQuarantine = 0;
#endif

namespace kestra::host {

namespace {

constexpr std::size_t kLine = 64;

struct Chunk {
    std::size_t size = 0;
    std::size_t held = 0;  // its blocks handed out or in quarantine
};

struct Block {
    std::size_t span = 0;
    unsigned char* chunk = nullptr;
};

struct Arena {
    std::map<unsigned char*, Chunk> chunks;  // by start
    std::size_t chunk_bytes = 0;
    unsigned char* current = nullptr;  // the chunk new blocks are carved from; kept while empty
    unsigned char* next = nullptr;     // its free room at the end
    std::size_t room = 0;
    std::unordered_map<unsigned char*, Block> handed;  // every block handed out
    // Blocks given back, by span; the lowest address goes first, so that a
    // scene loaded after another was unloaded lies side by side again.
    std::unordered_map<std::size_t, std::set<unsigned char*>> freed;
    // Freed blocks not yet in `freed`, oldest first.
    std::deque<std::pair<unsigned char*, Block>> quarantine;
    std::size_t quarantine_bytes = 0;

    unsigned char* take_chunk(std::size_t size) {
        auto* chunk = static_cast<unsigned char*>(std::aligned_alloc(kLine, size));
        if (!chunk) throw std::bad_alloc();
        KESTRA_POISON(chunk, size);
        chunks.emplace(chunk, Chunk{size, 0});
        chunk_bytes += size;
        return chunk;
    }

    // A new block of that span at the end of the current chunk (started
    // afresh when it holds no block) or in a new chunk.
    std::pair<unsigned char*, Block> carve(std::size_t span) {
        if (span > kBlockChunkBytes) {  // a chunk of its own
            unsigned char* chunk = take_chunk(span);
            return {chunk, Block{span, chunk}};
        }
        if (!current || span > room) {
            if (current && chunks.find(current)->second.held == 0) {
                drop_freed(current, kBlockChunkBytes);
            } else {
                current = take_chunk(kBlockChunkBytes);
            }
            next = current;
            room = kBlockChunkBytes;
        }
        unsigned char* block = next;
        next += span;
        room -= span;
        return {block, Block{span, current}};
    }

    // The chunk's blocks leave the lists of blocks to reuse.
    void drop_freed(unsigned char* chunk, std::size_t size) {
        for (auto& [span, blocks] : freed) blocks.erase(blocks.lower_bound(chunk), blocks.lower_bound(chunk + size));
    }

    unsigned char* chunk_of(unsigned char* block) const { return std::prev(chunks.upper_bound(block))->first; }

    // A block no longer handed out nor in quarantine: reusable, and its chunk
    // goes back to the system once it holds no block, unless new blocks are
    // carved from it.
    void make_free(unsigned char* block, const Block& b) {
        auto it = chunks.find(b.chunk);
        if (--it->second.held > 0 || b.chunk == current) {
            freed[b.span].insert(block);
            return;
        }
        const std::size_t size = it->second.size;
        drop_freed(b.chunk, size);
        KESTRA_UNPOISON(b.chunk, size);
        std::free(b.chunk);
        chunks.erase(it);
        chunk_bytes -= size;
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
    Block b;
    std::set<unsigned char*>& reuse = a.freed[span];
    if (!reuse.empty()) {
        block = *reuse.begin();
        reuse.erase(reuse.begin());
        b = Block{span, a.chunk_of(block)};
    } else {
        std::tie(block, b) = a.carve(span);
    }
    ++a.chunks.find(b.chunk)->second.held;
    a.handed.emplace(block, b);
    KESTRA_UNPOISON(block, size);
    std::memset(block, 0, size);
    return block;
}

void free_block(unsigned char* block) {
    if (!block) return;
    Arena& a = arena();
    auto it = a.handed.find(block);
    if (it == a.handed.end()) return;
    const Block b = it->second;
    a.handed.erase(it);
    KESTRA_POISON(block, b.span);
    if (kQuarantine == 0) {
        a.make_free(block, b);
        return;
    }
    a.quarantine.emplace_back(block, b);
    a.quarantine_bytes += b.span;
    while (a.quarantine_bytes > kQuarantine) {
        const auto [oldest, ob] = a.quarantine.front();
        a.quarantine.pop_front();
        a.quarantine_bytes -= ob.span;
        a.make_free(oldest, ob);
    }
}

BlockArenaUsage block_arena_usage() {
    const Arena& a = arena();
    return BlockArenaUsage{a.chunks.size(), a.chunk_bytes, a.handed.size(), a.quarantine.size()};
}

std::size_t block_quarantine_bytes() { return kQuarantine; }

}  // namespace kestra::host
