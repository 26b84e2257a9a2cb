/*
 * Holds a rolling window of received serial bytes, never longer than capacity, from which tagged
 * lines are cut out. append drops the oldest bytes to make room, and takeLine and
 * discardThroughLastNewline remove what they consume.
 */
#include "fontis_shared/SerialLineBuffer.h"

#include <cstring>

namespace fontis {

SerialLineBuffer::SerialLineBuffer(std::size_t capacity) : capacity_(capacity) { bytes_.reserve(capacity); }

void SerialLineBuffer::append(const char* bytes, std::size_t m) {
    if (bytes == nullptr || m == 0 || capacity_ == 0) return;
    // A chunk of at least capacity bytes replaces everything: with capacity 8, a chunk of 10 bytes
    // keeps only its last 8.
    if (m >= capacity_) {
        bytes_.assign(bytes + (m - capacity_), capacity_);
        return;
    }
    if (bytes_.size() + m > capacity_) bytes_.erase(0, bytes_.size() + m - capacity_);
    bytes_.append(bytes, m);
}

bool SerialLineBuffer::takeLine(const char* tag, std::string& line) {
    if (tag == nullptr || *tag == '\0') return false;
    const std::size_t start = bytes_.find(tag);
    if (start == std::string::npos) return false;
    // The newline is searched only after the tag, and it stays part of the returned line.
    const std::size_t end = bytes_.find('\n', start + std::strlen(tag));
    if (end == std::string::npos) return false;
    line.assign(bytes_, start, end - start + 1);
    bytes_.erase(start, end - start + 1);
    return true;
}

bool SerialLineBuffer::discardThroughLastNewline() {
    const std::size_t last = bytes_.rfind('\n');
    if (last == std::string::npos) return false;
    bytes_.erase(0, last + 1);
    return true;
}

}  // namespace fontis
