// Connection strings over arbitrary bytes: the key lookup, the Excel provider
// test and the redaction of passwords; the same bytes as a decimal a
// database wrote and as a query whose statements are counted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandText.h"
#include "ExcelSource.h"
#include "PostgresStatement.h"
#include "ReaderText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)feedreader::isExcelConnection(text);
    (void)feedreader::connectionValue(text, "Data Source");
    const std::string shown = feedreader::redactSecrets(text);
    (void)feedreader::connectionValue(shown, "Pwd");
    (void)feedreader::decimalText(text);
    (void)feedreader::isSinglePostgresStatement(text);
    return 0;
}
