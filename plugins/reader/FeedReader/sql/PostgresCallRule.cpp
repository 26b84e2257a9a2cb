#include "sql/PostgresCallRule.h"

#include <span>

namespace feedreader {

namespace {

// The server's functions whose work the read's rollback does not undo,
// named in the refusal as such. The rule refuses them as volatile already;
// the name tells the reader's user why.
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

// The server's functions that run a query given as text (or every query of
// a table, schema or database), which no reading of the reader's query
// shows; some are not volatile. ts_rewrite only with a text argument (its
// query); its other form rewrites a text-search query alone.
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

// The server's volatile functions that act on nothing: random numbers, the
// clock, and waiting (the read's deadline bounds it).
constexpr std::string_view kTouchingNothing[] = {"random",       "random_normal",   "clock_timestamp",
                                                 "timeofday",    "gen_random_uuid", "pg_sleep",
                                                 "pg_sleep_for", "pg_sleep_until"};

// The keys of the server's node trees whose numbers name what the walk
// follows (":funcid 2096", ":opnos (o 96 97)"); every key naming a type
// (":consttype", ":funccoltypes", ":resulttype", ...) but a type modifier is
// followed as well. A name in a tree is written with its blanks escaped, so
// no text of the query reads as a key and a number there.
constexpr std::string_view kRelationKeys = "{relid}";
constexpr std::string_view kOperatorKeys = "{opno,eqop,sortop,opnos}";
constexpr std::string_view kFunctionKeys =
    "{funcid,opfuncid,hashfuncid,negfuncid,aggfnoid,winfnoid,startInRangeFunc,endInRangeFunc,tsmhandler}";

// Why a function is refused; the query below gives these numbers.
enum Refused : long long { ActsOutside = 1, RunsAQuery = 2, Volatile = 3, NotTheServers = 4 };

// The SQL language's number, the same in every server.
constexpr std::string_view kSqlLanguage = "'14'::pg_catalog.oid";

std::string nameArray(std::span<const std::string_view> names) {
    std::string out = "'{";
    for (std::string_view name : names) {
        if (out.size() > 2) out += ',';
        out += name;
    }
    return out + "}'::pg_catalog.name[]";
}

std::string keyArray(std::string_view keys) { return "'" + std::string(keys) + "'::pg_catalog.text[]"; }

// Every name is qualified and every operator named with its schema: the
// role's search path may put the database's own objects first.
constexpr std::string_view kIs = " OPERATOR(pg_catalog.=) ";

// The stored trees of the reached object r.
constexpr std::string_view kTrees =
    "(SELECT ev_action::pg_catalog.text FROM pg_catalog.pg_rewrite WHERE r.kind OPERATOR(pg_catalog.=) 'r' AND "
    "ev_class OPERATOR(pg_catalog.=) r.id AND ev_type OPERATOR(pg_catalog.=) '1' "
    "UNION ALL SELECT polqual::pg_catalog.text FROM pg_catalog.pg_policy WHERE r.kind OPERATOR(pg_catalog.=) 'r' "
    "AND polrelid OPERATOR(pg_catalog.=) r.id "
    "UNION ALL SELECT proargdefaults::pg_catalog.text FROM pg_catalog.pg_proc WHERE r.kind OPERATOR(pg_catalog.=) "
    "'f' AND oid OPERATOR(pg_catalog.=) r.id "
    "UNION ALL SELECT pg_catalog.to_jsonb(p) OPERATOR(pg_catalog.->>) 'prosqlbody' FROM pg_catalog.pg_proc p WHERE "
    "r.kind OPERATOR(pg_catalog.=) 'f' AND p.oid OPERATOR(pg_catalog.=) r.id "
    "UNION ALL SELECT conbin::pg_catalog.text FROM pg_catalog.pg_constraint WHERE r.kind OPERATOR(pg_catalog.=) "
    "'t' AND contypid OPERATOR(pg_catalog.=) r.id) AS tree(text)";

// What the catalog links to the reached object r: an operator's function,
// estimators, negator and commutator; an aggregate's support functions and
// sort operator; a function's planner support, result and argument types;
// a type's base, element, composite columns and range subtype with its
// functions.
constexpr std::string_view kLinks =
    " UNION ALL SELECT pg_catalog.unnest('{f,f,f,o,o}'::pg_catalog.\"char\"[]), "
    "pg_catalog.unnest(ARRAY[oprcode::pg_catalog.oid, oprrest::pg_catalog.oid, oprjoin::pg_catalog.oid, "
    "oprnegate, oprcom]) FROM pg_catalog.pg_operator WHERE r.kind OPERATOR(pg_catalog.=) 'o' AND oid "
    "OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT pg_catalog.unnest('{f,f,f,f,f,f,f,f,o}'::pg_catalog.\"char\"[]), "
    "pg_catalog.unnest(ARRAY[aggtransfn::pg_catalog.oid, aggfinalfn::pg_catalog.oid, "
    "aggcombinefn::pg_catalog.oid, aggserialfn::pg_catalog.oid, aggdeserialfn::pg_catalog.oid, "
    "aggmtransfn::pg_catalog.oid, aggminvtransfn::pg_catalog.oid, aggmfinalfn::pg_catalog.oid, aggsortop]) FROM "
    "pg_catalog.pg_aggregate WHERE r.kind OPERATOR(pg_catalog.=) 'f' AND aggfnoid::pg_catalog.oid "
    "OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT 'f', prosupport::pg_catalog.oid FROM pg_catalog.pg_proc WHERE r.kind OPERATOR(pg_catalog.=) "
    "'f' AND oid OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT 't', pg_catalog.unnest(pg_catalog.array_prepend(prorettype, "
    "proargtypes::pg_catalog.oid[])) FROM pg_catalog.pg_proc WHERE r.kind OPERATOR(pg_catalog.=) 'f' AND oid "
    "OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT 't', pg_catalog.unnest(ARRAY[typbasetype, typelem]) FROM pg_catalog.pg_type WHERE r.kind "
    "OPERATOR(pg_catalog.=) 't' AND oid OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT 't', a.atttypid FROM pg_catalog.pg_type y JOIN pg_catalog.pg_attribute a ON a.attrelid "
    "OPERATOR(pg_catalog.=) y.typrelid AND a.attnum OPERATOR(pg_catalog.>) 0 WHERE r.kind OPERATOR(pg_catalog.=) "
    "'t' AND y.oid OPERATOR(pg_catalog.=) r.id"
    " UNION ALL SELECT pg_catalog.unnest('{t,f,f}'::pg_catalog.\"char\"[]), pg_catalog.unnest(ARRAY[rngsubtype, "
    "rngcanonical::pg_catalog.oid, rngsubdiff::pg_catalog.oid]) FROM pg_catalog.pg_range WHERE r.kind "
    "OPERATOR(pg_catalog.=) 't' AND rngtypid OPERATOR(pg_catalog.=) r.id";

std::string number(Refused why) { return std::to_string(static_cast<long long>(why)); }

// Why the reached function p is refused; 0 when it may be called.
std::string verdict() {
    const std::string proname = "p.proname" + std::string(kIs);
    const std::string sqlBody = "p.prolang" + std::string(kIs) + std::string(kSqlLanguage) +
                                " AND pg_catalog.to_jsonb(p) OPERATOR(pg_catalog.->>) 'prosqlbody' IS NOT NULL";
    return "CASE WHEN p.oid OPERATOR(pg_catalog.>=) '16384'::pg_catalog.oid THEN CASE WHEN " + sqlBody +
           " THEN 0 ELSE " + number(NotTheServers) + " END WHEN " + proname + "ANY (" + nameArray(kActingOutside) +
           ") THEN " + number(ActsOutside) + " WHEN " + proname + "ANY (" + nameArray(kRunningQueries) + ") OR (" +
           proname + "'ts_rewrite' AND 'pg_catalog.text'::pg_catalog.regtype::pg_catalog.oid" + std::string(kIs) +
           "ANY (p.proargtypes::pg_catalog.oid[])) THEN " + number(RunsAQuery) + " WHEN p.provolatile" +
           std::string(kIs) + "'v' AND NOT " + proname + "ANY (" + nameArray(kTouchingNothing) + ") THEN " +
           number(Volatile) + " ELSE 0 END";
}

// What the trees `trees` (a FROM item with a column `text`) name: kind
// ('r' relation, 'f' function, 'o' operator, 't' type) and number.
std::string namedIn(std::string_view trees) {
    const std::string key = "m[1]" + std::string(kIs) + "ANY (";
    const std::string lowerKey = "pg_catalog.lower(m[1])";
    return "SELECT CASE WHEN " + key + keyArray(kRelationKeys) + ") THEN 'r' WHEN " + key + keyArray(kOperatorKeys) +
           ") THEN 'o' WHEN " + key + keyArray(kFunctionKeys) +
           ") THEN 'f' ELSE 't' END::pg_catalog.\"char\", n::pg_catalog.oid FROM " + std::string(trees) +
           ", pg_catalog.regexp_matches(tree.text, ':([A-Za-z_]+) ([(]o[ 0-9]*[)]|[0-9]+)', 'g') AS m, "
           "pg_catalog.unnest(pg_catalog.string_to_array(pg_catalog.btrim(m[2], '(o) '), ' ')) AS n WHERE " +
           key + keyArray(kRelationKeys) + ") OR " + key + keyArray(kOperatorKeys) + ") OR " + key +
           keyArray(kFunctionKeys) + ") OR (" + lowerKey + " OPERATOR(pg_catalog.~~) '%typ%' AND " + lowerKey +
           " OPERATOR(pg_catalog.!~~) '%typmod')";
}

// Every object the query reaches, by kind and number. Only what was made
// after the server (OID 16384 on) is followed.
std::string reachedObjects(std::string_view view) {
    return "WITH RECURSIVE reached(kind, id) AS (SELECT 'r'::pg_catalog.\"char\", '" + std::string(view) +
           "'::pg_catalog.regclass::pg_catalog.oid UNION SELECT e.kind, e.id FROM reached r CROSS JOIN LATERAL (" +
           namedIn(kTrees) + std::string(kLinks) +
           ") AS e(kind, id) WHERE r.id OPERATOR(pg_catalog.>=) '16384'::pg_catalog.oid AND e.id "
           "OPERATOR(pg_catalog.<>) '0'::pg_catalog.oid)";
}

// The first refused function of `objects` (a FROM item with the columns
// kind and id), one row: its number and why, or NULLs.
std::string firstRefusedOf(std::string_view objects) {
    // Each function is judged alone, by its number (a lateral lookup):
    // joined at once, the catalog would be read whole.
    return "SELECT c.id::pg_catalog.int8, c.why FROM (SELECT 1) AS one LEFT JOIN LATERAL (SELECT v.id, v.why FROM " +
           std::string(objects) + " CROSS JOIN LATERAL (SELECT p.oid AS id, " + verdict() +
           " AS why FROM pg_catalog.pg_proc p WHERE p.oid OPERATOR(pg_catalog.=) r.id LIMIT 1) AS v WHERE r.kind "
           "OPERATOR(pg_catalog.=) 'f' AND v.why OPERATOR(pg_catalog.<>) 0 ORDER BY v.why, v.id LIMIT 1) AS c ON true";
}

// The reader's rule, said at the end of a refusal.
constexpr std::string_view kRule =
    " A reader's query may call the server's own functions that act on nothing outside the query, and SQL "
    "functions whose body the server reads (BEGIN ATOMIC ... END, or RETURN) that call no others.";

}  // namespace

std::string namedCallsQuery(std::string_view view_) {
    // Only the view's own tree and the catalogs every session holds open
    // (pg_class, pg_proc): each further catalog a query names costs its
    // opening in a session that is new for every read. The tree names the
    // view itself as well (its rule's placeholders).
    const std::string view = "'" + std::string(view_) + "'::pg_catalog.regclass";
    return "WITH named(kind, id) AS (" +
           namedIn(
               "(SELECT ev_action::pg_catalog.text FROM pg_catalog.pg_rewrite WHERE ev_class "
               "OPERATOR(pg_catalog.=) " +
               view + " AND ev_type OPERATOR(pg_catalog.=) '1') AS tree(text)") +
           ") SELECT f.id, f.why, EXISTS (SELECT FROM named WHERE named.id OPERATOR(pg_catalog.>=) "
           "'16384'::pg_catalog.oid AND named.id OPERATOR(pg_catalog.<>) " +
           view +
           " AND NOT (named.kind OPERATOR(pg_catalog.=) 'r' AND EXISTS (SELECT FROM "
           "pg_catalog.pg_class c WHERE c.oid OPERATOR(pg_catalog.=) named.id AND c.relkind OPERATOR(pg_catalog.=) "
           "ANY ('{r,p,m}'::pg_catalog.\"char\"[]) AND NOT c.relhasrules AND NOT c.relrowsecurity)))::pg_catalog.int4 "
           "FROM (" +
           firstRefusedOf("named AS r") + ") AS f";
}

std::string reachedCallsQuery(std::string_view view) {
    return reachedObjects(view) + " " + firstRefusedOf("reached AS r");
}

std::string refusedFunctionQuery(long long function) {
    return "SELECT n.nspname::pg_catalog.text OPERATOR(pg_catalog.||) '.' OPERATOR(pg_catalog.||) "
           "p.proname::pg_catalog.text, x.extname::pg_catalog.text, l.lanname::pg_catalog.text FROM "
           "pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) p.pronamespace JOIN "
           "pg_catalog.pg_language l ON l.oid OPERATOR(pg_catalog.=) p.prolang LEFT JOIN pg_catalog.pg_depend d ON "
           "d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.objid "
           "OPERATOR(pg_catalog.=) p.oid AND d.deptype OPERATOR(pg_catalog.=) 'e' LEFT JOIN pg_catalog.pg_extension "
           "x ON x.oid OPERATOR(pg_catalog.=) d.refobjid WHERE p.oid OPERATOR(pg_catalog.=) '" +
           std::to_string(function) + "'::pg_catalog.oid";
}

std::string callRefusal(const std::string& function, long long why, const std::string& extension,
                        const std::string& language) {
    const std::string calls = "The query calls " + function;
    switch (why) {
        case ActsOutside:
            return calls +
                   ", which acts outside the read's transaction: what it does stays after the rollback. A reader's "
                   "query may not call it.";
        case RunsAQuery:
            return calls +
                   ", which runs a query of its own that the reader cannot check. A reader's query may not call it.";
        case Volatile:
            return calls +
                   ", a function of the server that it marks volatile: it may act on what lies outside the query, "
                   "which the read's rollback does not undo." +
                   std::string(kRule);
        default:
            if (!extension.empty())
                return calls + ", a function of the extension \"" + extension +
                       "\": the reader cannot check what it runs or where it acts." + std::string(kRule);
            return calls + ", a function of the database written in " + language +
                   ", whose body the server does not keep as a tree it reads: the reader cannot check what it "
                   "calls." +
                   std::string(kRule);
    }
}

}  // namespace feedreader
