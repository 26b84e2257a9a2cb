#include "command/StatementCuts.h"

#include <cstdint>
#include <cstring>

#include "command/CommandText.h"
#include "core/TextBlocks.h"

namespace fontis_cmd {

void StatementCuts::add(char* start, char* equals) {
    char* text = skipWhite(start);
    if (!*text) return;
    if (m_count < kInline)
        m_first[m_count] = {text, equals};
    else
        m_more.push_back({text, equals});
    ++m_count;
}

// The text on the heap (a long one), or everywhere without block reads.
void StatementCuts::copyToHeap(const char* text, std::size_t length) {
    m_onHeap.reset(new char[length + 1 + kBlock]);
    std::memcpy(m_onHeap.get(), text, length + 1);
    std::memset(m_onHeap.get() + length + 1, 0, kBlock - 1);
}

StatementCuts::StatementCuts(const char* text, ByCharacters) {
    copyToHeap(text, std::strlen(text));
    cutByCharacters(m_onHeap.get());
}

void StatementCuts::cutByCharacters(char* s) {
    while (s) {
        char* equals = nullptr;
        int deepest = 0;
        char* rest = cutStatement(s, &equals, &deepest);
        if (deepest > m_deepest) m_deepest = deepest;
        add(s, equals);
        s = rest;
    }
}

#if defined(__SSE2__)
namespace {
using fontis_text::blockAt;
using fontis_text::bytesEqual;

// One bit for each byte of the block that steers the cut: ; = " { }
unsigned steeringIn(__m128i b) {
    return bytesEqual(b, ';') | bytesEqual(b, '=') | bytesEqual(b, '"') | bytesEqual(b, '{') | bytesEqual(b, '}');
}
}  // namespace

StatementCuts::StatementCuts(const char* text) {
    // A short text is copied a block at a time, each block's steering characters and
    // end found on the way: one pass from the text to the marks the cut walks.
    unsigned steering[kOnStack / kBlock];
    std::size_t blocks = 0;
    for (std::size_t base = 0; base < kOnStack; base += kBlock) {
        const __m128i b = blockAt(text + base);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_onStack + base), b);
        const unsigned ends = bytesEqual(b, '\0');
        steering[blocks++] = steeringIn(b);
        if (ends) {
            steering[blocks - 1] &= (1u << __builtin_ctz(ends)) - 1;
            cutMarked(m_onStack, blocks, [&](std::size_t block) { return steering[block]; });
            return;
        }
    }
    const std::size_t length = kOnStack + std::strlen(text + kOnStack);
    copyToHeap(text, length);
    char* copy = m_onHeap.get();
    cutMarked(copy, (length + kBlock - 1) / kBlock, [&](std::size_t block) {
        const std::size_t base = block * kBlock;
        const unsigned marks = steeringIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(copy + base)));
        return length - base < kBlock ? marks & ((1u << (length - base)) - 1) : marks;
    });
}

// The walk of cutStatement, visiting only the marked characters of each block.
template <typename Marks>
void StatementCuts::cutMarked(char* text, std::size_t blocks, Marks marksOf) {
    StatementWalk walk;
    char* start = text;
    const char* pairEnd = nullptr;  // the second quote of a pair, taken with the first
    for (std::size_t block = 0; block < blocks; ++block) {
        for (unsigned marks = marksOf(block); marks; marks &= marks - 1) {
            char* p = text + block * kBlock + __builtin_ctz(marks);
            if (p == pairEnd) continue;
            const StatementWalk::Step step = walk.step(p);
            if (step == StatementWalk::kPair) {
                pairEnd = p + 1;
            } else if (step == StatementWalk::kCut) {
                add(start, walk.equals);
                start = p + 1;
                walk.equals = nullptr;
            }
        }
    }
    add(start, walk.equals);
    m_deepest = walk.deepest;
}
#else
StatementCuts::StatementCuts(const char* text) : StatementCuts(text, ByCharacters{}) {}
#endif

}  // namespace fontis_cmd
