// The HTML table reader over arbitrary input: line 1 is SHEET, line 2
// "from num mode key", the rest the page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "markup/HtmlReader.h"
#include "reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::HeadedInput input = fuzz::splitHead(data, size, 2);
    feedreader::ReaderOptions o = fuzz::readerOptions(input.head[1]);
    o.SHEET = input.head[0];

    std::string error, answer;
    feedreader::XmlDocument doc = feedreader::parseHtml(input.document, error);
    if (!doc) return 0;
    feedreader::writeHtmlAnswer(doc.get(), o, answer, error);
    return 0;
}
