#!/usr/bin/env bash
# A throw-away PostgreSQL server for the SQL reader's tests.
#   postgres_fixture.sh start STATE   makes a cluster in a new temp folder, starts
#                                     it on 127.0.0.1 (a free port, its socket in
#                                     that folder), creates the test database and
#                                     writes the connection settings to STATE
#   postgres_fixture.sh stop STATE    stops the server and removes the folder
# The server refuses to run as root, so root runs it as the "postgres" user.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "no PostgreSQL server found under /usr/lib/postgresql" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The cluster's own role is a superuser; the readers log in as a role that
# may only read, as the reader's README asks.
superuser=fontis
superuser_password=fontis-test-secret
user=fontis_reader
password=fontis-reader-secret
database=fontis_test
# A role that reaches the server's files, and one whose password holds what
# a connection string reads specially.
files_user=fontis_files
files_password=fontis-files-secret
braces_user=fontis_braces
braces_password='p;w}d {x}}y=z%41+b'
# A superuser whose logins start as the readers' role, which a query can leave.
masked_user=fontis_masked
masked_password=fontis-masked-secret
# Roles that reach past the database otherwise: members of the roles that
# write the server's files and run its programs, one that may create and grant
# roles (and so grant itself those), and a member of such a role.
writer_user=fontis_writer
writer_password=fontis-writer-secret
program_user=fontis_program
program_password=fontis-program-secret
creator_user=fontis_creator
creator_password=fontis-creator-secret
creator_member_user=fontis_creator_member
creator_member_password=fontis-creator-member-secret
# A role that may hold one connection only: a second session of a reader
# that logs in as it cannot log in.
single_user=fontis_single
single_password=fontis-single-secret
# Roles that act past the rollback otherwise, by their key in STATE: one that
# may replicate (makes replication slots), a member of such a role, one that
# bypasses row-level security and a member of pg_signal_backend (ends other
# roles' sessions). Each logs in with its name and "-secret" as its password;
# the SQL below names it by its key in lower case.
declare -A acting_roles=([REPLICATOR]=fontis_replicator [REPLICATOR_MEMBER]=fontis_replicator_member
  [RLS]=fontis_rls [SIGNALLER]=fontis_signaller)
acting_role_variables=()
for key in "${!acting_roles[@]}"; do
  acting_role_variables+=(-v "${key,,}=${acting_roles[$key]}" -v "${key,,}_password=${acting_roles[$key]}-secret")
done

stop() {
  [ -f "$state" ] || return 0
  cd /  # the server's user may not enter the caller's folder
  dir=$(sed -n 's/^DIR=//p' "$state")
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi

stop  # a server left from an interrupted run
dir=$(mktemp -d "${TMPDIR:-/tmp}/fontis-pg.XXXXXX")
chmod 755 "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir"
cd "$dir"  # the server's user may not enter the caller's folder
printf '%s\n' "$superuser_password" >"$dir/pwfile"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir/pwfile"
as_server "$bindir/initdb" -D "$dir/data" -U "$superuser" --pwfile="$dir/pwfile" \
  --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
rm -f "$dir/pwfile"

# Ports are tried until the server binds one; another program may hold any.
port=""
for attempt in $(seq 1 20); do
  candidate=$((20000 + (RANDOM % 20000)))
  if as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
       -o "-h 127.0.0.1 -p $candidate -k $dir -c fsync=off" start >/dev/null 2>&1; then
    port=$candidate
    break
  fi
done
if [ -z "$port" ]; then
  cat "$dir/server.log" >&2 || true
  rm -rf "$dir"
  exit 1
fi
printf 'DIR=%s\nPORT=%s\nUSER=%s\nPASSWORD=%s\nDATABASE=%s\n' "$dir" "$port" "$user" "$password" "$database" >"$state"
printf 'SUPERUSER=%s\nSUPERUSER_PASSWORD=%s\n' "$superuser" "$superuser_password" >>"$state"
printf 'FILES_USER=%s\nFILES_PASSWORD=%s\n' "$files_user" "$files_password" >>"$state"
printf 'BRACES_USER=%s\nBRACES_PASSWORD=%s\n' "$braces_user" "$braces_password" >>"$state"
printf 'MASKED_USER=%s\nMASKED_PASSWORD=%s\n' "$masked_user" "$masked_password" >>"$state"
printf 'WRITER_USER=%s\nWRITER_PASSWORD=%s\n' "$writer_user" "$writer_password" >>"$state"
printf 'PROGRAM_USER=%s\nPROGRAM_PASSWORD=%s\n' "$program_user" "$program_password" >>"$state"
printf 'CREATOR_USER=%s\nCREATOR_PASSWORD=%s\n' "$creator_user" "$creator_password" >>"$state"
printf 'CREATOR_MEMBER_USER=%s\nCREATOR_MEMBER_PASSWORD=%s\n' "$creator_member_user" "$creator_member_password" >>"$state"
printf 'SINGLE_USER=%s\nSINGLE_PASSWORD=%s\n' "$single_user" "$single_password" >>"$state"
for key in "${!acting_roles[@]}"; do
  printf '%s_USER=%s\n%s_PASSWORD=%s-secret\n' "$key" "${acting_roles[$key]}" "$key" "${acting_roles[$key]}" >>"$state"
done

psql() { as_server "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U "$superuser" "$@"; }
psql -d postgres -c "CREATE DATABASE $database"
psql -d "$database" \
  -v reader="$user" -v reader_password="$password" \
  -v files="$files_user" -v files_password="$files_password" \
  -v braces="$braces_user" -v braces_password="$braces_password" \
  -v masked="$masked_user" -v masked_password="$masked_password" \
  -v writer="$writer_user" -v writer_password="$writer_password" \
  -v program="$program_user" -v program_password="$program_password" \
  -v creator="$creator_user" -v creator_password="$creator_password" \
  -v creator_member="$creator_member_user" -v creator_member_password="$creator_member_password" \
  -v single="$single_user" -v single_password="$single_password" "${acting_role_variables[@]}" <<'SQL'
CREATE TABLE scores ("Name" varchar(20), "Score" integer);
INSERT INTO scores VALUES ('A', 3), ('B', 5);
CREATE TABLE days ("Name" varchar(20), "Day" date, "At" timestamp);
INSERT INTO days VALUES ('A', '2024-01-02', '2024-01-02 10:00:00');
CREATE TABLE typed ("I" bigint, "R" double precision, "N" numeric(12,2), "F" real, "B" boolean, "T" text);
INSERT INTO typed VALUES (1700000000, 1234567.89, 12.50, 0.5, true, 'x'), (-3, 3, 3, NULL, false, NULL);
CREATE TABLE quotes ("Name" varchar(40), "Note" varchar(40));
INSERT INTO quotes VALUES ('A', 'say ""hi"";x=1;');
CREATE EXTENSION dblink;
CREATE ROLE :"reader" LOGIN PASSWORD :'reader_password';
CREATE ROLE :"braces" LOGIN PASSWORD :'braces_password';
CREATE ROLE :"files" LOGIN PASSWORD :'files_password' IN ROLE pg_read_server_files;
CREATE ROLE :"masked" LOGIN SUPERUSER PASSWORD :'masked_password';
ALTER ROLE :"masked" SET role = :'reader';
CREATE ROLE :"writer" LOGIN PASSWORD :'writer_password' IN ROLE pg_write_server_files;
CREATE ROLE :"program" LOGIN PASSWORD :'program_password' IN ROLE pg_execute_server_program;
CREATE ROLE :"creator" LOGIN CREATEROLE PASSWORD :'creator_password';
CREATE ROLE fontis_role_makers NOLOGIN CREATEROLE;
CREATE ROLE :"creator_member" LOGIN PASSWORD :'creator_member_password' IN ROLE fontis_role_makers;
CREATE ROLE :"single" LOGIN PASSWORD :'single_password' CONNECTION LIMIT 1;
CREATE ROLE :"replicator" LOGIN REPLICATION PASSWORD :'replicator_password';
CREATE ROLE fontis_replicators NOLOGIN REPLICATION;
CREATE ROLE :"replicator_member" LOGIN PASSWORD :'replicator_member_password' IN ROLE fontis_replicators;
CREATE ROLE :"rls" LOGIN BYPASSRLS PASSWORD :'rls_password';
CREATE ROLE :"signaller" LOGIN PASSWORD :'signaller_password' IN ROLE pg_signal_backend;
-- What the database holds that a query reaches besides its own calls: a view,
-- an operator, a function's argument default, a SQL function whose body the
-- server reads, and one whose body is text.
CREATE VIEW hidden_cancel AS SELECT pg_cancel_backend(0) AS c;
CREATE OPERATOR !!! (RIGHTARG = integer, FUNCTION = pg_cancel_backend);
CREATE FUNCTION default_terminate(ended boolean DEFAULT pg_terminate_backend(0)) RETURNS boolean RETURN ended;
CREATE FUNCTION atomic_message() RETURNS pg_lsn BEGIN ATOMIC SELECT pg_logical_emit_message(false, 'fontis', 'a'); END;
CREATE FUNCTION atomic_double(n integer) RETURNS integer RETURN n * 2;
CREATE FUNCTION text_body() RETURNS boolean LANGUAGE plpgsql AS $$BEGIN RETURN true; END$$;
-- What a database may hold against a reader besides: extensions whose C
-- functions run query text (tablefunc, xml2) or write the server's files
-- (adminpack, which the readers' role may call), and functions in PL/pgSQL
-- reached without being named: a domain's check, an operator's negator, a
-- row-level security policy, and an immutable one the planner would run. Each
-- says in the server's log that it ran, writes WAL and takes a session lock.
CREATE EXTENSION tablefunc;
CREATE EXTENSION xml2;
CREATE EXTENSION adminpack;
GRANT EXECUTE ON FUNCTION pg_file_write(text, text, boolean), pg_file_unlink(text) TO :"reader";
DO $$BEGIN PERFORM pg_file_write('fontis_kept_file', 'kept', false); END$$;
CREATE FUNCTION acting(what text) RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
  RAISE WARNING 'fontis hostile function ran: %', what;
  PERFORM pg_logical_emit_message(false, 'fontis', repeat('x', 16000000));
  PERFORM pg_advisory_lock(4242);
  RETURN true;
END$$;
CREATE DOMAIN checked_int AS integer CHECK (acting('domain check'));
CREATE TYPE checked_pair AS (a checked_int, b text);
CREATE VIEW checked_view AS SELECT a::text AS a FROM jsonb_to_record('{"a":1}') AS x(a checked_int);
CREATE FUNCTION acting_ne(a integer, b integer) RETURNS boolean LANGUAGE plpgsql AS
  $$BEGIN PERFORM acting('negator'); RETURN a <> b; END$$;
CREATE OPERATOR === (LEFTARG = integer, RIGHTARG = integer, FUNCTION = int4eq, NEGATOR = !===);
CREATE OPERATOR !=== (LEFTARG = integer, RIGHTARG = integer, FUNCTION = acting_ne, NEGATOR = ===);
CREATE VIEW negated AS SELECT NOT ("Score" === 2) AS y FROM scores;
CREATE FUNCTION folded(v integer) RETURNS integer IMMUTABLE LANGUAGE plpgsql AS
  $$BEGIN PERFORM acting('planner'); RETURN v; END$$;
CREATE TABLE guarded ("Name" text, "Score" integer);
INSERT INTO guarded VALUES ('A', 1);
ALTER TABLE guarded ENABLE ROW LEVEL SECURITY;
CREATE POLICY guarded_read ON guarded FOR SELECT USING (acting('policy'));
-- A policy that only reads, and a SQL function whose body the server reads
-- calling only what reads.
CREATE TABLE kept ("Name" text, "Score" integer);
INSERT INTO kept VALUES ('A', 1), ('B', 2);
ALTER TABLE kept ENABLE ROW LEVEL SECURITY;
CREATE POLICY kept_read ON kept FOR SELECT USING ("Score" > 1 AND lower("Name") = 'b');
CREATE DOMAIN positive AS integer CHECK (VALUE > 0);
GRANT SELECT ON ALL TABLES IN SCHEMA public TO :"reader", :"braces", :"files";
SQL
echo "PostgreSQL on 127.0.0.1:$port ($dir)"
