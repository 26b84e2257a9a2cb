// The XML reader over arbitrary input: line 1 is the XPath, line 2
// "from num mode format srcformat key", line 3 the NAMESPACES list, the rest
// the document. The document is also converted from the payload form.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::string xpath, range, namespaces;
    std::getline(in, xpath);
    std::getline(in, range);
    std::getline(in, namespaces);
    const std::size_t used = std::min(input.size(), xpath.size() + range.size() + namespaces.size() + 3);
    const std::string document = input.substr(used);

    feedreader::ReaderOptions o;
    o.XPATH = xpath;
    o.NAMESPACES = namespaces;
    o.TABLE = "T";
    o.FIELDS_DELIMITER = ";";
    std::istringstream numbers(range);
    long long from = 0, num = 0, mode = 0, format = 0, source = 0;
    numbers >> from >> num >> mode >> format >> source >> o.KEY;
    o.FROM_ROW = static_cast<std::int32_t>(from);
    o.NUM_ROWS = static_cast<std::int32_t>(num);
    o.TGT_MODE = static_cast<std::int32_t>(mode % 6);
    o.TGT_OUTFORMAT = static_cast<std::int32_t>(format % 2);
    o.SRC_INFORMAT = static_cast<std::int32_t>(source % 2);

    std::string error, answer;
    feedreader::XmlDocument doc = feedreader::parseXml(document, error);
    if (!doc) return 0;
    feedreader::writeXmlAnswer(doc.get(), o, answer, error);
    feedreader::XmlDocument plain = feedreader::payloadToXml(doc.get(), error);
    if (plain) feedreader::writeXmlAnswer(plain.get(), o, answer, error);
    return 0;
}
