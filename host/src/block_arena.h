// Instance blocks side by side: a frame calls instances in about the order
// they were made and each call reads its block first, so blocks made one
// after another lie one after another instead of scattered among the other
// allocations of each instance. Blocks never move; a freed block is reused by
// the next block of its size, the lowest address first.
//
// Blocks are carved from chunks of kBlockChunkBytes (a larger block gets a
// chunk of its own). A chunk that holds no block any more goes back to the
// system at once, except the one new blocks are carved from: a scene grown
// and emptied leaves the arena with the chunks of the blocks still in use and
// at most one more.
//
// Under AddressSanitizer every byte outside a block handed out is poisoned,
// and a freed block stays poisoned and out of reuse until
// block_quarantine_bytes() of blocks were freed after it: a plug-in that
// writes into its block after its clean-up is reported.
#pragma once

#include <cstddef>

namespace kestra::host {

inline constexpr std::size_t kBlockChunkBytes = 256 * 1024;

// A zeroed block of at least `size` bytes, starting on a cache line.
unsigned char* allocate_block(std::size_t size);
// Gives back a block of allocate_block; null does nothing.
void free_block(unsigned char* block);

// What the arena holds, for tests and measurements.
struct BlockArenaUsage {
    std::size_t chunks = 0;       // chunks taken from the system and not given back
    std::size_t chunk_bytes = 0;  // their bytes
    std::size_t blocks = 0;       // blocks handed out and not freed
    std::size_t quarantined = 0;  // blocks freed but not yet reusable
};
BlockArenaUsage block_arena_usage();

// How many bytes of freed blocks are kept out of reuse (0 without
// AddressSanitizer).
std::size_t block_quarantine_bytes();

}  // namespace kestra::host
