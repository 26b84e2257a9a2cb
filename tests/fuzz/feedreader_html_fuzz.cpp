// The HTML table reader over arbitrary input: line 1 is SHEET, line 2
// "from num mode key", the rest the page.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "HtmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::string sheet, range;
    std::getline(in, sheet);
    std::getline(in, range);
    const std::size_t used = std::min(input.size(), sheet.size() + range.size() + 2);
    const std::string page = input.substr(used);

    feedreader::ReaderOptions o;
    o.SHEET = sheet;
    o.TABLE = "T";
    o.FIELDS_DELIMITER = ";";
    std::istringstream numbers(range);
    long long from = 0, num = 0, mode = 0;
    numbers >> from >> num >> mode >> o.KEY;
    o.FROM_ROW = static_cast<std::int32_t>(from);
    o.NUM_ROWS = static_cast<std::int32_t>(num);
    o.TGT_MODE = static_cast<std::int32_t>(mode % 6);

    std::string error, answer;
    feedreader::XmlDocument doc = feedreader::parseHtml(page, error);
    if (!doc) return 0;
    feedreader::writeHtmlAnswer(doc.get(), o, answer, error);
    return 0;
}
