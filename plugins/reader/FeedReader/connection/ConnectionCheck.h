#pragma once
// What a reader's connection string may hold. The string can be set by
// anyone who reaches the scene's listeners, and drivers take items that load
// code or write files (a trace or log file, the password in it, statements
// of the sender's choosing), so a string holds only the items reading data
// needs, listed per driver; anything else is refused before the driver
// manager sees the string:
//  - every driver: Driver (an installed driver, never a library path), DSN
//    (a data source the ODBC set-up lists: the driver manager opens its
//    default data source, whose driver the check cannot know, for one it
//    does not list, and for a string that names neither), UID and PWD; never
//    FileDSN (a file whose Driver item is loaded) or SaveFile (writes a
//    file);
//  - the SQLite driver: Database, Timeout, StepAPI, NoTXN, ShortNames,
//    LongNames, NoCreat, NoWCHAR, BigInt, JDConv;
//  - the PostgreSQL driver: Server, Servername, Port, Database, Username,
//    Password, SSLmode, ReadOnly, the column and fetch settings
//    (BoolsAsChar, TextAsLongVarchar, UnknownsAsLongVarchar, MaxVarcharSize,
//    MaxLongVarcharSize, UnknownSizes, UseDeclareFetch, Fetch,
//    ByteaAsLongVarBinary, LFConversion, TrueIsMinus1, BI,
//    LowerCaseIdentifier; the reader's own UseDeclareFetch and Fetch come
//    last and win), KeepaliveTime, KeepaliveInterval and pqopt, whose
//    options, as the PostgreSQL client library itself parses them
//    (PostgresOptions.h), are the connection's own (sslmode,
//    connect_timeout, application_name, target_session_attrs, keepalives,
//    keepalives_idle, keepalives_interval, keepalives_count,
//    tcp_user_timeout, channel_binding, require_auth, gssencmode, sslsni,
//    ssl_min_protocol_version, ssl_max_protocol_version): none that names a
//    file or loads code; a pqopt the client library cannot parse, and a
//    Database that it would read as a connection string giving any other
//    option, are refused;
//  - any other driver: Database, Server, Port and Password besides.
// Items are found by every reading of fontisbase/ConnectionStringItems.h a
// party to the string uses: the ODBC reading always, and for the SQLite
// driver (and drivers not known here) also the split at every ';', which
// finds items inside a braced value. Keys compare case-blind. A string names
// one driver. Values are checked as the driver reads them, decoded where it
// decodes (DriverConnectionString.h: the PostgreSQL driver's password, pqopt
// and ConnSettings without braces), and the string opened is the reader's
// own, written from those items; it passes the same checks. A SQLite
// database file that is not there is refused with its name and the folder
// it was looked for in.

#include <string>
#include <string_view>
#include <vector>

#include "odbc/Odbc.h"

namespace feedreader {

enum class DriverFamily { SQLite, PostgreSQL, Other };

// The family of an installed driver, by its library file.
DriverFamily familyOfLibrary(std::string_view library);

// What the reader adds last to a PostgreSQL string (the driver takes the
// last of repeated items, so neither the sender nor the driver set-up can
// change them): no trace or communication log is written, and an answer is
// read through a cursor a hundred rows at a time, so the driver never holds
// more of it than that while the reader's own answer bound decides the rest
// (without the cursor the driver takes the whole result into memory first).
inline constexpr const char* kPostgresOpenedItems = ";Debug=0;CommLog=0;UseDeclareFetch=1;Fetch=100";

struct CheckedConnection {
    std::string refusal;  // empty when the string may be opened; else why not
    // The string as the reader opens it, written from the checked items
    // (DriverConnectionString.h): for the SQLite driver a database file that
    // does not exist is not created ("NoCreat=1" first), for the PostgreSQL
    // driver kPostgresOpenedItems last.
    std::string opened;
};

CheckedConnection checkConnection(std::string_view connectionString,
                                  const std::vector<odbc::InstalledDriver>& installedDrivers,
                                  const std::vector<odbc::DataSource>& dataSources = {});

}  // namespace feedreader
