#include "sql/PostgresCallCheck.h"

#include <span>
#include <string>

#include "common/ReaderText.h"

namespace feedreader {

namespace {

// Functions of the server (pg_catalog) whose work the read's rollback does
// not undo. Names of every supported server version: one the server lacks
// names nothing.
constexpr std::string_view kActingOutside[] = {
    // Other sessions and the server itself.
    "pg_cancel_backend", "pg_terminate_backend", "pg_reload_conf", "pg_rotate_logfile", "pg_promote",
    "pg_log_backend_memory_contexts", "pg_wal_replay_pause", "pg_wal_replay_resume",
    // WAL and backups.
    "pg_logical_emit_message", "pg_switch_wal", "pg_create_restore_point", "pg_backup_start", "pg_backup_stop",
    "pg_start_backup", "pg_stop_backup", "pg_log_standby_snapshot",
    // Replication slots and origins.
    "pg_create_physical_replication_slot", "pg_create_logical_replication_slot", "pg_drop_replication_slot",
    "pg_copy_physical_replication_slot", "pg_copy_logical_replication_slot", "pg_replication_slot_advance",
    "pg_logical_slot_get_changes", "pg_logical_slot_get_binary_changes", "pg_logical_slot_peek_changes",
    "pg_logical_slot_peek_binary_changes", "pg_sync_replication_slots", "pg_replication_origin_create",
    "pg_replication_origin_drop", "pg_replication_origin_advance", "pg_replication_origin_session_setup",
    "pg_replication_origin_session_reset", "pg_replication_origin_xact_setup", "pg_replication_origin_xact_reset",
    // Statistics.
    "pg_stat_reset", "pg_stat_reset_shared", "pg_stat_reset_single_table_counters",
    "pg_stat_reset_single_function_counters", "pg_stat_reset_slru", "pg_stat_reset_replication_slot",
    "pg_stat_reset_subscription_stats",
    // Index pages written at once, kept whatever the transaction does.
    "brin_summarize_new_values", "brin_summarize_range", "brin_desummarize_range", "gin_clean_pending_list",
    // Server files.
    "lo_import", "lo_export",
    // Locks held by the session, past the rollback.
    "pg_advisory_lock", "pg_advisory_lock_shared", "pg_try_advisory_lock", "pg_try_advisory_lock_shared"};

// Functions of the server that run a query given as text (or every query of
// a table, schema or database), which no reading of the reader's query shows.
// ts_rewrite only with a text argument (its query); its other form rewrites
// a text-search query alone.
constexpr std::string_view kRunningQueries[] = {"query_to_xml",
                                                "query_to_xmlschema",
                                                "query_to_xml_and_xmlschema",
                                                "cursor_to_xml",
                                                "cursor_to_xmlschema",
                                                "table_to_xml",
                                                "table_to_xmlschema",
                                                "table_to_xml_and_xmlschema",
                                                "schema_to_xml",
                                                "schema_to_xmlschema",
                                                "schema_to_xml_and_xmlschema",
                                                "database_to_xml",
                                                "database_to_xmlschema",
                                                "database_to_xml_and_xmlschema",
                                                "ts_stat"};

// A name list as a PostgreSQL array of names.
std::string nameArray(std::span<const std::string_view> names) {
    std::string out = "'{";
    for (std::string_view name : names) {
        if (out.size() > 2) out += ',';
        out += name;
    }
    return out + "}'::name[]";
}

constexpr std::string_view kView = "pg_temp.feedreader_calls";

// After the view is made, only the catalog's own names: no object of the
// role's search path stands in for a name of the scan (the temporary schema,
// which holds the view alone, is looked at last).
constexpr std::string_view kCatalogPath = "SET LOCAL search_path TO pg_catalog, pg_temp";

// Why a function is refused; the scan below gives these numbers.
enum class Refused : long long { ActsOutside = 1, RunsAQuery = 2, BodyIsText = 3 };

std::string number(Refused why) { return std::to_string(static_cast<long long>(why)); }

// The objects the query reaches, from the view, one kind after another:
// 'r' a relation (its view rule, its row-level security policies), 'f' a
// function (its argument defaults, a SQL body the server keeps as a tree, an
// aggregate's support functions), 'o' an operator (its function), 't' a type
// (a domain's checks, its base type). The stored trees of an object are read
// for the numbers of what they name, in the server's own writing of trees
// (":funcid 2096", ":opnos (o 96 97)"); a name in a tree is written with its
// blanks escaped, so no text of the query reads as a number there.
constexpr std::string_view kTreesOf =
    "(SELECT ev_action::text FROM pg_rewrite WHERE r.kind = 'r' AND ev_class = r.id AND ev_type = '1' "
    "UNION ALL SELECT polqual::text FROM pg_policy WHERE r.kind = 'r' AND polrelid = r.id "
    "UNION ALL SELECT proargdefaults::text FROM pg_proc WHERE r.kind = 'f' AND oid = r.id "
    "UNION ALL SELECT to_jsonb(p) ->> 'prosqlbody' FROM pg_proc p WHERE r.kind = 'f' AND p.oid = r.id "
    "UNION ALL SELECT conbin::text FROM pg_constraint WHERE r.kind = 't' AND contypid = r.id) AS tree(text)";
constexpr std::string_view kNamedInTrees =
    "SELECT CASE WHEN m[1] = 'relid' THEN 'r' WHEN m[1] IN ('opno', 'eqop', 'sortop', 'opnos') THEN 'o' "
    "WHEN m[1] = 'resulttype' THEN 't' ELSE 'f' END, n[1]::oid FROM ";
constexpr std::string_view kNumbers =
    " CROSS JOIN LATERAL regexp_matches(tree.text, ':(funcid|opfuncid|hashfuncid|negfuncid|aggfnoid|winfnoid|"
    "startInRangeFunc|endInRangeFunc|tsmhandler|opno|eqop|sortop|opnos|relid|resulttype) ([(]o[ 0-9]*[)]|[0-9]+)', "
    "'g') AS m CROSS JOIN LATERAL regexp_matches(m[2], '[0-9]+', 'g') AS n";
constexpr std::string_view kLinked =
    " UNION ALL SELECT 'f', oprcode::oid FROM pg_operator WHERE r.kind = 'o' AND oid = r.id "
    "UNION ALL SELECT 'f', f FROM pg_aggregate a CROSS JOIN LATERAL unnest(ARRAY[a.aggtransfn, a.aggfinalfn, "
    "a.aggcombinefn, a.aggserialfn, a.aggdeserialfn, a.aggmtransfn, a.aggminvtransfn, a.aggmfinalfn]::oid[]) AS f "
    "WHERE r.kind = 'f' AND a.aggfnoid = r.id AND f <> 0 "
    "UNION ALL SELECT 't', typbasetype FROM pg_type WHERE r.kind = 't' AND oid = r.id AND typtype = 'd'";

// The first function the query reaches that is refused, with its schema,
// and why; no row when none is.
std::string scanText() {
    const std::string outside = "(p.pronamespace = 'pg_catalog'::regnamespace AND p.proname = ANY (" +
                                nameArray(kActingOutside) + ")) OR p.proname LIKE 'dblink%'";
    const std::string querying = "p.pronamespace = 'pg_catalog'::regnamespace AND (p.proname = ANY (" +
                                 nameArray(kRunningQueries) +
                                 ") OR (p.proname = 'ts_rewrite' AND 'text'::regtype = ANY (p.proargtypes::oid[])))";
    // Neither of the server (made with it) nor of an extension, in a
    // language the server runs from text.
    const std::string textBody =
        "p.oid >= 16384 AND l.lanname NOT IN ('internal', 'c') AND to_jsonb(p) ->> 'prosqlbody' IS NULL AND NOT "
        "EXISTS (SELECT FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = "
        "'e')";
    return "WITH RECURSIVE reached(kind, id) AS (SELECT 'r', '" + std::string(kView) +
           "'::regclass::oid UNION SELECT next.kind, next.id FROM reached r CROSS JOIN LATERAL (" +
           std::string(kNamedInTrees) + std::string(kTreesOf) + std::string(kNumbers) + std::string(kLinked) +
           ") AS next(kind, id)) SELECT n.nspname::text || '.' || p.proname::text, CASE WHEN " + outside + " THEN " +
           number(Refused::ActsOutside) + " WHEN " + querying + " THEN " + number(Refused::RunsAQuery) + " ELSE " +
           number(Refused::BodyIsText) +
           " END AS why FROM reached r JOIN pg_proc p ON r.kind = 'f' AND p.oid = r.id JOIN pg_namespace n ON n.oid "
           "= p.pronamespace JOIN pg_language l ON l.oid = p.prolang WHERE " +
           outside + " OR " + querying + " OR (" + textBody + ") ORDER BY why, 1 LIMIT 1";
}

std::string refusalFor(const std::string& function, Refused why) {
    const std::string calls = "The query calls " + function;
    if (why == Refused::ActsOutside)
        return calls +
               ", which acts outside the read's transaction: what it does stays after the rollback. A reader's query "
               "may not call it.";
    if (why == Refused::RunsAQuery)
        return calls +
               ", which runs a query of its own that the reader cannot check. A reader's query may not call it.";
    return calls +
           ", a function whose body the server keeps as text (PL/pgSQL, or SQL in a string): the reader cannot "
           "check what it calls. A reader's query may call the functions of the server and of its extensions, and "
           "SQL functions whose body the server reads (BEGIN ATOMIC ... END, or RETURN).";
}

constexpr std::string_view kUnread =
    "The PostgreSQL server could not read what the query calls from a temporary view of the query, for the reason "
    "below (such a view needs a role that may make temporary objects, TEMPORARY on the database, and a server that "
    "is no standby).";

class CallReading {
public:
    CallReading(odbc::Connection& connection, odbc::StatementCanceller* canceller)
        : m_connection(connection), m_canceller(canceller) {}

    // The view's first refused function and why, or nothing.
    bool read(std::string_view body, std::string& function, Refused& why, odbc::Failure& failure) {
        const std::string view = "CREATE TEMPORARY VIEW " + std::string(kView) +
                                 " AS SELECT 1 AS feedreader_one FROM (\n" + std::string(body) +
                                 "\n) AS feedreader_query";
        if (!run("SET TRANSACTION READ WRITE", failure) || !run(view, failure) || !run(kCatalogPath, failure))
            return false;
        odbc::Statement scan(m_connection);
        scan.setCanceller(m_canceller);
        bool failed = false;
        if (!scan.execute(scanText(), failure)) return false;
        if (!scan.fetch(failure, failed)) return !failed;
        const auto name = scan.getText(1, 1024, failure, failed);
        if (failed) return false;
        function = name ? toReaderText(*name) : std::string();
        why = static_cast<Refused>(scan.getInteger(2, failure, failed).value_or(0));
        return !failed;
    }

private:
    bool run(std::string_view sql, odbc::Failure& failure) {
        odbc::Statement s(m_connection);
        s.setCanceller(m_canceller);
        return s.execute(sql, failure);
    }

    odbc::Connection& m_connection;
    odbc::StatementCanceller* m_canceller;
};

}  // namespace

bool queryCallsOnlyReading(odbc::Connection& connection, std::string_view body, odbc::StatementCanceller* canceller,
                           std::string& refusal, odbc::Failure& failure) {
    refusal.clear();
    // The view's transaction is one of its own: a transaction may be made
    // writable only before its first statement.
    if (!connection.rollback(failure)) return false;
    std::string function;
    Refused why = Refused::BodyIsText;
    const bool read = CallReading(connection, canceller).read(body, function, why, failure);
    odbc::Failure ended;
    const bool rolledBack = connection.rollback(ended);
    if (!read) {
        refusal = kUnread;
        return false;
    }
    if (!rolledBack) {
        failure = ended;
        return false;
    }
    if (function.empty()) return true;
    refusal = refusalFor(function, why);
    return false;
}

}  // namespace feedreader
