// The reader's own instr, replace, trim, ltrim, rtrim, like and glob against
// SQLite's: the same call on two in-memory connections, one with the reader's
// functions in place, must give the same result (type and bytes) or the same
// error. The arguments are texts of any bytes (invalid UTF-8 and NUL bytes
// among them), blobs, numbers or nulls; the connection's length limit and
// LIKE pattern limit are sometimes small, so that the errors past them are
// compared too.
//
// Input: byte 0 chooses the call, byte 1 the kinds of the three arguments
// (two bits each: text, blob, number, null), byte 2 the limits, bytes 3 and 4
// the lengths of the first two arguments; the rest holds the arguments.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "SqliteCall.h"
#include "odbc/SqliteStoppableFunctions.h"

namespace {

constexpr const char* kCalls[] = {
    "SELECT instr(?1, ?2)",        "SELECT replace(?1, ?2, ?3)", "SELECT trim(?1, ?2)",     "SELECT ltrim(?1, ?2)",
    "SELECT rtrim(?1, ?2)",        "SELECT like(?1, ?2)",        "SELECT like(?1, ?2, ?3)", "SELECT glob(?1, ?2)",
    "SELECT ?2 LIKE ?1 ESCAPE ?3", "SELECT ?2 NOT GLOB ?1",      "SELECT ?2 LIKE ?1",
};

struct Connections {
    sqlite3* own = nullptr;
    sqlite3* sqlite = nullptr;
    std::optional<feedreader::odbc::StoppableFunctions> functions;
    Connections() {
        if (sqlite3_open(":memory:", &own) != SQLITE_OK || sqlite3_open(":memory:", &sqlite) != SQLITE_OK ||
            !functions.emplace(own, feedreader::ReadEnd{}).installed())
            std::abort();
    }
};

// The outcome of one call under the limits chosen.
std::string outcome(sqlite3* db, const char* sql, std::string_view args[3], int kinds, int limits) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, (limits & 1) ? 40 : 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, (limits & 2) ? 8 : 50000);
    sqlite_call::Argument arguments[3];
    for (int i = 0; i < 3; ++i) {
        const std::string_view a = args[i];
        arguments[i].bytes = a;
        switch ((kinds >> (2 * i)) & 3) {
            case 0:
                arguments[i].kind = sqlite_call::Argument::Kind::Text;
                break;
            case 1:
                arguments[i].kind = sqlite_call::Argument::Kind::Blob;
                break;
            case 2: {
                std::uint64_t n = 0;
                for (unsigned char c : a) n = n * 7 + c - 100;
                arguments[i].kind = sqlite_call::Argument::Kind::Integer;
                arguments[i].integer = static_cast<std::int64_t>(n);
                break;
            }
            default:
                arguments[i].kind = sqlite_call::Argument::Kind::Null;
                break;
        }
    }
    return sqlite_call::outcome(db, sql, arguments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Connections connections;
    if (size < 5) return 0;
    const char* call = kCalls[data[0] % std::size(kCalls)];
    const int kinds = data[1];
    const int limits = data[2];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::size_t first = std::min<std::size_t>(data[3], rest.size());
    const std::size_t second = std::min<std::size_t>(data[4], rest.size() - first);
    std::string_view args[3] = {rest.substr(0, first), rest.substr(first, second), rest.substr(first + second)};
    const std::string own = outcome(connections.own, call, args, kinds, limits);
    const std::string sqlite = outcome(connections.sqlite, call, args, kinds, limits);
    if (own != sqlite) {
        std::fprintf(stderr, "%s differs:\nreader's: %s\nSQLite's: %s\n", call, own.c_str(), sqlite.c_str());
        std::abort();
    }
    return 0;
}
