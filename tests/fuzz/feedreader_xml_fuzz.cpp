// The XML reader over arbitrary input: line 1 is the XPath, line 2
// "from num mode format srcformat key", line 3 the NAMESPACES list, the rest
// the document. The document is also converted from the payload form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "markup/XmlReader.h"
#include "reader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::HeadedInput input = fuzz::splitHead(data, size, 3);
    std::vector<long long> formats(2, 0);  // the answer's format, the source's format
    feedreader::ReaderOptions o = fuzz::readerOptions(input.head[1], &formats);
    o.XPATH = input.head[0];
    o.NAMESPACES = input.head[2];
    o.TGT_OUTFORMAT = static_cast<std::int32_t>(formats[0] % 2);
    o.SRC_INFORMAT = static_cast<std::int32_t>(formats[1] % 2);

    std::string error, answer;
    feedreader::XmlDocument doc = feedreader::parseXml(input.document, error);
    if (!doc) return 0;
    feedreader::writeXmlAnswer(doc.get(), o, answer, error);
    feedreader::XmlDocument plain = feedreader::payloadToXml(doc.get(), error);
    if (plain) feedreader::writeXmlAnswer(plain.get(), o, answer, error);
    return 0;
}
