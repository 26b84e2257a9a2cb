// PostgreSQL readers in a scene run by kestra-host against the server of the
// test fixture, as the readers' role (one that may only read): a query that
// calls a function acting outside the read's transaction is refused before
// it runs, however it names the function and wherever the call stands (a
// limit, a VALUES list, a window frame, FROM), and so is one that reaches
// such a function through what the database holds (a view, an operator, an
// argument default, a SQL function's body), one that calls a function running a query
// of its own, an extension's function and one whose body is text. Nothing the
// refused queries asked for happened: the role's other session lives, the
// server's WAL did not grow by the message, the table dblink would have
// emptied is full and no replication slot was made.
#include <string>
#include <vector>

#include "PostgresReaderScenes.h"

namespace {

std::string actsOutside(const std::string& function) {
    return "The query calls " + function +
           ", which acts outside the read's transaction: what it does stays after the rollback. A reader's query may "
           "not call it.";
}

}  // namespace

TEST(ReaderPostgresCalls, AQueryReachingAFunctionThatActsOutsideItsTransactionIsRefused) {
    auto state = postgres_fixture::state();
    ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start";
    postgres_scenes::ServerWatch watch;
    const std::string& pid = watch.otherPid();

    const std::string terminate = "pg_catalog.pg_terminate_backend";
    const std::string message = "pg_catalog.pg_logical_emit_message";
    const std::string cancel = "pg_catalog.pg_cancel_backend";
    const std::string superuser = "'host=127.0.0.1 port=" + state["PORT"] + " dbname=" + state["DATABASE"] +
                                  " user=" + state["SUPERUSER"] + " password=" + state["SUPERUSER_PASSWORD"] + "'";
    const std::string rule =
        " A reader's query may call the server's own functions that act on nothing outside the query, and SQL "
        "functions whose body the server reads (BEGIN ATOMIC ... END, or RETURN) that call no others.";
    const std::vector<postgres_scenes::Refusal> cases = {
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
         "The query calls public.dblink_exec, a function of the extension \"dblink\": the reader cannot check what "
         "it runs or where it acts." +
             rule},
        {"View", "SELECT c::text AS x FROM hidden_cancel", actsOutside(cancel)},
        {"Operator", "SELECT (OPERATOR(public.!!!) " + pid + ")::text AS x", actsOutside(cancel)},
        {"Default", "SELECT default_terminate()::text AS x", actsOutside(terminate)},
        {"Body", "SELECT atomic_message()::text AS x", actsOutside(message)},
        {"QueryText", "SELECT query_to_xml('SELECT pg_terminate_backend(" + pid + ")', false, false, '')::text AS x",
         "The query calls pg_catalog.query_to_xml, which runs a query of its own that the reader cannot check. A "
         "reader's query may not call it."},
        {"TextBody", "SELECT text_body()::text AS x",
         "The query calls public.text_body, a function of the database written in plpgsql, whose body the server "
         "does not keep as a tree it reads: the reader cannot check what it calls." +
             rule},
    };
    std::vector<postgres_scenes::Reader> readers = postgres_scenes::refusedReaders(cases);
    // A SQL function whose body the server reads, and that only reads, is
    // called, in a transaction that is read-only again.
    readers.push_back({"Read", "SELECT atomic_double(21)::text || current_setting('transaction_read_only') AS x",
                       postgres_scenes::answerStart("Read", "42on\"")});
    const std::string output = postgres_scenes::runReaders("PostgresCalls", readers);

    postgres_scenes::expectRefused(output, cases);
    watch.expectUntouched();
    EXPECT_EQ(watch.server().number("SELECT count(*) FROM quotes"), 1);
    EXPECT_EQ(watch.server().number("SELECT count(*) FROM pg_replication_slots"), 0);
}
