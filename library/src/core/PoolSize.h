// What the pools of the process take, in bytes as they are charged, against
// fontis::kMaxPoolBytes. Every charge is at least what the allocator gives for the
// thing, so that the bound is a bound on the memory the pools take: every field a
// cell (a value, a structure, an object), a value each element past its first
// another (an object type's size counts it as one; it takes much less), an array
// or keyed table its lists besides, a table's row its key and its place in the
// table, every long name the heap text it holds, and every text a value holds
// the block it takes.
#pragma once

#include <cstddef>
#include <string>

namespace fontis::detail {

// One value, value element, structure or object, with its place in the structure
// that files it and its keep-alive handler: the largest of these, an object of a
// type without members, takes up to about 350 bytes; a plain value about 300.
inline constexpr long long kCellBytes = 360;

// What an array or keyed table holds besides a cell (its element list, the table's
// key map and key order); each row's own place in them is the row's key charge.
inline constexpr long long kArrayBytes = 96;

// The heap block a text of `length` bytes takes: none while it fits in its std::string
// (15 bytes), else its bytes, terminator and the allocator's header in steps of 16.
constexpr long long heapTextBytes(std::size_t length) {
    if (length <= 15) return 0;
    const long long block = (static_cast<long long>(length) + 1 + 8 + 15) / 16 * 16;
    return block < 32 ? 32 : block;
}

// The heap block a string holds: its room, not its length, since a text written over
// a longer one stays in the longer one's block.
inline long long textBytes(const std::string& text) { return heapTextBytes(text.capacity()); }

// A field's name: a long one is held twice, by the field and by the structure filing it.
constexpr long long nameBytes(std::size_t length) { return 2 * heapTextBytes(length); }

// What a field of that name is charged when it is made.
constexpr long long fieldBytes(std::size_t nameLength) { return kCellBytes + nameBytes(nameLength); }

void countPoolBytes(long long delta);
long long poolBytes();

// True when `bytes` more fit under fontis::kMaxPoolBytes; no message.
bool fitsInPool(long long bytes);

// True when `bytes` more fit under fontis::kMaxPoolBytes; else false after a
// message naming `what` (the caller then creates nothing). The message is said
// once while the pools stay so: a sender that goes on is not answered line by line.
bool roomInPool(long long bytes, const char* what);

// Why `bytes` more do not fit ("the pools would take more than ..."), empty when they do.
std::string poolRefusal(long long bytes);

}  // namespace fontis::detail
