#pragma once
// Connection strings as the programs that take them read them, so that every
// part of this system that looks into one (the reader's driver check, its
// workbook lookup, the hiding of secrets in logs, errors and listings) finds
// the same items.
//
// Four readings:
//  - ODBC: "key=value" items separated by ';'. A value that opens with '{'
//    runs to the '}' that is not doubled ("}}" stands for '}'); one that opens
//    with '"' likewise ("" stands for '"'); such a value may hold ';'. Blanks
//    around keys and values are not part of them.
//  - At every ';': some drivers (the SQLite one) split there whatever braces
//    or quotes hold, so a braced value can carry items for them.
//  - PostgreSQL: the PostgreSQL driver's own reading, items at every ';'
//    except in a value whose '{' follows the '=' at once, which runs to the
//    '}' that is not doubled ("}}" stands for '}'); quotes mean nothing, and
//    a value not in braces is taken as written, blanks included.
//  - Options: "key = value" items separated by blanks, as a PostgreSQL
//    connection takes them (the driver's pqopt={...}); a value in single
//    quotes may hold blanks, and a backslash takes the next character along;
//    text after the closing quote up to the next blank is kept with the
//    value as written (a PostgreSQL connection would start a key there).
// Text without '=' belongs to no item.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fontis {

struct ConnectionItem {
    std::string key;    // as written, blanks around it left out
    std::string value;  // quotes or braces removed, doubled closers single
    // Where the item and its value lie in the text read: the value as
    // written (quotes and anything after the closing one up to the next
    // separator included, blanks around it not), the item up to its
    // separator.
    std::size_t itemBegin = 0, itemEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0;
    // The value was written in braces or quotes; its content lies from
    // valueBegin + 1 to contentEnd.
    bool quoted = false;
    std::size_t contentEnd = 0;
};

std::vector<ConnectionItem> odbcItems(std::string_view text);
std::vector<ConnectionItem> itemsAtEverySemicolon(std::string_view text);
std::vector<ConnectionItem> optionItems(std::string_view text);
// The same readings, each item handed over as it is read, so that a long text
// never has all its items kept at once. Each reading takes time linear in the
// text.
using ItemVisitor = std::function<void(const ConnectionItem&)>;
void visitOdbcItems(std::string_view text, const ItemVisitor& visit);
void visitItemsAtEverySemicolon(std::string_view text, const ItemVisitor& visit);
void visitOptionItems(std::string_view text, const ItemVisitor& visit);
// Sets `unclear` when a braced value is not closed or has text between its
// '}' and the next ';': programs may part such a text differently.
std::vector<ConnectionItem> postgresItems(std::string_view text, bool& unclear);

// A value as the PostgreSQL driver reads one not written in braces (its
// password, pqopt and ConnSettings): '+' is a blank and "%XX" the byte of
// the two hexadecimal digits. A '%' that is not followed by two hexadecimal
// digits, or that gives the byte 0, is kept as written and the decoding is
// not exact: the driver would read past the value or end it there.
struct DecodedValue {
    std::string text;
    // Where each character of `text` starts in the value, and one entry more
    // for the value's end.
    std::vector<std::size_t> from;
    bool exact = true;
};
DecodedValue percentDecoded(std::string_view value);

// A key as the drivers spell them: letters, digits, '_', '-', '.' and inner
// blanks ("Data Source"). Text such as "http://h/x?a" before a '=' is no key.
bool isConnectionKey(std::string_view key);

// The value of the first ODBC item named `key` (compared case-blind), empty
// when there is none.
std::string odbcValue(std::string_view text, std::string_view key);

}  // namespace fontis
