// PostgreSQL readers in a scene run by kestra-host against the server of the
// test fixture, as the readers' role (one that may only read): a query that
// calls a function acting outside the read's transaction is refused before
// it runs, however it names the function and wherever the call stands (a
// limit, a VALUES list, a window frame, FROM), and so is one that reaches
// such a function through what the database holds (a view, an operator, an
// argument default, a SQL function's body), one that calls a function running a query
// of its own and one that calls a function whose body is text. Nothing the
// refused queries asked for happened: the role's other session lives, the
// server's WAL did not grow by the message, the table dblink would have
// emptied is full and no replication slot was made.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureSession.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace fs = std::filesystem;

namespace {

std::string consoleLine(const std::string& output, const std::string& name) {
    const std::size_t start = output.find(name + "/Console: geometry TEXT.text: \"\" -> \"");
    if (start == std::string::npos) return {};
    return output.substr(start, output.find('\n', start) - start);
}

std::string actsOutside(const std::string& function) {
    return "The query calls " + function +
           ", which acts outside the read's transaction: what it does stays after the rollback. A reader's query may "
           "not call it.";
}

// The server's WAL position, in bytes.
long long walBytes(postgres_fixture::Session& session) {
    return session.number("SELECT pg_wal_lsn_diff(pg_current_wal_insert_lsn(), '0/0')::bigint");
}

}  // namespace

TEST(ReaderPostgresCalls, AQueryReachingAFunctionThatActsOutsideItsTransactionIsRefused) {
    auto state = postgres_fixture::state();
    ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start";
    postgres_fixture::Session server;
    // Another session of the readers' role, which the role may end.
    postgres_fixture::Session other(state["USER"], state["PASSWORD"]);
    const std::string pid = std::to_string(other.number("SELECT pg_backend_pid()"));
    ASSERT_NE(pid, "-1");
    const long long walBefore = walBytes(server);

    const std::string terminate = "pg_catalog.pg_terminate_backend";
    const std::string message = "pg_catalog.pg_logical_emit_message";
    const std::string cancel = "pg_catalog.pg_cancel_backend";
    const std::string superuser = "'host=127.0.0.1 port=" + state["PORT"] + " dbname=" + state["DATABASE"] +
                                  " user=" + state["SUPERUSER"] + " password=" + state["SUPERUSER_PASSWORD"] + "'";
    const struct {
        const char* name;
        std::string query, reason;
    } cases[] = {
        {"Message", "SELECT pg_logical_emit_message(false, 'fontis', repeat('x', 16000000))::text AS x",
         actsOutside(message)},
        {"Qualified", "SELECT pg_catalog.pg_terminate_backend(" + pid + ")::text AS x", actsOutside(terminate)},
        {"Escaped", "SELECT U&\"pg\\005fterminate_backend\"(" + pid + ")::text AS x", actsOutside(terminate)},
        {"Cancel", "SELECT PG_CANCEL_BACKEND(" + pid + ")::text AS x", actsOutside(cancel)},
        {"Limit", "SELECT 'a' AS x LIMIT pg_terminate_backend(" + pid + ")::int", actsOutside(terminate)},
        {"Values", "SELECT x FROM (VALUES ('a'), (pg_terminate_backend(" + pid + ")::text)) AS v(x)",
         actsOutside(terminate)},
        {"Frame",
         "SELECT sum(1) OVER (ROWS BETWEEN pg_cancel_backend(" + pid + ")::int PRECEDING AND CURRENT ROW) AS x",
         actsOutside(cancel)},
        {"Slot", "SELECT * FROM pg_create_physical_replication_slot('fontis_kept', true)",
         actsOutside("pg_catalog.pg_create_physical_replication_slot")},
        {"Drop", "SELECT pg_drop_replication_slot('fontis_standby')::text AS x",
         actsOutside("pg_catalog.pg_drop_replication_slot")},
        {"Lock", "SELECT pg_advisory_lock(1)::text AS x", actsOutside("pg_catalog.pg_advisory_lock")},
        {"Dblink", "SELECT dblink_exec(" + superuser + ", 'DELETE FROM quotes') AS x",
         actsOutside("public.dblink_exec")},
        {"View", "SELECT c::text AS x FROM hidden_cancel", actsOutside(cancel)},
        {"Operator", "SELECT (OPERATOR(public.!!!) " + pid + ")::text AS x", actsOutside(cancel)},
        {"Default", "SELECT default_terminate()::text AS x", actsOutside(terminate)},
        {"Body", "SELECT atomic_message()::text AS x", actsOutside(message)},
        {"QueryText", "SELECT query_to_xml('SELECT pg_terminate_backend(" + pid + ")', false, false, '')::text AS x",
         "The query calls pg_catalog.query_to_xml, which runs a query of its own that the reader cannot check. A "
         "reader's query may not call it."},
        {"TextBody", "SELECT text_body()::text AS x",
         "The query calls public.text_body, a function whose body the server keeps as text (PL/pgSQL, or SQL in a "
         "string): the reader cannot check what it calls. A reader's query may call the functions of the server and "
         "of its extensions, and SQL functions whose body the server reads (BEGIN ATOMIC ... END, or RETURN)."},
    };
    std::vector<std::string> containers, shown;
    const auto add = [&](const std::string& name, const std::string& query, const std::string& starts) {
        containers.push_back(reader_scene::readerContainer(
            name, reader_scene::sqlParams(postgres_fixture::connection(), query) + R"(, "mode": 4, "logLevel": 0)"));
        shown.push_back(name + "/Console: geometry TEXT.text: \"\" -> \"" + starts);
    };
    for (const auto& c : cases)
        add(c.name, c.query, std::string(c.name) + "_READER_NUM_RECORDS=0;Failed to open recordset with query ");
    // A SQL function whose body the server reads, and that only reads, is
    // called, in a transaction that is read-only again.
    add("Read", "SELECT atomic_double(21)::text || current_setting('transaction_read_only') AS x", "42on\"");
    // The reader's worker keeps ten reads waiting: scenes of ten readers.
    std::string output;
    for (std::size_t first = 0; first < containers.size(); first += 10) {
        const std::size_t end = std::min(first + 10, containers.size());
        const std::string file = "calls" + std::to_string(first) + ".json";
        std::ofstream(fs::current_path() / file)
            << reader_scene::sceneText("Test/PostgresCalls", {containers.begin() + first, containers.begin() + end});
        output += reader_scene::runUntilShown(fs::current_path().string(), file,
                                              {shown.begin() + first, shown.begin() + end});
    }

    for (const auto& c : cases)
        EXPECT_NE(consoleLine(output, c.name).find("\\n" + c.reason + "\\n\""), std::string::npos)
            << c.name << ": " << c.reason << "\n"
            << output;
    EXPECT_EQ(other.number("SELECT 1"), 1) << "the role's other session was ended";
    EXPECT_LT(walBytes(server) - walBefore, 8LL << 20) << "the message was written";
    EXPECT_EQ(server.number("SELECT count(*) FROM quotes"), 1);
    EXPECT_EQ(server.number("SELECT count(*) FROM pg_replication_slots"), 0);
}
