#include "SqliteStoppableFunctions.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "Odbc.h"

namespace feedreader::odbc {

namespace {

using Text = const unsigned char*;

// What one registration of a function knows.
struct FunctionData {
    ReadEnd end;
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

// instr(haystack, needle): the place of needle's first occurrence, counted in
// characters from 1 (in bytes when both are blobs), 0 when it does not occur.
// A text is matched only where a character starts.
void instrFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const int haystackType = sqlite3_value_type(argv[0]);
    const int needleType = sqlite3_value_type(argv[1]);
    if (haystackType == SQLITE_NULL || needleType == SQLITE_NULL) return;
    std::size_t haystackBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    std::size_t needleBytes = static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
    if (needleBytes == 0) {
        sqlite3_result_int(context, 1);
        return;
    }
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
    int place = 0;
    std::size_t from = 0;
    while (needleBytes > 0 && from + needleBytes <= haystackBytes) {
        const void* hit = memmem(haystack + from, haystackBytes - from, needle, needleBytes);
        if (!hit) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<Text>(hit) - haystack);
        if (text && at > 0 && isContinuation(haystack[at])) {
            from = at + 1;
            continue;
        }
        place = 1;
        for (std::size_t i = 1; i <= at; ++i)
            if (!text || !isContinuation(haystack[i])) ++place;
        break;
    }
    if (needleBytes == 0) place = 1;
    sqlite3_result_int(context, place);
}

// replace(text, pattern, replacement): every occurrence of pattern, from the
// start and not overlapping, replaced; an empty pattern gives text unchanged.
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
    // The occurrences first, so that the result is made once at its size.
    std::vector<std::size_t> hits;
    for (std::size_t from = 0; from + patternBytes <= textBytes;) {
        const void* hit = memmem(text + from, textBytes - from, pattern, patternBytes);
        if (!hit) break;
        hits.push_back(static_cast<std::size_t>(static_cast<Text>(hit) - text));
        from = hits.back() + patternBytes;
    }
    const std::int64_t resultBytes =
        static_cast<std::int64_t>(textBytes) +
        static_cast<std::int64_t>(hits.size()) *
            (static_cast<std::int64_t>(replacementBytes) - static_cast<std::int64_t>(patternBytes));
    if (resultBytes > limit) return sqlite3_result_error_toobig(context);
    auto* out = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(resultBytes) + 1));
    if (!out) return sqlite3_result_error_nomem(context);
    std::size_t written = 0, from = 0;
    for (const std::size_t at : hits) {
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
        // SQLite keeps a pointer and a length for every character of the set.
        const std::int64_t room = characters * static_cast<std::int64_t>(sizeof(char*) + sizeof(unsigned));
        if (room > lengthLimit(context)) return sqlite3_result_error_toobig(context);
        std::vector<Text> starts;
        std::vector<std::size_t> lengths;
        for (Text z = set; *z;) {
            starts.push_back(z);
            skipChar(z);
            lengths.push_back(static_cast<std::size_t>(z - starts.back()));
        }
        const FunctionData& data = dataOf(context);
        Watch watch(data.end);
        // The first character of the set that `at` (its end, with fromEnd) holds; its length, or none.
        const auto matching = [&](Text at, bool fromEnd) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < starts.size(); ++i) {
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
    Watch watch(data.end);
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

bool installStoppableFunctions(sqlite3* db, ReadEnd end) {
    const bool blobsNeverMatch = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    for (const Registration& r : kRegistrations) {
        auto* data = new FunctionData{end, r.trimSides, r.glob, blobsNeverMatch};
        // SQLite frees the data, also when the registration fails.
        if (sqlite3_create_function_v2(db, r.name, r.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       data, r.implementation, nullptr, nullptr, freeData) != SQLITE_OK)
            return false;
    }
    return true;
}

void removeStoppableFunctions(sqlite3* db) {
    for (const Registration& r : kRegistrations)
        sqlite3_create_function_v2(db, r.name, r.arguments, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace feedreader::odbc
