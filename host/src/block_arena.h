// Instance blocks side by side: a frame calls instances in about the order
// they were made and each call reads its block first, so blocks made one
// after another lie one after another instead of scattered among the other
// allocations of each instance. Blocks never move; a freed block is reused by
// the next block of its size.
#pragma once

#include <cstddef>

namespace kestra::host {

// A zeroed block of at least `size` bytes, starting on a cache line.
unsigned char* allocate_block(std::size_t size);
// Gives back a block of allocate_block; null does nothing.
void free_block(unsigned char* block);

}  // namespace kestra::host
