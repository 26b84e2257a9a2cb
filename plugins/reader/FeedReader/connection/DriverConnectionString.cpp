/*
 * Reads a connection string as the driver of one family reads it. Driver and DSN are kept apart as
 * the driver manager's items, and the rest are written back so that every reading takes the same
 * items. readForDriver refuses a NUL, a manager value that is not plain, and for PostgreSQL a
 * braced value the driver would take literally or a percent escape that does not decode exactly.
 * writeForDriver puts the manager items first and braces each other value as its family needs.
 */
#include "connection/DriverConnectionString.h"

#include "common/ReaderText.h"
#include "fontisbase/ConnectionStringItems.h"

namespace feedreader {

namespace {

// These are the blanks of the C locale's isspace, tested without a locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isManagerKey(std::string_view key) { return equalNoCase(key, "Driver") || equalNoCase(key, "DSN"); }

// The items whose value the PostgreSQL driver takes out of braces, or
// decodes when it stands without them.
bool postgresDecodes(std::string_view key) {
    return equalNoCase(key, "PWD") || equalNoCase(key, "Password") || equalNoCase(key, "pqopt") ||
           equalNoCase(key, "ConnSettings");
}

// A value every reading of the written string takes as written.
bool plainValue(std::string_view value) {
    // A value with ';' or a brace, a leading quote or a blank at either end could be split,
    // unbraced or trimmed differently by some reading. So "a b" is plain, but " a" and "x;y" are
    // not.
    return value.find_first_of(";{}") == std::string_view::npos && (value.empty() || value.front() != '"') &&
           (value.empty() || (!isBlank(value.front()) && !isBlank(value.back())));
}

// Each '}' is doubled so the brace rule reads it back, so a}b becomes {a}}b}.
std::string braced(std::string_view value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

std::string refusedItem(std::string_view key, std::string_view why) {
    return "The connection string item " + std::string(key) + " is refused: " + std::string(why);
}

// The SQLite driver's reading: items at every ';', the value as written up
// to the next ';'.
std::vector<DriverItem> sqliteItems(std::string_view text) {
    std::vector<DriverItem> items;
    // i runs up to text.size() inclusive so that the last segment is read. A segment without '='
    // is skipped. For example, "Database=x; Timeout =5" gives Database "x" and Timeout "5": only
    // the key is trimmed.
    for (std::size_t i = 0; i <= text.size();) {
        const std::size_t end = std::min(text.find(';', i), text.size());
        const std::string_view item = text.substr(i, end - i);
        if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
            std::string_view key = item.substr(0, eq);
            while (!key.empty() && isBlank(key.front())) key.remove_prefix(1);
            while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
            items.push_back({std::string(key), std::string(item.substr(eq + 1))});
        }
        // Past the last segment, end + 1 exceeds text.size() and the loop ends.
        i = end + 1;
    }
    return items;
}

// The PostgreSQL driver's reading, with the values it decodes decoded.
void readPostgres(std::string_view text, DriverReading& out) {
    bool unclear = false;
    const std::vector<fontis::ConnectionItem> items = fontis::postgresItems(text, unclear);
    if (unclear) {
        out.refusal =
            "The connection string is refused: for the PostgreSQL driver a value in braces ends with a '}' that is "
            "not doubled, followed by ';' or the end.";
        return;
    }
    for (const fontis::ConnectionItem& item : items) {
        // readForDriver has already taken Driver and DSN from the ODBC reading.
        if (isManagerKey(item.key)) continue;
        if (!postgresDecodes(item.key)) {
            // Braces around a value this driver does not decode would reach it literally, so they
            // are refused.
            if (item.quoted) {
                out.refusal = refusedItem(item.key,
                                          "the PostgreSQL driver takes its value as written, braces included; "
                                          "write it without braces.");
                return;
            }
            out.items.push_back({item.key, item.value});
            continue;
        }
        // A braced decoding item keeps its value as the braces held it; only unbraced values are
        // percent-decoded.
        if (item.quoted) {
            out.items.push_back({item.key, item.value});
            continue;
        }
        const fontis::DecodedValue decoded = fontis::percentDecoded(item.value);
        // For example, "p%41ss" decodes to "pAss", while "50%" or "%00" is not exact and is
        // refused.
        if (!decoded.exact) {
            out.refusal = refusedItem(item.key,
                                      "the PostgreSQL driver reads \"%XX\" in a value not in braces as the byte of "
                                      "two hexadecimal digits, and a '%' there is followed by no such byte (or by "
                                      "%00); write the value in braces.");
            return;
        }
        out.items.push_back({item.key, decoded.text});
    }
}

}  // namespace

DriverReading readForDriver(std::string_view text, DriverFamily family) {
    DriverReading out;
    // A NUL would end the driver's C string early while the checks saw more.
    if (text.find('\0') != std::string_view::npos) {
        out.refusal = "The connection string is refused: it holds a NUL character.";
        return out;
    }
    for (const fontis::ConnectionItem& item : fontis::odbcItems(text)) {
        if (!isManagerKey(item.key)) continue;
        // Only the first Driver and the first DSN are kept, with keys compared case-blind, so
        // "DSN=a;dsn=b" keeps a.
        bool seen = false;
        for (const DriverItem& m : out.manager) seen = seen || equalNoCase(m.key, item.key);
        if (seen) continue;
        if (!plainValue(item.value)) {
            out.refusal = refusedItem(item.key,
                                      "its value holds ';' or a brace, starts with a quote or has blanks "
                                      "at an end, which a driver or data source name does not.");
            return out;
        }
        out.manager.push_back({item.key, item.value});
    }
    switch (family) {
        case DriverFamily::PostgreSQL:
            readPostgres(text, out);
            break;
        case DriverFamily::SQLite:
            // The split at every ';' can find items inside braced ODBC values. Manager keys are
            // dropped because they are already in out.manager.
            for (DriverItem& item : sqliteItems(text))
                if (!isManagerKey(item.key)) out.items.push_back(std::move(item));
            break;
        case DriverFamily::Other:
            for (const fontis::ConnectionItem& item : fontis::odbcItems(text))
                if (!isManagerKey(item.key)) out.items.push_back({item.key, item.value});
            break;
    }
    return out;
}

std::string writeForDriver(const DriverReading& reading, DriverFamily family) {
    std::string out;
    // Items are joined with ';', with none before the first.
    const auto add = [&](const std::string& key, const std::string& value) {
        if (!out.empty()) out += ';';
        out += key + "=" + value;
    };
    // Manager items go first, so Driver or DSN leads the written string.
    for (const DriverItem& item : reading.manager) add(item.key, item.value);
    for (const DriverItem& item : reading.items) {
        switch (family) {
            case DriverFamily::PostgreSQL:
                // Decoding items go in braces so a '%' in them is not decoded again. Other values
                // go plain, since readPostgres refused braces on them.
                add(item.key, postgresDecodes(item.key) ? braced(item.value) : item.value);
                break;
            case DriverFamily::SQLite:
                // Values go as read: sqliteItems cut them at ';', so they hold none.
                add(item.key, item.value);
                break;
            case DriverFamily::Other:
                // Other drivers get braces only on a value that would not read back as written.
                add(item.key, plainValue(item.value) ? item.value : braced(item.value));
                break;
        }
    }
    return out;
}

}  // namespace feedreader
