#include "sql/PostgresSession.h"

#include <vector>

#include "common/ReaderText.h"

namespace feedreader {

namespace {

// The roles the login role is a member of (a superuser is a member of every
// role) that are superusers, may create and grant roles (CREATEROLE: on
// PostgreSQL 15 such a role grants itself the file and program roles through
// a connection of its own inside the query) or reach files and programs. The
// login role (session_user), not the current one: a role set for the login by
// the server (ALTER ROLE ... SET role) can be left again by the query itself
// (set_config('role', 'none', ...)). Every name is qualified: no object of
// the role's search path stands in for them.
constexpr std::string_view kRoles =
    "SELECT session_user::pg_catalog.text, r.rolname::pg_catalog.text, r.rolsuper::pg_catalog.int4, "
    "r.rolcreaterole::pg_catalog.int4 FROM pg_catalog.pg_roles r "
    "WHERE pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') AND (r.rolsuper OR r.rolcreaterole OR r.rolname "
    "OPERATOR(pg_catalog.=) ANY ('{pg_read_server_files,pg_write_server_files,pg_execute_server_program}'::"
    "pg_catalog.name[])) ORDER BY 2";

struct Row {
    std::string user, role;
    bool super = false, createRole = false;
};

// One row: two texts, then two integers read as flags.
bool readRow(odbc::Statement& s, Row& row, odbc::Failure& failure) {
    bool failed = false;
    std::string* texts[] = {&row.user, &row.role};
    for (int column = 1; column <= 2; ++column) {
        const auto text = s.getText(column, 1024, failure, failed);
        if (failed) return false;
        *texts[column - 1] = text ? toReaderText(*text) : std::string();
    }
    bool* flags[] = {&row.super, &row.createRole};
    for (int column = 3; column <= 4; ++column) {
        const auto flag = s.getInteger(column, failure, failed);
        if (failed) return false;
        *flags[column - 3] = flag && *flag != 0;
    }
    return true;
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
    std::string user, superRole, creatorRole;
    std::vector<std::string> groups;
    Row row;
    bool failed = false;
    while (s.fetch(failure, failed)) {
        if (!readRow(s, row, failure)) return false;
        user = row.user;
        // For each power, the role itself, else the first role it may act as.
        if (row.super && (superRole.empty() || row.role == user)) superRole = row.role;
        if (row.createRole && (creatorRole.empty() || row.role == user)) creatorRole = row.role;
        if (!row.super && !row.createRole) groups.push_back(row.role);
    }
    if (failed) return false;
    if (superRole.empty() && creatorRole.empty() && groups.empty()) return true;
    std::string what;
    if (!superRole.empty()) {
        what = superRole == user ? "is a superuser" : "may act as the superuser role \"" + superRole + "\"";
    } else if (!creatorRole.empty()) {
        what = creatorRole == user
                   ? std::string("may create and grant roles (CREATEROLE)")
                   : "may act as the role \"" + creatorRole + "\", which may create and grant roles (CREATEROLE)";
    } else {
        what = "is a member of " + joinedNames(groups);
    }
    refusal = "The PostgreSQL role \"" + user + "\" " + what +
              ": it can act outside the database (files, programs, connections of its own whose changes the "
              "reader's rollback does not undo), which a reader's role may not. Log in with a role that may "
              "only read.";
    return false;
}

}  // namespace feedreader
