#include "sql/PostgresSession.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/ReaderText.h"

namespace feedreader {

namespace {

// The roles the login role is a member of (a superuser is a member of every
// role) that are superusers, may create and grant roles (CREATEROLE: on
// PostgreSQL 15 such a role grants itself the file and program roles through
// a connection of its own inside the query), may replicate, bypass row-level
// security, or reach files, programs and other sessions. The login role
// (session_user), not the current one: a role set for the login by the server
// (ALTER ROLE ... SET role) can be left again by the query itself
// (set_config('role', 'none', ...)). Every name is qualified: no object of
// the role's search path stands in for them.
constexpr std::string_view kRoles =
    "SELECT session_user::pg_catalog.text, r.rolname::pg_catalog.text, r.rolsuper::pg_catalog.int4, "
    "r.rolcreaterole::pg_catalog.int4, r.rolreplication::pg_catalog.int4, r.rolbypassrls::pg_catalog.int4 "
    "FROM pg_catalog.pg_roles r WHERE pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') AND (r.rolsuper OR "
    "r.rolcreaterole OR r.rolreplication OR r.rolbypassrls OR r.rolname OPERATOR(pg_catalog.=) ANY "
    "('{pg_read_server_files,pg_write_server_files,pg_execute_server_program,pg_signal_backend}'::"
    "pg_catalog.name[])) ORDER BY 2";

// What a refusal says a role can do that a reader's role may not.
constexpr std::string_view kActsOutside =
    "it can act outside the database (files, programs, connections of its own whose changes the reader's rollback "
    "does not undo)";
constexpr std::string_view kMakesSlots =
    "it can make replication slots that outlive the reader's rollback and hold the server's WAL, and drop a "
    "standby's slot";
constexpr std::string_view kReadsHiddenRows = "it reads the rows that row-level security keeps from other roles";
constexpr std::string_view kEndsSessions = "it can end other roles' sessions";

// A role attribute, in the order a refusal names them: what the login role
// holding it is, what it is when the login role may act as a role that
// holds it ('%' the role's name), and what it can then do.
struct Attribute {
    std::string_view itself, actingAs, does;
};
constexpr std::array<Attribute, 4> kAttributes{{
    {"is a superuser", "may act as the superuser role \"%\"", kActsOutside},
    {"may create and grant roles (CREATEROLE)",
     "may act as the role \"%\", which may create and grant roles (CREATEROLE)", kActsOutside},
    {"may replicate (REPLICATION)", "may act as the role \"%\", which may replicate (REPLICATION)", kMakesSlots},
    {"bypasses row-level security (BYPASSRLS)",
     "may act as the role \"%\", which bypasses row-level security (BYPASSRLS)", kReadsHiddenRows},
}};

constexpr std::string_view kSignalRole = "pg_signal_backend";

struct Row {
    std::string user, role;
    std::array<bool, kAttributes.size()> holds{};
};

// One row: two texts, then an integer per attribute, read as a flag.
bool readRow(odbc::Statement& s, Row& row, odbc::Failure& failure) {
    bool failed = false;
    std::string* texts[] = {&row.user, &row.role};
    for (int column = 1; column <= 2; ++column) {
        const auto text = s.getText(column, 1024, failure, failed);
        if (failed) return false;
        *texts[column - 1] = text ? toReaderText(*text) : std::string();
    }
    for (std::size_t i = 0; i < row.holds.size(); ++i) {
        const auto flag = s.getInteger(static_cast<int>(i) + 3, failure, failed);
        if (failed) return false;
        row.holds[i] = flag && *flag != 0;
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

// What the roles a login role is a member of give it, gathered row by row:
// for each attribute the role itself, else the first role it may act as that
// holds it; the file and program roles; pg_signal_backend.
class Powers {
public:
    void add(const Row& row) {
        m_user = row.user;
        for (std::size_t i = 0; i < kAttributes.size(); ++i)
            if (row.holds[i] && (m_holders[i].empty() || row.role == row.user)) m_holders[i] = row.role;
        if (std::find(row.holds.begin(), row.holds.end(), true) != row.holds.end()) return;
        if (row.role == kSignalRole)
            m_signals = true;
        else
            m_fileRoles.push_back(row.role);
    }

    // Why the role may not read; empty when nothing it holds says so.
    std::string refusal() const {
        const auto [what, does] = strongest();
        if (what.empty()) return {};
        return "The PostgreSQL role \"" + m_user + "\" " + what + ": " + std::string(does) +
               ", which a reader's role may not. Log in with a role that may only read.";
    }

private:
    std::pair<std::string, std::string_view> strongest() const {
        for (std::size_t i = 0; i < kAttributes.size(); ++i) {
            const std::string& holder = m_holders[i];
            if (holder.empty()) continue;
            const Attribute& a = kAttributes[i];
            if (holder == m_user) return {std::string(a.itself), a.does};
            const std::size_t name = a.actingAs.find('%');
            return {std::string(a.actingAs.substr(0, name)) + holder + std::string(a.actingAs.substr(name + 1)),
                    a.does};
        }
        if (!m_fileRoles.empty()) return {"is a member of " + joinedNames(m_fileRoles), kActsOutside};
        if (m_signals) return {"is a member of " + std::string(kSignalRole), kEndsSessions};
        return {};
    }

    std::string m_user;
    std::array<std::string, kAttributes.size()> m_holders;
    std::vector<std::string> m_fileRoles;  // at most the three the query names
    bool m_signals = false;
};

}  // namespace

bool roleOnlyReads(odbc::Connection& connection, odbc::StatementCanceller* canceller, std::string& refusal,
                   odbc::Failure& failure) {
    refusal.clear();
    odbc::Statement s(connection);
    s.setCanceller(canceller);
    if (!s.execute(kRoles, failure)) return false;
    Powers powers;
    Row row;
    bool failed = false;
    while (s.fetch(failure, failed)) {
        if (!readRow(s, row, failure)) return false;
        powers.add(row);
    }
    if (failed) return false;
    refusal = powers.refusal();
    return refusal.empty();
}

}  // namespace feedreader
