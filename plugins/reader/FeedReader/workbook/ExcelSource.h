#pragma once
// Excel requests: the composed connection string names the ACE provider and
// the workbook; the sheets and cell ranges the query names ("[Sheet1$]",
// "[Sheet1$A1:B5]") are read from the workbook into tables of those names in
// an in-memory SQLite database, where the query then runs as it is.

#include <string>
#include <string_view>
#include <vector>

#include "common/CommandText.h"
#include "common/ReadEnd.h"
#include "odbc/Odbc.h"

namespace feedreader {

// True when the connection string's provider is the ACE OLE DB provider.
bool isExcelConnection(std::string_view connectionString);

// The value of one key of a connection string, as the ODBC reading of
// fontisbase/ConnectionStringItems.h finds it (keys compared case-blind, a
// value in double quotes or braces may hold ';').
std::string connectionValue(std::string_view connectionString, std::string_view key);

// A name as the workbook's database takes it whatever it holds: in double
// quotes, a quote in it doubled, so no name can end it.
std::string quotedName(std::string_view name);

// One table a query names: "[name$]" is the sheet's used range, "[name$A1:B5]"
// the cells of that range. The table in the database has the bracketed name.
struct SheetTable {
    std::string name, sheet, range;
};

// Every bracketed name of the query that ends in '$', or in '$' and a cell
// range; each table once (the database compares names case-blind).
std::vector<SheetTable> tablesOf(std::string_view query);

// The first bracketed name of the query that names a sheet without a name
// ("[$]", "[$A1:B5]"), as an instance whose Table/Sheet is empty composes
// it; empty when there is none.
std::string unnamedSheet(std::string_view query);

// Opens an in-memory database holding the tables the query names, read-only
// once loaded. False with the reason in error, which names the workbook (and
// the sheet whose reading failed). The read's end (the worker's stop, its
// deadline) ends the reading of the sheets' parts and the loading of their
// rows, with its reason.
bool openExcel(const ReaderOptions& options, odbc::Connection& connection, std::string& error, const ReadEnd& end = {});

}  // namespace feedreader
