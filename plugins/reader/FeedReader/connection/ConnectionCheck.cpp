#include "connection/ConnectionCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <span>

#include "common/AnswerTarget.h"
#include "common/ReaderText.h"
#include "connection/DriverConnectionString.h"
#include "connection/PostgresOptions.h"
#include "fontisbase/ConnectionStringItems.h"
#include "fontisbase/SecretPolicy.h"
#include "transport/Transport.h"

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

// What the PostgreSQL driver hands the client library from an item (its
// value as the driver reads it), checked by the client library's own parse
// (PostgresOptions.h); empty when it may be handed over.
std::string clientLibraryRefusal(const DriverItem& item) {
    if (equalNoCase(item.key, "pqopt")) {
        const ClientOptions options = checkClientOptions(item.value, kPostgresOptions);
        if (!options.readable)
            return "The connection string item " + item.key +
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
            return "The connection string item " + item.key +
                   " is refused: the PostgreSQL client library cannot read it as a connection string.";
        if (!options.refused.empty())
            return "The connection string item " + item.key + " is refused: read as a connection string it gives " +
                   joined({namesOf(options.refused)}) + ", and it may give only " + joined({keywords}) + ".";
    }
    return {};
}

// A database file the SQLite driver is to open that is not there (it is
// never created), named as the readers name a missing file; empty when it
// is there, or is no file ("", ":memory:", a "file:" URI the driver reads).
std::string missingSqliteFile(const std::vector<DriverItem>& items) {
    const auto database = std::find_if(items.begin(), items.end(),
                                       [](const DriverItem& item) { return equalNoCase(item.key, "Database"); });
    if (database == items.end()) return {};
    const std::string& path = database->value;
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return {};
    return "The SQLite database file " + fileNameShown(path) + ": " + std::strerror(errno);
}

// A driver the string names, with the family of its library.
struct NamedDriver {
    std::string name;
    DriverFamily family;
};

using InstalledDrivers = std::vector<odbc::InstalledDriver>;
using DataSources = std::vector<odbc::DataSource>;
using Items = std::vector<fontis::ConnectionItem>;

// A value that holds a secret, or lies inside one, is not quoted.
bool quotable(const Items& odbc, const fontis::ConnectionItem& item) {
    return secretHolding(odbc, item) == nullptr && fontis::hideSecrets(item.value) == item.value;
}

// The installed driver of that name, or null.
const odbc::InstalledDriver* installedDriver(const InstalledDrivers& installedDrivers, std::string_view name) {
    const auto found = std::find_if(installedDrivers.begin(), installedDrivers.end(),
                                    [&](const odbc::InstalledDriver& d) { return equalNoCase(d.name, name); });
    return found == installedDrivers.end() ? nullptr : &*found;
}

// " The installed drivers: "SQLite3", "PostgreSQL Unicode"." (the first 40),
// so that a driver named otherwise than the set-up names it can be put right.
std::string installedDriversText(const std::string& named, const InstalledDrivers& installedDrivers) {
    static constexpr KeyNames kDrivers{"The installed drivers", "driver"};
    std::vector<std::string> names;
    for (const odbc::InstalledDriver& d : installedDrivers)
        if (names.size() < kListedNames) names.push_back(fontis::hiddenFirst(d.name, kShownKey));
    return keyNamesText(named, names, installedDrivers.size(), kDrivers);
}

// A Driver item: the driver manager loads a library path given as Driver, so
// only installed drivers pass.
std::string driverItemRefusal(const Items& odbc, const fontis::ConnectionItem& item,
                              const InstalledDrivers& installedDrivers, std::vector<NamedDriver>& drivers) {
    const odbc::InstalledDriver* d = installedDriver(installedDrivers, item.value);
    if (!d)
        return (quotable(odbc, item) ? "The driver \"" + item.value + "\" is no installed ODBC driver."
                                     : "The connection string item " + refusedItem(odbc, item) +
                                           " names a driver that is not installed.") +
               installedDriversText(item.value, installedDrivers);
    drivers.push_back({d->name, familyOfLibrary(d->library)});
    return {};
}

// A DSN item: the driver manager would open a data source it does not list
// with its default one, whose driver the check cannot know.
std::string dataSourceItemRefusal(const Items& odbc, const fontis::ConnectionItem& item,
                                  const InstalledDrivers& installedDrivers, const DataSources& dataSources,
                                  std::vector<NamedDriver>& drivers) {
    const auto source = std::find_if(dataSources.begin(), dataSources.end(),
                                     [&](const odbc::DataSource& s) { return equalNoCase(s.name, item.value); });
    if (source == dataSources.end())
        return quotable(odbc, item) ? "The data source \"" + item.value +
                                          "\" is no data source the ODBC set-up lists: name one it lists, or the "
                                          "driver."
                                    : "The connection string item " + refusedItem(odbc, item) +
                                          " names a data source the ODBC set-up does not list.";
    // A data source names an installed driver or a driver's library.
    const odbc::InstalledDriver* d = installedDriver(installedDrivers, source->driver);
    drivers.push_back({source->driver, familyOfLibrary(d ? d->library : source->driver)});
    return {};
}

// The driver an item names, directly or through a data source, goes into
// `drivers`; empty when the item passes, else why not.
std::string namedDriverRefusal(const Items& odbc, const fontis::ConnectionItem& item,
                               const InstalledDrivers& installedDrivers, const DataSources& dataSources,
                               std::vector<NamedDriver>& drivers) {
    if (equalNoCase(item.key, "FileDSN") || equalNoCase(item.key, "SaveFile"))
        return "The connection string item " + refusedItem(odbc, item) + " is refused: name the driver or a DSN.";
    if (equalNoCase(item.key, "Driver")) return driverItemRefusal(odbc, item, installedDrivers, drivers);
    if (equalNoCase(item.key, "DSN")) return dataSourceItemRefusal(odbc, item, installedDrivers, dataSources, drivers);
    return {};
}

// The driver manager's reading must pass, and the driver's own: the
// PostgreSQL driver keeps ';' only in a brace right after '=' and knows no
// quotes; the others may split at every ';'. Empty when every item is one
// the drivers' lists hold.
std::string unlistedItemRefusal(std::string_view text, const Items& odbc, const Items& split,
                                const std::vector<NamedDriver>& drivers) {
    const bool postgresOnly = std::all_of(drivers.begin(), drivers.end(),
                                          [](const NamedDriver& d) { return d.family == DriverFamily::PostgreSQL; });
    bool unclear = false;
    const Items driverItems = postgresOnly ? fontis::postgresItems(text, unclear) : split;
    if (unclear)
        return "The connection string is refused: for the driver \"" + drivers.front().name +
               "\" a value in braces ends with a '}' that is not doubled, followed by ';' or the end.";
    for (const auto* items : {&odbc, &driverItems})
        for (const fontis::ConnectionItem& item : *items)
            for (const NamedDriver& driver : drivers) {
                const Names names = familyNames(driver.family);
                if (!listed(kEveryDriver, item.key) && !listed(names, item.key))
                    return "The connection string item " + refusedItem(odbc, item) +
                           " is refused: a reader's connection string for the driver \"" + driver.name +
                           "\" holds only " + joined({kEveryDriver, names}) + ".";
            }
    return {};
}

// The items every reading a party to `text` uses finds in it, held against
// the lists: the drivers it names (directly or through a data source) go
// into `drivers`; empty when every item passes, else why not.
std::string itemRefusal(std::string_view text, const InstalledDrivers& installedDrivers, const DataSources& dataSources,
                        std::vector<NamedDriver>& drivers) {
    const Items odbc = fontis::odbcItems(text);
    const Items split = fontis::itemsAtEverySemicolon(text);
    drivers.clear();
    for (const auto* items : {&odbc, &split})
        for (const fontis::ConnectionItem& item : *items)
            if (std::string refusal = namedDriverRefusal(odbc, item, installedDrivers, dataSources, drivers);
                !refusal.empty())
                return refusal;
    // Without either the driver manager opens its default data source.
    if (drivers.empty())
        return "The connection string names no driver (Driver) and no data source (DSN): a reader's connection "
               "string names one of them.";
    return unlistedItemRefusal(text, odbc, split, drivers);
}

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
    std::vector<NamedDriver> drivers;
    out.refusal = itemRefusal(text, installedDrivers, dataSources, drivers);
    if (!out.refusal.empty()) return out;
    // One driver reads the string, so one reading holds.
    for (const NamedDriver& d : drivers)
        if (!equalNoCase(d.name, drivers.front().name)) {
            out.refusal = "The connection string is refused: it names the drivers \"" + drivers.front().name +
                          "\" and \"" + d.name + "\", and a reader's connection string names one.";
            return out;
        }
    const DriverFamily family = drivers.front().family;

    // The items as the driver reads them, checked and written anew.
    const DriverReading reading = readForDriver(text, family);
    if (!reading.refusal.empty()) {
        out.refusal = reading.refusal;
        return out;
    }
    for (const DriverItem& item : reading.items) {
        if (family != DriverFamily::PostgreSQL) break;
        if (std::string refusal = clientLibraryRefusal(item); !refusal.empty()) {
            out.refusal = std::move(refusal);
            return out;
        }
    }
    if (family == DriverFamily::SQLite) out.refusal = missingSqliteFile(reading.items);
    if (!out.refusal.empty()) return out;
    const std::string written = writeForDriver(reading, family);
    // What is written is read the way the sender's text was, and passes the
    // same way.
    std::vector<NamedDriver> writtenDrivers;
    out.refusal = itemRefusal(written, installedDrivers, dataSources, writtenDrivers);
    if (!out.refusal.empty()) return out;

    // The string cannot hold these items itself. The SQLite driver takes the
    // first of repeated items, the PostgreSQL driver the last: each is put
    // where its driver reads it.
    if (family == DriverFamily::PostgreSQL)
        out.opened = written + kPostgresOpenedItems;
    else if (family == DriverFamily::SQLite)
        out.opened = "NoCreat=1;" + written;
    else
        out.opened = written;
    return out;
}

}  // namespace feedreader
