// A deterministic source of hostile pool texts: statements built from the
// pool command grammar (typed path segments, indices and ranges with huge and
// negative numbers, deep braces, quotes, separators, broadcasts, "..", copy,
// link and host-command prefixes) with NUL bytes, invalid UTF-8 and long
// values mixed in, plus plain random bytes.
//
// The generator has its own number source (splitmix64), so a seed gives the
// same texts on every machine and library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace robustness {

class HostileText {
public:
    // The seed is the whole state, so two generators built with the same seed produce the same
    // texts as long as the same methods are called in the same order; every choice below draws
    // from next().
    explicit HostileText(std::uint64_t seed) : m_state(seed) {}

    // One splitmix64 step: the state advances by a fixed increment, and the sum is mixed by two
    // xor-shift-multiply rounds and a final xor-shift. Unsigned arithmetic wraps modulo 2^64.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0).
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // The draw is 0..99, so percent(30) is true for 30 of 100 outcomes; p <= 0 is never true and p
    // >= 100 is always true.
    bool percent(int p) { return static_cast<int>(below(100)) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        // Precondition: from is not empty.
        return from[below(from.size())];
    }
    // The chosen pointer becomes a std::string only up to its first NUL byte.
    std::string pickText(std::initializer_list<const char*> from) { return *(from.begin() + below(from.size())); }

    // Names the fixtures know (so statements reach real fields and handlers)
    // and a few that the pool has never seen.
    void setNames(std::vector<std::string> names) { m_names = std::move(names); }

    // 60 % of draws give a small in-range number 0..5. The rest pick an edge text: values around
    // the 32-bit signed and unsigned limits, leading zeros, exponent and hex notation, a lone
    // sign, padding spaces or the empty text.
    std::string number() {
        if (percent(60)) return std::to_string(below(6));
        return pickText({"-1",           "-7",         "0",           "3",          "9",
                         "2147483647",   "2147483648", "-2147483648", "4294967297", "99999999999999999999999",
                         "-99999999999", "007",        "1e9",         "0x10",       "",
                         " 2 ",          "+4",         "-",           "999999999",  "10001",
                         "100000",       "100001"});
    }

    // The object count of a typed array segment: mostly small, now and then
    // beyond the limit (refused). Arrays right at the limit are made once by the
    // scenarios themselves: every link text walks the whole pool.
    std::string count() {
        // 85 % give 0..4 objects. The rest give negative numbers, numbers past the limit, or
        // malformed counts such as "1-2" and "x".
        if (percent(85)) return std::to_string(below(5));
        return pickText({"-1", "10001", "999999999", "99999999999999", "", "x", "1-2", "0x10"});
    }

    std::string index() {
        // Cases 6..9 (four in ten) give a plain index [0]..[3], so many paths still reach real
        // array elements. The others build single, range, list, key and mixed range-and-key
        // indices, or brackets that are broken or empty.
        switch (below(10)) {
            case 0:
                return "[" + number() + "]";
            case 1:
                return "[" + number() + "-" + number() + "]";
            case 2:
                return "[" + number() + "," + number() + "," + number() + "]";
            case 3:
                return "[" + name() + "]";
            case 4:
                return "[" + number() + "-" + number() + "," + name() + "]";
            case 5:
                return pickText({"[", "]", "[]", "[[1]]", "[1", "[-]", "[,]", "[*]", "[1-]", "[-1-]"});
            default:
                return "[" + std::to_string(below(4)) + "]";
        }
    }

    std::string name() {
        // Roll bands: 0-69 a fixture name (when setNames gave any; otherwise these rolls fall to
        // the next band), 70-79 names the pool lacks, 80-87 syntax characters, 88-93 invalid
        // UTF-8, 94-99 a generated name.
        const int roll = static_cast<int>(below(100));
        if (roll < 70 && !m_names.empty()) return pick(m_names);
        if (roll < 80) return pickText({"n0", "n1", "k1", "k2", "zz", "Fontis", "DUMMY", "#hidden", "é", "a b"});
        if (roll < 88) return pickText({"*", "..", ".", "", " ", "\"q\"", "{x}", "a:b", "=", "\t"});
        if (roll < 94) return invalidUtf8();
        std::string n;
        // A generated name is 1..8 lowercase letters, or 90..119 letters one time in five.
        const std::size_t len = percent(20) ? 90 + below(30) : 1 + below(8);
        for (std::size_t i = 0; i < len; ++i) n += static_cast<char>('a' + below(26));
        return n;
    }

    std::string segment() {
        std::string s;
        // Cases 0-5 add a prefix; cases 6..11 (half of all draws) leave a bare name.
        switch (below(12)) {
            case 0:
                s = "string:";
                break;
            case 1:
                s = "node:";
                break;
            case 2:
                s = pickText({"Team", "Nope", "Player", "DataHashTable"}) + "[" + count() + "]:";
                break;
            case 3:
                s = "Team:";
                break;
            case 4:
                // Returns early, so a keyed-table declaration never gets the name and index
                // appended below.
                return "DataHashTable:" + name() + ":" + pickText({"Team", "Nope", "", "Player"});
            case 5:
                s = pickText({"string:string:", "node:string:", ":", "Team[", "DataHashTable:"});
                break;
            default:
                break;
        }
        // Every other case ends in a name, and 30 % of them end in an index after it.
        s += name();
        if (percent(30)) s += index();
        return s;
    }

    std::string path() {
        std::string p = percent(5) ? "/" : "";
        // The path is absolute 5 % of the time. It usually has 1..3 segments, and one time in ten
        // 1..12. Each segment has an 8 % chance of being a wildcard, "..", empty or "*x".
        const std::size_t n = 1 + below(percent(10) ? 12 : 3);
        for (std::size_t i = 0; i < n; ++i) {
            if (i) p += "/";
            p += percent(8) ? pickText({"*", "..", "", "*x"}) : segment();
        }
        // Adds 400..699 'p' bytes to the end of the last segment.
        if (percent(2)) p += std::string(400 + below(300), 'p');  // near and over the path limit
        return p;
    }

    std::string invalidUtf8() {
        return pickText({"\xC3", "\xFF\xFE", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80\x80",
                         "\xF0\x9D\x84", "\xC9\x90\xC9", "\xEF\xBF\xBF"});
    }

    std::string word() {
        // Only cases 3 and 4 recurse: case 3 makes two calls and case 4 one, out of 14 outcomes.
        // The expected number of child calls is therefore 3/14, below one, so nesting ends
        // quickly. Five of the fourteen outcomes fall to the default plain word.
        switch (below(14)) {
            case 0:
                return number();
            case 1:
                return invalidUtf8();
            case 2:
                // The NUL byte is built by count, because a "\0" literal would convert to an empty
                // string.
                return std::string(1, '\0');
            case 3:
                return "\"" + word() + ";" + word() + "\"";
            case 4:
                return "\"\"" + word() + ",;" + "\"\"";
            case 5:
                return pickText({"\"", "\"\"", "'", "\\\"", "\\n", "\\", "$(", "$(score)", ")"});
            case 6:
                return pickText({"été", "zürich.été", "\xC9\x90\xC9\x90", "ÉTÉ À", "\xF0\x9D\x84\x9E", "ß"});
            case 7:
                return pickText({"[x]y", "a[b]c", "1st|12:34", "::a::b", "x\ny\nz", "\r\n", "\t"});
            case 8:
                // These texts begin like host commands or like copy and link messages, so values
                // carry command-shaped text.
                return pickText({"0 MAIN*ONAIR GET_INFO", "C a=b", "L a=b", "==0 X GET"});
            default: {
                std::string w;
                const std::size_t len = 1 + below(10);
                for (std::size_t i = 0; i < len; ++i) w += static_cast<char>('a' + below(26));
                return w;
            }
        }
    }

    // A right-hand side: words, lists, quoted texts, braced structures (deep
    // now and then, unbalanced now and then).
    std::string value(int depth = 0) {
        // Roll bands: 0-44 a word; 45-59 a list of 1..5 words; 60-79 a braced block while depth <
        // 6; then deep braces up to 84; 85-89 a broken brace text; 90-99 two words joined. At
        // depth 6, rolls 60-84 all give deep braces.
        const int roll = static_cast<int>(below(100));
        if (roll < 45) return word();
        if (roll < 60) {
            std::string list = word();
            for (std::size_t i = below(5); i > 0; --i) list += "," + word();
            return list;
        }
        if (roll < 80 && depth < 6) {
            std::string s = "{";
            // Recursion is bounded: statement() passes its depth to value(), and each block adds
            // one level, so blocks stop at six. Each statement ends in ';' or ','. One block in
            // ten gets no closing brace.
            for (std::size_t i = 1 + below(3); i > 0; --i) s += statement(depth + 1) + (percent(50) ? ";" : ",");
            return percent(90) ? s + "}" : s;
        }
        if (roll < 85) return deepBraces();
        if (roll < 90) return pickText({"{", "}", "}}}", "{{{", "{;}", "{=}", "{{}}", "{\"}\"}"});
        return word() + word();
    }

    std::string deepBraces() {
        const std::size_t depth = pickDepth();
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            // The opening side gets one or two '{' per level, but the closing side gets only one.
            // For example, depth 3 drawing "{", "{{", "{" gives "{{{{a=1}}}": four opens and three
            // closes.
            open += percent(50) ? "{" : "{{";
            close += "}";
        }
        return open + "a=1" + close;
    }

    std::size_t pickDepth() {
        // Each quarter of draws gives: near 60..69, 200..299, exactly 3000, or a shallow 1..20.
        switch (below(4)) {
            case 0:
                return 60 + below(10);  // around the nesting limit
            case 1:
                return 200 + below(100);
            case 2:
                return 3000;
            default:
                return 1 + below(20);
        }
    }

    std::string statement(int depth = 0) {
        switch (below(12)) {
            case 0:
                return "*" + (percent(50) ? "/" + path() : std::string()) + "=" + value(depth);
            case 1:
                return path();  // no '='
            case 2:
                return "=" + value(depth);
            case 3:
                return path() + "==" + value(depth);
            default:
                return path() + (percent(10) ? " = " : "=") + value(depth);
        }
    }

    std::string separator() {
        // Bands: 70 % ';', 10 % ',', 8 % a NUL byte, 6 % ";;", and 6 % other texts.
        const int roll = static_cast<int>(below(100));
        if (roll < 70) return ";";
        if (roll < 80) return ",";
        if (roll < 88) return std::string(1, '\0');
        if (roll < 94) return ";;";
        return pickText({" ; ", "\n", "};", ";{"});
    }

    std::string assignments() {
        std::string text;
        for (std::size_t n = 1 + below(5); n > 0; --n) text += statement() + separator();
        // Every separator has at least one byte, so there is always a byte to drop. For example,
        // ";;" becomes ";" and " ; " becomes " ;"; a single-byte separator vanishes.
        if (percent(30)) text.pop_back();
        return text;
    }

    // Copy or link text: "dst = src" statements.
    std::string pairs() {
        std::string text;
        // 1..3 entries. 10 % are unlinks; the rest are dst=src. 15 % of those have no '=' or "=="
        // instead (two of the three choices), so about 10 % use "==" and 5 % have nothing between
        // the paths.
        for (std::size_t n = 1 + below(3); n > 0; --n) {
            if (percent(10)) {
                text += "~" + path() + separator();  // a link text's unlink
                continue;
            }
            text += path() + (percent(85) ? "=" : pickText({"", "==", "=="})) + path();
            text += separator();
        }
        return text;
    }

    // A host command that names nothing this scene owns, or nothing at all.
    std::string hostCommand() {
        // 25 % give "0 " plus 0..79 random bytes. A further 18.75 % (25 % of the remaining 75 %)
        // give an id*type*name verb shape. The last 56.25 % come from a fixed list, a fifth of
        // them with a word appended.
        if (percent(25)) return "0 " + randomBytes(below(80));
        if (percent(25))
            return "0 #" + number() + "*" + pickText({"GEOM", "FUNCTION", "TRANSFORMATION", "SCRIPT", ""}) + "*" +
                   word() + " " + pickText({"GET", "GET_INFO", "GET_OBJECT", "", "DROP"});
        return "0 " +
               pickText({"", " ", "#", "#-1*FUNCTION", "MAIN*ONAIR GET_INFO", "#99999999999*GEOM*text GET",
                         "RENDERER DROP x y", "#4294967297*FUNCTION*Fontis*EnableUDP SET 0", "#0*SCRIPT INVOKE f a b",
                         "UNKNOWN VERB", "A B C D E F", "\xFF\xFE GET", "#1*GEOM*", "NAME GET_OBJECT"}) +
               (percent(20) ? word() : std::string());
    }

    std::string randomBytes(std::size_t n) {
        std::string b(n, '\0');
        // Each byte is the low 8 bits of a fresh draw, so NUL and every byte value can occur; n ==
        // 0 gives an empty text.
        for (char& c : b) c = static_cast<char>(next() & 0xFF);
        return b;
    }

    // A value of about `size` bytes, with structure in it now and then.
    std::string longValue(std::size_t size) {
        std::string v = path() + "=";
        // Each pass adds at least one byte, because size - v.size() > 0 makes the chunk at least
        // 1. So the loop ends even when a case adds only up to 64 or 32 bytes.
        while (v.size() < size) {
            const std::size_t chunk = std::min<std::size_t>(size - v.size(), 4096);
            switch (below(4)) {
                case 0:
                    v += std::string(chunk, 'x');
                    break;
                case 1:
                    v += randomBytes(std::min<std::size_t>(chunk, 64));
                    break;
                case 2:
                    v += std::string(chunk, ',');
                    break;
                default:
                    v += std::string(std::min<std::size_t>(chunk, 32), '{');
                    break;
            }
        }
        // Cuts the text to exactly size bytes. This also shortens the path prefix when path()
        // alone was longer than size.
        v.resize(size);
        return v;
    }

    // One whole message as a network sender would send it.
    std::string message() {
        // Bands: 0-49 assignments, 50-57 copy, 58-65 link, 66-71 host command, 72-84 1..200 random
        // bytes, 85-89 a bare or empty prefix, 90-99 two assignment runs around 0..15 random
        // bytes.
        const int roll = static_cast<int>(below(100));
        if (roll < 50) return assignments();
        if (roll < 58) return "C " + pairs();
        if (roll < 66) return "L " + pairs();
        if (roll < 72) return hostCommand();
        if (roll < 85) return randomBytes(1 + below(200));
        if (roll < 90) return pickText({"", ";", "\0", "C ", "L ", "0 ", "C", "L", "0"});
        return assignments() + randomBytes(below(16)) + assignments();
    }

    // A data request: names separated by ';'.
    std::string request() {
        if (percent(2)) return "";
        std::string r;
        // No trailing ';'. If a path comes out empty, r stays empty, so the next path gets no ';'
        // before it.
        for (std::size_t n = 1 + below(4); n > 0; --n) r += (r.empty() ? "" : ";") + path();
        return r;
    }

private:
    // The only state of the number source; every method advances it through next().
    std::uint64_t m_state;
    // Names that name() prefers; empty until setNames() is called.
    std::vector<std::string> m_names;
};

}  // namespace robustness
