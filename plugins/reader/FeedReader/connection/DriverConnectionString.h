#pragma once
// A connection string as its driver reads it, and the string the reader
// writes from it. The text a sender gives never reaches the driver as typed:
// its items are read as the driver manager and the driver read them
// (decoded where the driver decodes), checked (ConnectionCheck.h), and the
// reader writes a string of its own from the checked items, each value in a
// form the driver reads back exactly:
//  - Driver and DSN first and plain: the driver manager reads them (ODBC
//    braces taken off), and the driver finds the same;
//  - the PostgreSQL driver: its password (PWD, Password), pqopt and
//    ConnSettings in braces with every '}' doubled ("{a}}b}" is "a}b"): a
//    value in braces goes on undecoded, while one without is decoded ('+' a
//    blank, "%XX" a byte). Every other value is taken as written, blanks
//    and braces included, and is written so; it cannot begin with '{' (the
//    driver would keep the braces as part of it) nor hold ';';
//  - the SQLite driver: values as written, up to the next ';' (it knows no
//    braces and no quotes);
//  - other drivers: the ODBC reading; a value that holds ';' or a brace,
//    begins with '"' or has blanks at either end goes in braces with every
//    '}' doubled, any other plain.

#include <string>
#include <string_view>
#include <vector>

#include "connection/ConnectionCheck.h"

namespace feedreader {

struct DriverItem {
    std::string key;    // as written, blanks around it left out
    std::string value;  // as the driver takes it
};

struct DriverReading {
    std::vector<DriverItem> manager;  // the first Driver and DSN items, as the driver manager reads them
    std::vector<DriverItem> items;    // every other item, as the driver reads it, in order
    std::string refusal;              // why the text cannot be read for sure; empty when it can
};

DriverReading readForDriver(std::string_view text, DriverFamily family);

// The string the reader opens for `reading` (without the items the reader
// adds itself).
std::string writeForDriver(const DriverReading& reading, DriverFamily family);

}  // namespace feedreader
