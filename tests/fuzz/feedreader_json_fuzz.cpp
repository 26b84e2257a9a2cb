// The JSON reader's path, row range and answer writer over arbitrary input:
// line 1 is the path, line 2 "from num mode key", the rest the document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "json/JsonReader.h"
#include "reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::HeadedInput input = fuzz::splitHead(data, size, 2);
    (void)feedreader::parsePath(std::string(reinterpret_cast<const char*>(data), size));
    feedreader::ReaderOptions o = fuzz::readerOptions(input.head[1]);
    o.XPATH = input.head[0];

    feedreader::JsonDocument doc;
    std::string error, answer;
    if (!feedreader::parseDocument(input.document, doc, error)) return 0;
    feedreader::writeAnswer(doc, o, answer, error);
    return 0;
}
