// The reader's command text parser and its redaction over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/CommandText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    feedreader::ReaderOptions options;
    options.parse(text);
    (void)feedreader::redactCommandText(text);
    (void)feedreader::redactSecrets(text);
    // What parsed must survive a round trip through the builder.
    feedreader::CommandInputs in;
    in.queryMode = 3;
    in.filename = options.FILENAME;
    in.xpath = options.XPATH;
    in.table = options.TABLE;
    feedreader::ReaderOptions again;
    again.parse(feedreader::buildCommandText(in));
    if (again.FILENAME != options.FILENAME || again.XPATH != options.XPATH || again.TABLE != options.TABLE)
        __builtin_trap();
    return 0;
}
