#pragma once
// Columns of an SQL or workbook answer whose names no pool field can take (a
// header "Temp C", a query's "count(*)"): the table, array and structure
// shapes write no item for them. The notice names them, gives the rule for
// field names and the way to read such a column under a name of its own.

#include <string>
#include <vector>

namespace feedreader {

// "the column "Temp C" gives no field and is not read: a field name holds no
// blank, ...", and the way to name it: for a workbook a value of Fields to
// read ("[City], [Temp C] AS TempC", the `named` columns first when it fits
// the parameter), for a database AS in the query. The names given read as
// they stand: each unlike the others and the `named` columns, a keyword in
// double quotes. At most the first 10 `unnamed` columns are told, each shown
// cut to 80 bytes; empty for none.
std::string unnamedColumnsNotice(const std::vector<std::string>& unnamed, const std::vector<std::string>& named,
                                 bool workbook);

}  // namespace feedreader
