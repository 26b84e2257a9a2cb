#pragma once
// SQL run on a SQLite file by the scene tests, which a reader may be reading
// the same moment.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sqlite_file {

// Runs the statements on the file (made when missing), waiting for a reader
// that holds it.
inline void run(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    char* failure = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &failure);
    const std::string reason = failure ? failure : "";
    sqlite3_free(failure);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << reason;
}

}  // namespace sqlite_file
