#include "ConnectionCheck.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "PostgresOptions.h"
#include "ReaderText.h"
#include "fontisbase/ConnectionStringItems.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

using Names = std::span<const std::string_view>;

constexpr std::string_view kEveryDriver[] = {"Driver", "DSN", "UID", "PWD"};
constexpr std::string_view kSqlite[] = {"Database",  "Timeout", "StepAPI", "NoTXN",  "ShortNames",
                                        "LongNames", "NoCreat", "NoWCHAR", "BigInt", "JDConv"};
// clang-format off
constexpr std::string_view kPostgres[] = {
    "Server", "Servername", "Port", "Database", "Username", "Password", "SSLmode", "ReadOnly", "BoolsAsChar",
    "TextAsLongVarchar", "UnknownsAsLongVarchar", "MaxVarcharSize", "MaxLongVarcharSize", "UnknownSizes",
    "UseDeclareFetch", "Fetch", "ByteaAsLongVarBinary", "LFConversion", "TrueIsMinus1", "BI", "LowerCaseIdentifier",
    "KeepaliveTime", "KeepaliveInterval", "pqopt"
};
constexpr std::string_view kPostgresOptions[] = {
    "sslmode", "connect_timeout", "application_name", "target_session_attrs", "keepalives", "keepalives_idle",
    "keepalives_interval", "keepalives_count", "tcp_user_timeout", "channel_binding", "require_auth", "gssencmode",
    "sslsni", "ssl_min_protocol_version", "ssl_max_protocol_version"
};
// clang-format on
constexpr std::string_view kOther[] = {"Database", "Server", "Port", "Password"};

// A key is shown in a refusal at most this long.
constexpr std::size_t kShownKey = 40;

bool listed(Names names, std::string_view key) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalNoCase(n, key); });
}

Names familyNames(DriverFamily family) {
    switch (family) {
        case DriverFamily::SQLite:
            return kSqlite;
        case DriverFamily::PostgreSQL:
            return kPostgres;
        case DriverFamily::Other:
            break;
    }
    return kOther;
}

std::string joined(std::initializer_list<Names> lists) {
    std::vector<std::string_view> all;
    for (Names names : lists) all.insert(all.end(), names.begin(), names.end());
    std::string out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) out += i + 1 == all.size() ? " and " : ", ";
        out += all[i];
    }
    return out;
}

std::string shownKey(std::string_view key) {
    return std::string(key.substr(0, kShownKey)) + (key.size() > kShownKey ? "..." : "");
}

// The secret item of the ODBC reading whose braced or quoted value holds
// `inner` (an item another reading found), or null.
const fontis::ConnectionItem* secretHolding(const std::vector<fontis::ConnectionItem>& odbc,
                                            const fontis::ConnectionItem& inner) {
    for (const fontis::ConnectionItem& item : odbc)
        if (item.quoted && inner.itemBegin > item.valueBegin && inner.itemBegin < item.valueEnd)
            return fontis::isSecretName(item.key) ? &item : nullptr;
    return nullptr;
}

// How a refused item is named: by its key, unless it lies inside a
// password's value, whose text is never shown.
std::string refusedItem(const std::vector<fontis::ConnectionItem>& odbc, const fontis::ConnectionItem& item) {
    if (const fontis::ConnectionItem* holder = secretHolding(odbc, item))
        return "inside the value of " + shownKey(holder->key);
    return shownKey(item.key);
}

// Keywords of the client library as names to list.
std::vector<std::string_view> namesOf(const std::vector<std::string>& keywords) {
    return {keywords.begin(), keywords.end()};
}

// The keywords a database name may give where the client library reads it
// as a connection string: the driver's own and the listed options.
std::vector<std::string_view> databaseKeywords() {
    std::vector<std::string_view> keywords = {"host", "port", "dbname", "user", "password"};
    keywords.insert(keywords.end(), std::begin(kPostgresOptions), std::end(kPostgresOptions));
    return keywords;
}

// What the PostgreSQL driver hands the client library from `item`, checked
// by the client library's own parse (PostgresOptions.h); empty when it may
// be handed over.
std::string clientLibraryRefusal(const std::vector<fontis::ConnectionItem>& odbc, const fontis::ConnectionItem& item) {
    if (equalNoCase(item.key, "pqopt")) {
        const ClientOptions options = checkClientOptions(item.value, kPostgresOptions);
        if (!options.readable)
            return "The connection string item " + refusedItem(odbc, item) +
                   " is refused: the PostgreSQL client library cannot read it as connection options.";
        if (!options.refused.empty())
            return (options.refused.size() == 1 ? "The pqopt option " : "The pqopt options ") +
                   joined({namesOf(options.refused)}) + (options.refused.size() == 1 ? " is" : " are") +
                   " refused: pqopt holds only " + joined({kPostgresOptions}) + ".";
        return {};
    }
    if (equalNoCase(item.key, "Database") && readAsConnectionString(item.value)) {
        const std::vector<std::string_view> keywords = databaseKeywords();
        const ClientOptions options = checkClientOptions(item.value, keywords);
        if (!options.readable)
            return "The connection string item " + refusedItem(odbc, item) +
                   " is refused: the PostgreSQL client library cannot read it as a connection string.";
        if (!options.refused.empty())
            return "The connection string item " + refusedItem(odbc, item) + " is refused: read as a connection " +
                   "string it gives " + joined({namesOf(options.refused)}) + ", and it may give only " +
                   joined({keywords}) + ".";
    }
    return {};
}

// A driver the string names, with the family of its library.
struct NamedDriver {
    std::string name;
    DriverFamily family;
};

}  // namespace

DriverFamily familyOfLibrary(std::string_view library) {
    const std::string_view file = library.substr(library.rfind('/') + 1);
    if (file.find("sqlite") != std::string_view::npos) return DriverFamily::SQLite;
    if (file.find("psqlodbc") != std::string_view::npos) return DriverFamily::PostgreSQL;
    return DriverFamily::Other;
}

CheckedConnection checkConnection(std::string_view text, const std::vector<odbc::InstalledDriver>& installedDrivers,
                                  const std::vector<odbc::DataSource>& dataSources) {
    CheckedConnection out;
    const std::vector<fontis::ConnectionItem> odbc = fontis::odbcItems(text);
    const std::vector<fontis::ConnectionItem> split = fontis::itemsAtEverySemicolon(text);
    const auto installed = [&](std::string_view name) {
        return std::find_if(installedDrivers.begin(), installedDrivers.end(),
                            [&](const odbc::InstalledDriver& d) { return equalNoCase(d.name, name); });
    };

    // The drivers the string names, directly or through a data source; the
    // driver manager loads a library path given as Driver, so only
    // installed drivers pass, however an item is read.
    std::vector<NamedDriver> drivers;
    for (const auto* items : {&odbc, &split}) {
        for (const fontis::ConnectionItem& item : *items) {
            if (equalNoCase(item.key, "FileDSN") || equalNoCase(item.key, "SaveFile")) {
                out.refusal =
                    "The connection string item " + refusedItem(odbc, item) + " is refused: name the driver or a DSN.";
                return out;
            }
            if (equalNoCase(item.key, "Driver")) {
                const auto d = installed(item.value);
                if (d == installedDrivers.end()) {
                    // A value that holds a secret, or lies inside one, is not quoted.
                    out.refusal = secretHolding(odbc, item) != nullptr || fontis::hideSecrets(item.value) != item.value
                                      ? "The connection string item " + refusedItem(odbc, item) +
                                            " names a driver that is not installed."
                                      : "The driver \"" + item.value + "\" is no installed ODBC driver.";
                    return out;
                }
                drivers.push_back({item.value, familyOfLibrary(d->library)});
            } else if (equalNoCase(item.key, "DSN")) {
                const auto source =
                    std::find_if(dataSources.begin(), dataSources.end(),
                                 [&](const odbc::DataSource& s) { return equalNoCase(s.name, item.value); });
                if (source == dataSources.end()) {
                    drivers.push_back({"unknown", DriverFamily::Other});
                    continue;
                }
                // A data source names an installed driver or a driver's library.
                const auto d = installed(source->driver);
                drivers.push_back(
                    {source->driver, familyOfLibrary(d == installedDrivers.end() ? source->driver : d->library)});
            }
        }
    }
    if (drivers.empty()) drivers.push_back({"unknown", DriverFamily::Other});

    // The driver manager's reading must pass, and the driver's own: the
    // PostgreSQL driver keeps ';' only in a brace right after '=' and knows no
    // quotes; the others may split at every ';'.
    const bool postgresOnly = std::all_of(drivers.begin(), drivers.end(),
                                          [](const NamedDriver& d) { return d.family == DriverFamily::PostgreSQL; });
    bool unclear = false;
    const std::vector<fontis::ConnectionItem> driverItems = postgresOnly ? fontis::postgresItems(text, unclear) : split;
    if (unclear) {
        out.refusal = "The connection string is refused: for the driver \"" + drivers.front().name +
                      "\" a value in braces ends with its first '}', followed by ';' or the end.";
        return out;
    }
    for (const auto* items : {&odbc, &driverItems}) {
        for (const fontis::ConnectionItem& item : *items) {
            for (const NamedDriver& driver : drivers) {
                const Names names = familyNames(driver.family);
                if (!listed(kEveryDriver, item.key) && !listed(names, item.key)) {
                    out.refusal = "The connection string item " + refusedItem(odbc, item) +
                                  " is refused: a reader's connection string for the driver \"" + driver.name +
                                  "\" holds only " + joined({kEveryDriver, names}) + ".";
                    return out;
                }
                if (driver.family != DriverFamily::PostgreSQL) continue;
                if (const std::string refusal = clientLibraryRefusal(odbc, item); !refusal.empty()) {
                    out.refusal = refusal;
                    return out;
                }
            }
        }
    }

    out.opened = std::string(text);
    // The string cannot hold these items itself. The SQLite driver takes the
    // first of repeated items, the PostgreSQL driver the last: each is put
    // where its driver reads it.
    if (std::any_of(drivers.begin(), drivers.end(),
                    [](const NamedDriver& d) { return d.family == DriverFamily::PostgreSQL; }))
        out.opened += kPostgresOpenedItems;
    if (std::any_of(drivers.begin(), drivers.end(),
                    [](const NamedDriver& d) { return d.family == DriverFamily::SQLite; }))
        out.opened = "NoCreat=1;" + out.opened;
    return out;
}

}  // namespace feedreader
