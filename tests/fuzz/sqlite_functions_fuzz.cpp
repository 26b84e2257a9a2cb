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
#include <string>
#include <string_view>

#include "SqliteStoppableFunctions.h"

namespace {

constexpr const char* kCalls[] = {
    "SELECT instr(?1, ?2)",        "SELECT replace(?1, ?2, ?3)", "SELECT trim(?1, ?2)",     "SELECT ltrim(?1, ?2)",
    "SELECT rtrim(?1, ?2)",        "SELECT like(?1, ?2)",        "SELECT like(?1, ?2, ?3)", "SELECT glob(?1, ?2)",
    "SELECT ?2 LIKE ?1 ESCAPE ?3", "SELECT ?2 NOT GLOB ?1",      "SELECT ?2 LIKE ?1",
};

struct Connections {
    sqlite3* own = nullptr;
    sqlite3* sqlite = nullptr;
    Connections() {
        if (sqlite3_open(":memory:", &own) != SQLITE_OK || sqlite3_open(":memory:", &sqlite) != SQLITE_OK ||
            !feedreader::odbc::installStoppableFunctions(own, {}))
            std::abort();
    }
};

// The outcome of one call: the step's code, the error or the value's type and bytes.
std::string outcome(sqlite3* db, const char* sql, std::string_view args[3], int kinds, int limits) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, (limits & 1) ? 40 : 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, (limits & 2) ? 8 : 50000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
    for (int i = 0; i < 3; ++i) {
        const std::string_view a = args[i];
        switch ((kinds >> (2 * i)) & 3) {
            case 0:
                sqlite3_bind_text(statement, i + 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
                break;
            case 1:
                sqlite3_bind_blob(statement, i + 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
                break;
            case 2: {
                std::uint64_t n = 0;
                for (unsigned char c : a) n = n * 7 + c - 100;
                sqlite3_bind_int64(statement, i + 1, static_cast<std::int64_t>(n));
                break;
            }
            default:
                sqlite3_bind_null(statement, i + 1);
                break;
        }
    }
    const int rc = sqlite3_step(statement);
    std::string out = std::to_string(rc) + ":";
    if (rc != SQLITE_ROW) {
        out += sqlite3_errmsg(db);
    } else {
        out += std::to_string(sqlite3_column_type(statement, 0)) + ":";
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        out.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return out;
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
