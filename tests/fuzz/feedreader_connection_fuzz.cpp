// Connection strings over arbitrary bytes: the key lookup, the Excel provider
// test, the redaction of passwords and the refusal of items that load code;
// the same bytes as a decimal a database wrote and as a query whose
// statements are counted, whose kind is judged and whose sheet tables
// are found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandText.h"
#include "ConnectionCheck.h"
#include "ExcelSource.h"
#include "ReaderText.h"
#include "SqlStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)feedreader::isExcelConnection(text);
    (void)feedreader::connectionValue(text, "Data Source");
    const std::string shown = feedreader::redactSecrets(text);
    (void)feedreader::connectionValue(shown, "Pwd");
    (void)feedreader::decimalText(text);
    (void)feedreader::isSinglePostgresStatement(text);
    (void)feedreader::sqliteQueryRefusal(text);
    (void)feedreader::tablesOf(text);
    (void)feedreader::refusedConnection(text, {"SQLite3"});
    return 0;
}
