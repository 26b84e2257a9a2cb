#pragma once
// What the PostgreSQL ODBC driver hands the PostgreSQL client library (libpq),
// checked as the client library reads it. The driver passes its items as
// keyword/value pairs (Server as host, Port, Database as dbname, UID or
// Username as user, PWD or Password, SSLmode, the keepalive times) and adds
// every keyword of its pqopt item as the client library's own parse
// (PQconninfoParse) gives them: blank-separated "key=value" words or a
// connection URI ("postgresql://host/db?key=value&..."), quotes, escapes and
// percent-encoding included. The check runs that same parse, so no spelling
// reads one way here and another there:
//  - pqopt (as the driver decodes it, ConnectionCheck.h): what the client
//    library cannot parse is refused; every keyword
//    it gives must be one of the connection options listed in
//    ConnectionCheck.h (none names a file or loads code);
//  - Database: the driver hands it over as a plain name, which the client
//    library does not expand; a name the client library would read as a
//    connection string if it did ("postgresql://...", "postgres://...",
//    "key=value") is
//    checked the same way, keyword by keyword, so no driver build that
//    expands it can be led to a file or a library.
// The other values are taken as plain values by the client library.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

struct ClientOptions {
    bool readable = true;              // the client library can parse the text
    std::vector<std::string> refused;  // the keywords it gives that are not allowed
};

// `text` read by the client library's own parse; each keyword it gives is
// compared (case-blind) with `allowed`.
ClientOptions checkClientOptions(std::string_view text, std::span<const std::string_view> allowed);

// The client library would read this database name as a connection string
// if it expanded it: a connection URI or text holding '='.
bool readAsConnectionString(std::string_view database);

}  // namespace feedreader
