#pragma once
// A fixed buffer for bytes from a serial device: keeps the newest bytes when
// more arrive than it holds, and hands out complete lines that begin with a
// tag. The content is always terminated.

#include <cstddef>
#include <string>

namespace fontis {

class SerialLineBuffer {
public:
    explicit SerialLineBuffer(std::size_t capacity = 1024);

    // Appends m bytes; when they do not fit, the oldest bytes make room (more
    // than the capacity at once: only the last `capacity` new bytes stay).
    void append(const char* bytes, std::size_t m);
    // The first stretch from `tag` through the next line feed, removed from
    // the buffer (the bytes before it stay); false when there is none.
    bool takeLine(const char* tag, std::string& line);
    // Drops everything through the last line feed; false when there is none.
    bool discardThroughLastNewline();

    const char* data() const { return bytes_.c_str(); }
    std::size_t size() const { return bytes_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::string bytes_;
};

}  // namespace fontis
