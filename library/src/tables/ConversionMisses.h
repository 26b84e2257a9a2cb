#pragma once
// A value that a plug-in's conversion table does not hold reaches the plug-in
// as the empty text, which most plug-ins show or act on as nothing: the
// console is told, once per table and value, which table lacks which value.

#include "fontis/ConvTables.h"

class IDataHandler;

namespace fontis::detail {

// Says that the lookup of `value` in `tableName` found nothing (`source` is
// NoEntry or NoTable; other sources and empty values say nothing), unless the
// same was said already. At most a bounded number of lines are said until the
// tables are read again; then once that the rest are not.
void sayConversionMiss(IDataHandler& owner, const ConvTables& tables, const char* tableName, const char* value,
                       ConvTables::Source source);

// The tables were read again: what they lack is said anew.
void forgetConversionMisses();

}  // namespace fontis::detail
