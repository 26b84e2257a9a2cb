// What a substituted value does to the statement it lands in, and the console
// lines that say so: a ';' would end the statement (the statement is skipped),
// a ',' in an assignment's value separates items (the language reads it so).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fontis/DataExpression.h"

namespace fontis_expr {

using Statement = std::vector<DataExpression::Piece>;

// The first substituted value holding ';', or null.
const DataExpression::Piece* valueWithSemicolon(const Statement& s);

// A substituted value whose ',' an assignment reads as the end of an item: outside
// the author's quoted stretches, after the first "=", into a destination without a
// range of its own (a range asks for items).
struct CommaCut {
    const DataExpression::Piece* value = nullptr;
    std::string firstItem;  // what a field of one element keeps
};
std::optional<CommaCut> commaCut(const Statement& s);

// The lines (after the plug-in's place) and the reasons they are said once for.
std::string semicolonReason(const char* what, const Statement& s, const DataExpression::Piece& value);
std::string semicolonLine(const char* what, const Statement& s, const DataExpression::Piece& value);
std::string commaReason(const Statement& s, const CommaCut& cut);
std::string commaLine(const Statement& s, const CommaCut& cut);

}  // namespace fontis_expr
