#include "odbc/SqliteStoppableFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "odbc/Odbc.h"

namespace feedreader::odbc {

namespace {

using Text = const unsigned char*;

// What one registration of a function knows. The read's end is shared by
// the functions of one installation, which unties them by clearing it.
struct FunctionData {
    std::shared_ptr<const ReadEnd> end;
    int trimSides = 0;  // 1 the start, 2 the end, 3 both
    bool glob = false;
    bool blobsNeverMatch = false;  // how the SQLite library was built
};

const FunctionData& dataOf(sqlite3_context* context) {
    return *static_cast<const FunctionData*>(sqlite3_user_data(context));
}

// Counts the work of one call and asks, every so often, whether the read
// has ended.
class Watch {
public:
    explicit Watch(const ReadEnd& end) : m_end(end) {}
    // False once the read has ended.
    bool step(std::uint64_t work = 1) {
        m_work += work;
        if (m_work < kEvery) return true;
        m_work = 0;
        return !(m_ended = m_end.reached());
    }
    bool ended() const { return m_ended; }

private:
    static constexpr std::uint64_t kEvery = std::uint64_t{1} << 16;
    const ReadEnd& m_end;
    std::uint64_t m_work = 0;
    bool m_ended = false;
};

// SQLite's reading of a text, a character at a time: a byte below 0xC0 stands
// for itself; a byte from 0xC0 on starts a character that takes every
// continuation byte after it, and one that decodes to a value below 0x80, a
// surrogate or U+FFFE/U+FFFF reads as U+FFFD. The bits a start byte gives:
// clang-format off
constexpr unsigned char kStartBits[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};
// clang-format on

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Reads one character and moves past it (past the terminator too, reading 0).
std::uint32_t readChar(Text& p) {
    std::uint32_t c = *p++;
    if (c >= 0xC0) {
        c = kStartBits[c - 0xC0];
        while (isContinuation(*p)) c = (c << 6) + (0x3F & *p++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    }
    return c;
}

// Moves past one character as SQLite steps over it.
void skipChar(Text& p) {
    if (*p++ >= 0xC0)
        while (isContinuation(*p)) ++p;
}

std::uint32_t asciiLower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
std::uint32_t asciiUpper(std::uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// SQLite's longest value on this connection.
std::int64_t lengthLimit(sqlite3_context* context) {
    return sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
}

struct ValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};

struct SqliteFree {
    void operator()(void* p) const { sqlite3_free(p); }
};

// The places of a needle in a text, found in time that grows with their
// lengths alone, whatever bytes they hold, and without memory of its own
// (Crochemore and Perrin's two-way matching). The needle is cut in two where
// its right part starts the greatest of its suffixes in one of two byte
// orders: the right part is compared first, from the left, and a mismatch
// there moves on by as many bytes as matched; a match of it is followed by
// the left part, from the right, and moves on by a period of the needle,
// keeping in mind, when the needle repeats that period, the part already
// known to match.
class NeedleSearch {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // `needle` holds `length` bytes, at least one, and outlives the search.
    NeedleSearch(Text needle, std::size_t length) : m_needle(needle), m_length(static_cast<std::ptrdiff_t>(length)) {
        const Suffix forward = greatestSuffix(false), backward = greatestSuffix(true);
        const Suffix& s = forward.start > backward.start ? forward : backward;
        m_cut = s.start;
        m_period = s.period;
        m_periodic = std::memcmp(m_needle, m_needle + m_period, static_cast<std::size_t>(m_cut)) == 0;
        if (!m_periodic) m_period = std::max(m_cut, m_length - m_cut) + 1;
    }

    // The first place at or after `from` where the needle lies wholly in
    // text[0, length); kNone when there is none.
    std::size_t find(Text text, std::size_t length, std::size_t from) const {
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(length), m = m_length;
        if (length < from || n - static_cast<std::ptrdiff_t>(from) < m) return kNone;
        const unsigned char first = m_needle[m_cut];
        std::ptrdiff_t j = static_cast<std::ptrdiff_t>(from);
        std::ptrdiff_t known = 0;  // the needle's first bytes known to match at j
        while (j <= n - m) {
            if (known == 0 && text[j + m_cut] != first) {
                // Every place before the next copy of the right part's first byte fails at once.
                const void* at = std::memchr(text + j + m_cut, first, static_cast<std::size_t>(n - m - j + 1));
                if (!at) return kNone;
                j = static_cast<Text>(at) - text - m_cut;
            }
            std::ptrdiff_t i = std::max(m_cut, known);
            while (i < m && m_needle[i] == text[i + j]) ++i;
            if (i < m) {
                j += i - m_cut + 1;
                known = 0;
                continue;
            }
            const std::ptrdiff_t left = m_periodic ? known : 0;
            i = m_cut - 1;
            while (i >= left && m_needle[i] == text[i + j]) --i;
            if (i < left) return static_cast<std::size_t>(j);
            j += m_period;
            known = m_periodic ? m - m_period : 0;
        }
        return kNone;
    }

private:
    struct Suffix {
        std::ptrdiff_t start, period;
    };

    // Where the greatest suffix of the needle starts in byte order (or in its
    // reverse), and the smallest period of that suffix.
    Suffix greatestSuffix(bool reversed) const {
        std::ptrdiff_t best = -1, j = 0, k = 1, period = 1;
        while (j + k < m_length) {
            const unsigned char a = m_needle[j + k], b = m_needle[best + k];
            if (reversed ? a > b : a < b) {
                j += k;
                k = 1;
                period = j - best;
            } else if (a == b) {
                if (k != period) {
                    ++k;
                } else {
                    j += period;
                    k = 1;
                }
            } else {
                best = j++;
                k = period = 1;
            }
        }
        return {best + 1, period};
    }

    Text m_needle;
    std::ptrdiff_t m_length, m_cut = 0, m_period = 1;
    bool m_periodic = false;
};

// instr(haystack, needle): the place of needle's first occurrence, counted in
// characters from 1 (in bytes when both are blobs), 0 when it does not occur.
// A text is matched at its start and where a character starts (at a byte that
// is no continuation byte), never from inside a character: so a needle that
// starts with a continuation byte can match at the start alone, and any other
// needle's first match anywhere starts a character.
void instrFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const int haystackType = sqlite3_value_type(argv[0]);
    const int needleType = sqlite3_value_type(argv[1]);
    if (haystackType == SQLITE_NULL || needleType == SQLITE_NULL) return;
    std::size_t haystackBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    std::size_t needleBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
    if (needleBytes == 0) return sqlite3_result_int(context, 1);
    Text haystack = nullptr;
    Text needle = nullptr;
    bool text = true;
    // A blob beside a text is read as text from copies, leaving the arguments as they are.
    std::unique_ptr<sqlite3_value, ValueFree> haystackCopy, needleCopy;
    if (haystackType == SQLITE_BLOB && needleType == SQLITE_BLOB) {
        haystack = static_cast<Text>(sqlite3_value_blob(argv[0]));
        needle = static_cast<Text>(sqlite3_value_blob(argv[1]));
        text = false;
    } else if (haystackType != SQLITE_BLOB && needleType != SQLITE_BLOB) {
        haystack = sqlite3_value_text(argv[0]);
        needle = sqlite3_value_text(argv[1]);
    } else {
        haystackCopy.reset(sqlite3_value_dup(argv[0]));
        haystack = haystackCopy ? sqlite3_value_text(haystackCopy.get()) : nullptr;
        if (!haystack) return sqlite3_result_error_nomem(context);
        haystackBytes = static_cast<std::size_t>(sqlite3_value_bytes(haystackCopy.get()));
        needleCopy.reset(sqlite3_value_dup(argv[1]));
        needle = needleCopy ? sqlite3_value_text(needleCopy.get()) : nullptr;
        if (!needle) return sqlite3_result_error_nomem(context);
        needleBytes = static_cast<std::size_t>(sqlite3_value_bytes(needleCopy.get()));
    }
    if (!needle || (haystackBytes > 0 && !haystack)) return sqlite3_result_error_nomem(context);
    if (needleBytes == 0) return sqlite3_result_int(context, 1);
    if (needleBytes > haystackBytes) return sqlite3_result_int(context, 0);
    if (text && isContinuation(needle[0]))
        return sqlite3_result_int(context, std::memcmp(haystack, needle, needleBytes) == 0 ? 1 : 0);
    const std::size_t at = NeedleSearch(needle, needleBytes).find(haystack, haystackBytes, 0);
    if (at == NeedleSearch::kNone) return sqlite3_result_int(context, 0);
    std::int64_t place = 1;
    for (std::size_t i = 1; i <= at; ++i)
        if (!text || !isContinuation(haystack[i])) ++place;
    sqlite3_result_int64(context, place);
}

// replace(text, pattern, replacement): every occurrence of pattern, from the
// start and not overlapping, replaced; an empty pattern gives text unchanged.
// The occurrences are counted first, so that the result is made once at its
// size, and found again while it is written: none is kept.
void replaceFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    Text text = sqlite3_value_text(argv[0]);
    if (!text) return;
    const std::size_t textBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    Text pattern = sqlite3_value_text(argv[1]);
    if (!pattern) return;
    if (pattern[0] == 0) return sqlite3_result_value(context, argv[0]);
    const std::size_t patternBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
    Text replacement = sqlite3_value_text(argv[2]);
    if (!replacement) return;
    const std::size_t replacementBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[2]));
    const std::int64_t limit = lengthLimit(context);
    if (static_cast<std::int64_t>(textBytes) + 1 > limit) return sqlite3_result_error_toobig(context);
    const NeedleSearch search(pattern, patternBytes);
    std::int64_t hits = 0;
    for (std::size_t at = search.find(text, textBytes, 0); at != NeedleSearch::kNone;
         at = search.find(text, textBytes, at + patternBytes))
        ++hits;
    const std::int64_t resultBytes =
        static_cast<std::int64_t>(textBytes) +
        hits * (static_cast<std::int64_t>(replacementBytes) - static_cast<std::int64_t>(patternBytes));
    if (resultBytes > limit) return sqlite3_result_error_toobig(context);
    auto* out = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(resultBytes) + 1));
    if (!out) return sqlite3_result_error_nomem(context);
    std::size_t written = 0, from = 0;
    for (std::size_t at = search.find(text, textBytes, 0); at != NeedleSearch::kNone;
         at = search.find(text, textBytes, from)) {
        std::memcpy(out + written, text + from, at - from);
        written += at - from;
        std::memcpy(out + written, replacement, replacementBytes);
        written += replacementBytes;
        from = at + patternBytes;
    }
    std::memcpy(out + written, text + from, textBytes - from);
    written += textBytes - from;
    out[written] = 0;
    sqlite3_result_text64(context, reinterpret_cast<char*>(out), written, sqlite3_free, SQLITE_UTF8);
}

// trim, ltrim and rtrim with a set: the characters of the set taken off the
// start, the end or both, as long as one of them is there.
void trimFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Text in = sqlite3_value_text(argv[0]);
    if (!in) return;
    std::size_t inBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    Text set = sqlite3_value_text(argv[1]);
    if (!set) return;
    std::int64_t characters = 0;
    for (Text z = set; *z; ++characters) skipChar(z);
    if (characters > 0) {
        // A pointer and a length for every character of the set, as SQLite
        // keeps them: from SQLite's memory, which the query's bound counts.
        const std::int64_t room = characters * static_cast<std::int64_t>(sizeof(Text) + sizeof(unsigned));
        if (room > lengthLimit(context)) return sqlite3_result_error_toobig(context);
        const std::unique_ptr<void, SqliteFree> block(sqlite3_malloc64(static_cast<sqlite3_uint64>(room)));
        if (!block) return sqlite3_result_error_nomem(context);
        const std::size_t count = static_cast<std::size_t>(characters);
        auto* starts = static_cast<Text*>(block.get());
        auto* lengths = reinterpret_cast<unsigned*>(starts + count);
        std::size_t n = 0;
        for (Text z = set; *z; ++n) {
            starts[n] = z;
            skipChar(z);
            lengths[n] = static_cast<unsigned>(z - starts[n]);
        }
        const FunctionData& data = dataOf(context);
        Watch watch(*data.end);
        // The first character of the set that `at` (its end, with fromEnd) holds; its length, or none.
        const auto matching = [&](Text at, bool fromEnd) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t length = lengths[i];
                if (!watch.step(1 + length)) return std::nullopt;
                if (length <= inBytes && std::memcmp(fromEnd ? at + inBytes - length : at, starts[i], length) == 0)
                    return length;
            }
            return std::nullopt;
        };
        if (data.trimSides & 1) {
            while (inBytes > 0) {
                const auto length = matching(in, false);
                if (!length) break;
                in += *length;
                inBytes -= *length;
            }
        }
        if ((data.trimSides & 2) && !watch.ended()) {
            while (inBytes > 0) {
                const auto length = matching(in, true);
                if (!length) break;
                inBytes -= *length;
            }
        }
        if (watch.ended()) return sqlite3_result_error_code(context, SQLITE_INTERRUPT);
    }
    sqlite3_result_text64(context, reinterpret_cast<const char*>(in), inBytes, SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The characters of a pattern: any run ("%" or "*"), any one character ("_"
// or "?"), and for GLOB "[" of a set, for LIKE the escape; a wildcard that
// is the escape is none.
struct PatternSigns {
    std::uint32_t anyRun, anyOne, other;
    bool sets, noCase;
};

// The pattern matched against the text the way SQLite matches LIKE and GLOB.
// After a run wildcard only the latest one is tried again at later places:
// when the pattern after a run fails at every place, no earlier run can make
// it match either. False also when the watch ended the work.
class PatternMatch {
public:
    PatternMatch(const PatternSigns& signs, Watch& watch) : m_signs(signs), m_watch(watch) {}

    bool matches(Text pattern, Text text) {
        Text p = pattern, s = text;
        for (;;) {
            if (!m_watch.step()) return false;
            switch (segment(p, s)) {
                case Segment::Match:
                    return true;
                case Segment::Run:
                    break;
                case Segment::Fails:
                    if (!m_run.armed) return false;
                    break;
                case Segment::NoRunCanMatch:
                    return false;
            }
            if (!nextPlace(p, s)) return false;
        }
    }

private:
    enum class Segment { Match, Fails, Run, NoRunCanMatch };

    // The latest run wildcard: where the pattern goes on after it, what it
    // looks for at each place (its next literal character, or with anyPlace a
    // set to try anywhere) and where the text is searched next.
    struct Run {
        bool armed = false, anyPlace = false;
        std::uint32_t literal = 0;
        Text resume = nullptr, next = nullptr;
    };

    // Matches from (p, s) up to the end of the pattern or its next run wildcard.
    Segment segment(Text& p, Text& s) {
        bool escaped = false;
        for (;;) {
            if (!m_watch.step()) return Segment::NoRunCanMatch;
            std::uint32_t c = *p < 0x80 ? *p++ : readChar(p);
            if (c == 0) return *s == 0 ? Segment::Match : Segment::Fails;
            if (c == m_signs.anyRun) return startRun(p, s);
            escaped = false;
            if (c == m_signs.other) {
                if (!m_signs.sets) {
                    c = readChar(p);
                    if (c == 0) return Segment::Fails;
                    escaped = true;
                } else {
                    if (!inSet(p, s)) return Segment::Fails;
                    continue;
                }
            }
            const std::uint32_t t = *s < 0x80 ? *s++ : readChar(s);
            if (c == t) continue;
            if (m_signs.noCase && c < 0x80 && t < 0x80 && asciiLower(c) == asciiLower(t)) continue;
            if (c == m_signs.anyOne && !escaped && t != 0) continue;
            return Segment::Fails;
        }
    }

    // After a run wildcard: further runs and any-one wildcards (each taking a
    // character of the text) fold into it, then what follows is looked for.
    Segment startRun(Text& p, Text& s) {
        std::uint32_t c;
        for (;;) {
            c = *p < 0x80 ? *p++ : readChar(p);
            if (c == m_signs.anyRun) continue;
            if (c == m_signs.anyOne && m_signs.anyOne != 0) {
                if (readChar(s) == 0) return Segment::NoRunCanMatch;
                continue;
            }
            break;
        }
        if (c == 0) return Segment::Match;
        Run run;
        run.armed = true;
        run.next = s;
        if (c == m_signs.other) {
            if (!m_signs.sets) {
                c = readChar(p);
                if (c == 0) return Segment::NoRunCanMatch;
            } else {
                run.anyPlace = true;
                run.resume = p - 1;  // the set itself is matched at each place
                m_run = run;
                return Segment::Run;
            }
        }
        run.literal = c;
        run.resume = p;
        m_run = run;
        return Segment::Run;
    }

    // Moves the latest run to its next place: (p, s) go on from there.
    bool nextPlace(Text& p, Text& s) {
        Run& run = m_run;
        if (run.anyPlace) {
            if (*run.next == 0) return false;
            s = run.next;
            skipChar(run.next);
            p = run.resume;
            return true;
        }
        const std::uint32_t c = run.literal;
        if (c < 0x80) {
            const unsigned char upper = static_cast<unsigned char>(m_signs.noCase ? asciiUpper(c) : c);
            const unsigned char lower = static_cast<unsigned char>(m_signs.noCase ? asciiLower(c) : c);
            Text z = run.next;
            while (*z && *z != upper && *z != lower) {
                ++z;
                if (!m_watch.step()) return false;
            }
            if (*z == 0) return false;
            run.next = z + 1;
        } else {
            for (;;) {
                if (!m_watch.step()) return false;
                const std::uint32_t t = *run.next < 0x80 ? *run.next++ : readChar(run.next);
                if (t == 0) return false;
                if (t == c) break;
            }
        }
        s = run.next;
        p = run.resume;
        return true;
    }

    // A GLOB set ("[" read): whether the text's next character is in it.
    bool inSet(Text& p, Text& s) {
        const std::uint32_t c = readChar(s);
        if (c == 0) return false;
        std::uint32_t prior = 0;
        bool seen = false, invert = false;
        std::uint32_t c2 = readChar(p);
        if (c2 == '^') {
            invert = true;
            c2 = readChar(p);
        }
        if (c2 == ']') {
            if (c == ']') seen = true;
            c2 = readChar(p);
        }
        while (c2 != 0 && c2 != ']') {
            if (c2 == '-' && p[0] != ']' && p[0] != 0 && prior > 0) {
                c2 = readChar(p);
                if (c >= prior && c <= c2) seen = true;
                prior = 0;
            } else {
                if (c == c2) seen = true;
                prior = c2;
            }
            c2 = readChar(p);
        }
        return c2 != 0 && seen != invert;
    }

    const PatternSigns& m_signs;
    Watch& m_watch;
    Run m_run;
};

// like(pattern, text[, escape]) and glob(pattern, text): 1 when the text
// matches, as SQLite's LIKE (case ignored for ASCII letters) and GLOB do.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const FunctionData& data = dataOf(context);
    if (data.blobsNeverMatch &&
        (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB))
        return sqlite3_result_int(context, 0);
    sqlite3* db = sqlite3_context_db_handle(context);
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
    PatternSigns signs = data.glob ? PatternSigns{'*', '?', '[', true, false} : PatternSigns{'%', '_', 0, false, true};
    if (argc == 3) {
        Text escape = sqlite3_value_text(argv[2]);
        if (!escape) return;
        Text after = escape;
        skipChar(after);
        if (*escape == 0 || *after != 0)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        signs.other = readChar(escape);
        if (signs.other == signs.anyRun) signs.anyRun = 0;
        if (signs.other == signs.anyOne) signs.anyOne = 0;
        signs.sets = false;
    }
    Text pattern = sqlite3_value_text(argv[0]);
    Text text = sqlite3_value_text(argv[1]);
    if (!pattern || !text) return;
    Watch watch(*data.end);
    const bool matched = PatternMatch(signs, watch).matches(pattern, text);
    if (watch.ended()) return sqlite3_result_error_code(context, SQLITE_INTERRUPT);
    sqlite3_result_int(context, matched ? 1 : 0);
}

using Implementation = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int arguments;
    Implementation implementation;
    int trimSides;
    bool glob;
};

constexpr Registration kRegistrations[] = {
    {"instr", 2, instrFunction, 0, false}, {"replace", 3, replaceFunction, 0, false},
    {"trim", 2, trimFunction, 3, false},   {"ltrim", 2, trimFunction, 1, false},
    {"rtrim", 2, trimFunction, 2, false},  {"like", 2, likeFunction, 0, false},
    {"like", 3, likeFunction, 0, false},   {"glob", 2, likeFunction, 0, true},
};

void freeData(void* data) { delete static_cast<FunctionData*>(data); }

}  // namespace

StoppableFunctions::StoppableFunctions(sqlite3* db, ReadEnd end) : m_end(std::make_shared<ReadEnd>(end)) {
    const bool blobsNeverMatch = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    for (const Registration& r : kRegistrations) {
        auto* data = new FunctionData{m_end, r.trimSides, r.glob, blobsNeverMatch};
        // SQLite frees the data, also when the registration fails.
        if (sqlite3_create_function_v2(db, r.name, r.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       data, r.implementation, nullptr, nullptr, freeData) != SQLITE_OK)
            return;
    }
    m_installed = true;
}

StoppableFunctions::~StoppableFunctions() { *m_end = ReadEnd{}; }

}  // namespace feedreader::odbc
