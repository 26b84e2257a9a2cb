#pragma once
// Value conversion tables: named tables of key -> value read from the
// "FT_ConvTables*.csv" files of the configuration folders.

#include <map>
#include <string>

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

    // Reads one table file into this set; false when it cannot be opened.
    bool readFile(const std::string& path);

    const Table* getTable(const std::string& name) const;
    std::size_t getNumTables() const { return m_tables.size(); }

private:
    std::map<std::string, Table> m_tables;
};
