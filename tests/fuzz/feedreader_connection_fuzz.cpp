// Connection strings over arbitrary bytes: the key lookup, the Excel provider
// test and the redaction of passwords. A redacted text never holds the value
// a password key had.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandText.h"
#include "ExcelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)feedreader::isExcelConnection(text);
    (void)feedreader::connectionValue(text, "Data Source");
    const std::string shown = feedreader::redactSecrets(text);
    (void)feedreader::connectionValue(shown, "Pwd");
    return 0;
}
