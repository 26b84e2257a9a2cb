#pragma once
// What one read may write into the reader's log: at most kBytes, of which
// its closing lines (its repeated reasons told with their counts, its
// failure) have kClosingBytes kept for them, so that a read that fills its
// share still ends with them, and every read has a share of its own. A line
// that does not fit whole is cut where the share ends; the lines after it are
// left out and counted, and the read's end says how many (note()).

#include <cstddef>
#include <string>

namespace feedreader {

class ReadLogShare {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 20;
    static constexpr std::size_t kClosingBytes = std::size_t{64} << 10;

    // A read begins: its share is whole again.
    void begin() { *this = ReadLogShare(); }
    // The bytes a line may still take, its closing lines the room kept for them too.
    std::size_t room(bool closing) const {
        const std::size_t bound = closing ? kBytes : kBytes - kClosingBytes;
        return m_used < bound ? bound - m_used : 0;
    }
    void took(std::size_t bytes) { m_used += bytes; }
    void cut() { m_cut = true; }
    void leftOut() { ++m_leftOut; }
    // Whether a line was cut or left out, and so the read's end says so.
    bool reached() const { return m_cut || m_leftOut > 0; }
    // What the read's end says: "N more lines of this read not logged ...",
    // or that the line above was cut.
    std::string note() const {
        const std::string bound = " (a read writes at most " + std::to_string(kBytes >> 10) + " KiB into the log).\n";
        if (m_leftOut == 0) return "The rest of the line above is not logged" + bound;
        return std::to_string(m_leftOut) + (m_leftOut == 1 ? " more line" : " more lines") +
               " of this read not logged" + bound;
    }

private:
    std::size_t m_used = 0;
    bool m_cut = false;
    std::size_t m_leftOut = 0;
};

}  // namespace feedreader
