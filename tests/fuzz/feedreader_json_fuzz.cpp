// The JSON reader's path, row range and answer writer over arbitrary input:
// line 1 is the path, line 2 "from num mode key", the rest the document.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::string path, range;
    std::getline(in, path);
    std::getline(in, range);
    const std::size_t used = std::min(input.size(), path.size() + range.size() + 2);
    const std::string document = input.substr(used);

    (void)feedreader::parsePath(input);
    feedreader::ReaderOptions o;
    o.XPATH = path;
    o.TABLE = "T";
    o.FIELDS_DELIMITER = ";";
    std::istringstream numbers(range);
    long long from = 0, num = 0, mode = 0;
    numbers >> from >> num >> mode >> o.KEY;
    o.FROM_ROW = static_cast<std::int32_t>(from);
    o.NUM_ROWS = static_cast<std::int32_t>(num);
    o.TGT_MODE = static_cast<std::int32_t>(mode % 6);
    feedreader::Json root;
    std::string error, answer;
    if (!feedreader::parseDocument(document, root, error)) return 0;
    feedreader::writeAnswer(root, o, answer, error);
    return 0;
}
