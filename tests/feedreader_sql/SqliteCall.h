#pragma once
// One call of SQL functions on a SQLite connection, told as text, so that the
// reader's functions and SQLite's own can be compared call by call: two
// connections answer alike when their texts are equal.

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace sqlite_call {

// An argument bound to the statement's next parameter.
struct Argument {
    enum class Kind { Text, Blob, Integer, Null };
    Kind kind = Kind::Text;
    std::string_view bytes;  // a text's or a blob's
    std::int64_t integer = 0;
};

inline Argument text(std::string_view bytes) { return {Argument::Kind::Text, bytes}; }

// The step's code, then its error or the value's type and bytes. A statement
// SQLite cannot prepare gives the preparation's code and error.
inline std::string outcome(sqlite3* db, const char* sql, std::span<const Argument> arguments) {
    sqlite3_stmt* statement = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); rc != SQLITE_OK)
        return "prepare " + std::to_string(rc) + ":" + sqlite3_errmsg(db);
    int index = 1;
    for (const Argument& a : arguments) {
        // SQLite binds a null pointer as NULL, not as an empty value.
        const char* bytes = a.bytes.data() ? a.bytes.data() : "";
        switch (a.kind) {
            case Argument::Kind::Text:
                sqlite3_bind_text64(statement, index, bytes, a.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            case Argument::Kind::Blob:
                sqlite3_bind_blob64(statement, index, bytes, a.bytes.size(), SQLITE_TRANSIENT);
                break;
            case Argument::Kind::Integer:
                sqlite3_bind_int64(statement, index, a.integer);
                break;
            case Argument::Kind::Null:
                sqlite3_bind_null(statement, index);
                break;
        }
        ++index;
    }
    const int rc = sqlite3_step(statement);
    std::string out = std::to_string(rc) + ":";
    if (rc != SQLITE_ROW) {
        out += sqlite3_errmsg(db);
    } else {
        out += std::to_string(sqlite3_column_type(statement, 0)) + ":";
        const auto* value = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        out.append(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return out;
}

}  // namespace sqlite_call
