#pragma once
// Value conversion tables: named tables of key -> value read from the
// "FT_ConvTables*.csv" files of the configuration folders.

#include <map>
#include <string>
#include <vector>

class ConvTables {
public:
    using Table = std::map<std::string, std::string>;

    ConvTables() = default;
    // Reads every table file of a ';'-separated folder list (FT_OBJECTS_DIR,
    // when set, replaces the list).
    explicit ConvTables(const char* folderList);

    // The converted text for a value: the table's entry for the trimmed value,
    // else its "__DEFAULT__" entry, else "". Valid until the tables are replaced.
    const char* lookup(const char* tableName, const char* value) const;

    // What a lookup answers from: the value's entry, the table's default, or
    // nothing (no entry and no default, or no table of that name).
    enum class Source { Entry, Default, NoEntry, NoTable };
    struct Conversion {
        const char* text;
        Source source;
    };
    // The lookup, with where its answer came from.
    Conversion convert(const char* tableName, const char* value) const;

    // Reads one table file into this set; false when it cannot be opened.
    bool readFile(const std::string& path);

    const Table* getTable(const std::string& name) const;
    std::size_t getNumTables() const { return m_tables.size(); }
    // The tables' names, in name order.
    std::vector<std::string> getTableNames() const;

private:
    std::map<std::string, Table> m_tables;
};
