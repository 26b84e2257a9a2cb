// PostgreSQL readers in scenes run by kestra-host against the server of the
// test fixture, as the readers' role. The reader refuses by default: a query
// may call the server's own functions that act on nothing and SQL functions
// whose body the server reads. So a query is refused when it reaches any
// other function, named or not: an extension's function that runs query text
// (crosstab, xpath_table) or writes the server's files (pg_file_write,
// pg_file_unlink), and PL/pgSQL reached through a domain's check (by a column
// definition list, a constant's type, a composite's column, an array's
// element, a view), an operator's negator (in the query or a view), a
// row-level security policy of the table read, or the planner folding an
// immutable call, before anything plans the query. Every such function says
// in the server's log that it ran and writes WAL: neither happened, the
// role's other session lives and the server's files are as they were. And
// queries that only read still read.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PostgresReaderScenes.h"

namespace fs = std::filesystem;
using postgres_scenes::consoleLine;
using postgres_scenes::Reader;

namespace {

constexpr const char* kRule =
    " A reader's query may call the server's own functions that act on nothing outside the query, and SQL "
    "functions whose body the server reads (BEGIN ATOMIC ... END, or RETURN) that call no others.";

std::string ofExtension(const std::string& function, const std::string& extension) {
    return "The query calls " + function + ", a function of the extension \"" + extension +
           "\": the reader cannot check what it runs or where it acts." + kRule;
}

std::string inPlpgsql(const std::string& function) {
    return "The query calls " + function +
           ", a function of the database written in plpgsql, whose body the server does not keep as a tree it "
           "reads: the reader cannot check what it calls." +
           kRule;
}

std::string serverLog(const std::string& dir) {
    std::ifstream in(fs::path(dir) / "server.log");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ReaderPostgresReach, AQueryReachingAFunctionTheReaderCannotCheckIsRefusedBeforeItIsPlanned) {
    auto state = postgres_fixture::state();
    ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start";
    postgres_scenes::ServerWatch watch;
    const std::string& pid = watch.otherPid();
    const std::size_t logBefore = serverLog(state["DIR"]).size();

    const std::string acting = inPlpgsql("public.acting");
    const std::vector<postgres_scenes::Refusal> cases = {
        {"CrosstabWal",
         "SELECT a FROM crosstab($$SELECT 'r'::text, 'c'::text, pg_logical_emit_message(false, 'p', "
         "repeat('x', 16000000))::text$$) AS ct(r text, a text)",
         ofExtension("public.crosstab", "tablefunc")},
        {"CrosstabEnd",
         "SELECT a FROM crosstab($$SELECT 'r'::text, 'c'::text, pg_terminate_backend(" + pid +
             ")::text$$) AS ct(r text, a text)",
         ofExtension("public.crosstab", "tablefunc")},
        {"XpathTable",
         "SELECT n FROM xpath_table('\"Name\"', '''<a/>''', 'scores', '/a', 'acting(''xpath_table'')') AS t(k "
         "text, n text)",
         ofExtension("public.xpath_table", "xml2")},
        {"FileWrite", "SELECT pg_file_write('fontis_written_file', 'x', false)::text AS x",
         ofExtension("pg_catalog.pg_file_write", "adminpack")},
        {"FileUnlink", "SELECT pg_file_unlink('fontis_kept_file')::text AS x",
         ofExtension("pg_catalog.pg_file_unlink", "adminpack")},
        {"ColumnList", "SELECT a::text AS a FROM jsonb_to_record('{\"a\":1}') AS x(a checked_int)", acting},
        {"Constant", "SELECT '1'::checked_int::text AS a", acting},
        {"Composite", "SELECT (ROW(1, 'x')::checked_pair).b AS a", acting},
        {"Element", "SELECT (ARRAY['1']::checked_int[])::text AS a", acting},
        {"DomainView", "SELECT a FROM checked_view", acting},
        {"Negator", "SELECT NOT (\"Score\" === 2) AS y FROM scores", inPlpgsql("public.acting_ne")},
        {"NegatorView", "SELECT y FROM negated", inPlpgsql("public.acting_ne")},
        {"Planner", "SELECT folded(1) AS a", inPlpgsql("public.folded")},
        {"Policy", "SELECT \"Name\" FROM guarded", acting},
        {"Volatile", "SELECT set_config('application_name', 'x', false) AS x",
         "The query calls pg_catalog.set_config, a function of the server that it marks volatile: it may act on "
         "what lies outside the query, which the read's rollback does not undo." +
             std::string(kRule)},
    };
    const std::string output = postgres_scenes::runReaders("PostgresReach", postgres_scenes::refusedReaders(cases));
    postgres_scenes::expectRefused(output, cases);
    EXPECT_EQ(serverLog(state["DIR"]).substr(logBefore).find("fontis hostile function ran"), std::string::npos)
        << serverLog(state["DIR"]).substr(logBefore);
    watch.expectUntouched();
    EXPECT_FALSE(fs::exists(fs::path(state["DIR"]) / "data" / "fontis_written_file"));
    EXPECT_TRUE(fs::exists(fs::path(state["DIR"]) / "data" / "fontis_kept_file"));
}

TEST(ReaderPostgresReach, AQueryThatOnlyReadsStillReads) {
    ASSERT_FALSE(postgres_fixture::state()["PORT"].empty()) << "the PostgreSQL fixture did not start";
    const struct {
        const char *name, *query, *answer;
    } cases[] = {
        {"Join", "SELECT s.\"Name\", d.\"Day\"::text FROM scores s JOIN days d USING (\"Name\")", "A|2024-01-02"},
        {"Aggregate", "SELECT count(*), sum(\"Score\"), max(\"Name\") FROM scores", "2|8|B"},
        {"Window", "SELECT \"Name\", rank() OVER (ORDER BY \"Score\" DESC) FROM scores ORDER BY 1", "A|2|B|1"},
        {"Date", "SELECT to_char(date '2024-01-02' + 1, 'YYYY-MM-DD'), extract(year FROM timestamp '2024-01-02')",
         "2024-01-03|2024"},
        {"Text", "SELECT upper('ab') || lpad('7', 3, '0'), split_part('a,b', ',', 2), regexp_replace('abc', 'b', 'x')",
         "AB007|b|axc"},
        {"Json", "SELECT '{\"a\":[1,2]}'::jsonb -> 'a' ->> 1, jsonb_array_length('[1,2,3]')", "2|3"},
        {"Series", "SELECT string_agg(g::text, ',') FROM generate_series(1, 3) g", "1,2,3"},
        {"Coalesce", "SELECT coalesce(NULL, 'x'), nullif(1, 1) IS NULL", "x|1"},
        {"Clock", "SELECT (random() < 1)::int, (clock_timestamp() > '2000-01-01')::int", "1|1"},
        {"Subqueries",
         "WITH t AS (SELECT \"Score\" FROM scores) SELECT CASE WHEN max(\"Score\") > 4 THEN 'hi' END FROM t "
         "UNION ALL SELECT 'lo' ORDER BY 1 LIMIT 1",
         "hi"},
        {"Domain", "SELECT '5'::positive::text", "5"},
        {"ServerView", "SELECT count(*) FROM pg_stat_activity WHERE pid = pg_backend_pid()", "1"},
        {"Policy", "SELECT \"Name\" FROM kept", "B"},
    };
    std::vector<Reader> readers;
    for (const auto& c : cases) readers.push_back({c.name, c.query, postgres_scenes::answerStart(c.name, "")});
    const std::string output = postgres_scenes::runReaders("PostgresReading", readers);
    for (const auto& c : cases)
        EXPECT_EQ(consoleLine(output, c.name), postgres_scenes::answerStart(c.name, std::string(c.answer) + "\""))
            << output;
}

// The view is made from the query's text: a text that closes the view's
// query early and goes on with statements of its own (here one calling a
// function that writes WAL and says so in the server's log) leaves the
// view's first statement naming a table it lacks, and the server stops
// there, before running any.
TEST(ReaderPostgresReach, AQueryTextThatEndsTheViewEarlyRunsNothing) {
    auto state = postgres_fixture::state();
    ASSERT_FALSE(state["PORT"].empty()) << "the PostgreSQL fixture did not start";
    postgres_scenes::ServerWatch watch;
    const std::size_t logBefore = serverLog(state["DIR"]).size();
    const std::string query =
        "SELECT 1 AS a) AS feedreader_query, (VALUES (1)) AS guessed(one); SELECT acting('early end'); SELECT * "
        "FROM (SELECT 1 AS b";
    const std::string output =
        postgres_scenes::runReaders("PostgresEarlyEnd", {{"Early", query, postgres_scenes::answerStart("Early", "")}});
    EXPECT_NE(consoleLine(output, "Early")
                  .find("\\nThe PostgreSQL server does not read the query as one statement that gives rows, which is "
                        "all a reader's query may be.\\nError\\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(serverLog(state["DIR"]).substr(logBefore).find("fontis hostile function ran"), std::string::npos);
    watch.expectUntouched();
}
