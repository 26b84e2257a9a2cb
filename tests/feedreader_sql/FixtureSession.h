// The test's own writable connection to the database of the PostgreSQL
// server the fixture started, as its superuser (the readers' role may only
// read): to set the database up, hold a lock, and watch or end the readers'
// sessions; or as another role of the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PostgresFixture.h"
#include "odbc/Odbc.h"

namespace postgres_fixture {

class Session {
public:
    Session() : Session(state()["SUPERUSER"], state()["SUPERUSER_PASSWORD"]) {}
    Session(const std::string& user, const std::string& password) {
        feedreader::odbc::Failure f;
        if (!m_connection.open(connectionAs(user, password), false, f)) ADD_FAILURE() << report(f);
    }
    void run(const std::string& sql) {
        feedreader::odbc::Statement s(m_connection);
        feedreader::odbc::Failure f;
        if (!s.execute(sql, f)) ADD_FAILURE() << sql << "\n" << report(f);
    }
    // The first column of the first row of `sql`; -1 without one.
    long long number(const std::string& sql) {
        feedreader::odbc::Statement s(m_connection);
        feedreader::odbc::Failure f;
        bool failed = false;
        if (!s.execute(sql, f) || !s.fetch(f, failed)) return -1;
        return s.getInteger(1, f, failed).value_or(-1);
    }
    // Holds `table` locked against every other session until end().
    void lock(const std::string& table) {
        feedreader::odbc::Failure f;
        ASSERT_TRUE(m_connection.begin(f)) << report(f);
        run("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE");
    }
    void end() {
        feedreader::odbc::Failure f;
        EXPECT_TRUE(m_connection.commit(f)) << report(f);
    }

private:
    static std::string report(const feedreader::odbc::Failure& f) {
        std::string out;
        feedreader::odbc::writeFailure(out, f);
        return out;
    }
    feedreader::odbc::Connection m_connection;
};

}  // namespace postgres_fixture
