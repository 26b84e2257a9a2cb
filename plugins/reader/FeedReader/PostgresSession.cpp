#include "PostgresSession.h"

#include <vector>

#include "ReaderText.h"

namespace feedreader {

namespace {

// The roles the login role is a member of (a superuser is a member of every
// role) that are superusers or reach files and programs. The login role
// (session_user), not the current one: a role set for the login by the
// server (ALTER ROLE ... SET role) can be left again by the query itself
// (set_config('role', 'none', ...)). Every name is qualified: no object of
// the role's search path stands in for them.
constexpr std::string_view kRoles =
    "SELECT session_user::pg_catalog.text, r.rolname::pg_catalog.text, r.rolsuper::pg_catalog.int4 "
    "FROM pg_catalog.pg_roles r WHERE pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') AND (r.rolsuper OR "
    "r.rolname "
    "OPERATOR(pg_catalog.=) ANY ('{pg_read_server_files,pg_write_server_files,pg_execute_server_program}'::"
    "pg_catalog.name[])) ORDER BY 2";

// The texts of a row, in column order; an integer as its digits.
bool readRow(odbc::Statement& s, std::vector<std::string>& row, odbc::Failure& failure) {
    row.clear();
    bool failed = false;
    for (int column = 1; column <= 2; ++column) {
        const auto text = s.getText(column, 1024, failure, failed);
        if (failed) return false;
        row.push_back(text ? toReaderText(*text) : std::string());
    }
    const auto super = s.getInteger(3, failure, failed);
    row.push_back(super && *super != 0 ? "1" : "0");
    return !failed;
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

bool roleOnlyReads(odbc::Connection& connection, odbc::StatementCanceller* canceller, std::string& refusal,
                   odbc::Failure& failure) {
    refusal.clear();
    odbc::Statement s(connection);
    s.setCanceller(canceller);
    if (!s.execute(kRoles, failure)) return false;
    std::string user, superRole;
    bool super = false;
    std::vector<std::string> groups, row;
    bool failed = false;
    while (s.fetch(failure, failed)) {
        if (!readRow(s, row, failure)) return false;
        user = row[0];
        if (row[2] == "1") {
            // The role itself, else the first one it may act as.
            if (!super || row[1] == user) superRole = row[1];
            super = true;
        } else {
            groups.push_back(row[1]);
        }
    }
    if (failed) return false;
    if (!super && groups.empty()) return true;
    refusal = "The PostgreSQL role \"" + user + "\" " +
              (!super              ? "is a member of " + joinedNames(groups)
               : superRole == user ? std::string("is a superuser")
                                   : "may act as the superuser role \"" + superRole + "\"") +
              ": it can act outside the database (files, programs, connections of its own whose changes the "
              "reader's rollback does not undo), which a reader's role may not. Log in with a role that may "
              "only read.";
    return false;
}

}  // namespace feedreader
