#pragma once
// Options, document helpers and handlers the XML and HTML reader tests share.

#include <fstream>
#include <sstream>
#include <string>

#include "common/CommandText.h"
#include "common/ReaderLog.h"
#include "markup/HtmlReader.h"
#include "markup/XmlReader.h"

namespace xml_test {

inline std::string dataPath(const std::string& name) { return std::string(FEEDREADER_XML_DATA) + "/" + name; }

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string dataText(const std::string& name) { return fileText(dataPath(name)); }

inline feedreader::ReaderOptions options(const std::string& xpath, int mode, const std::string& key = "name") {
    feedreader::ReaderOptions o;
    o.MODE = "XML";
    o.XPATH = xpath;
    o.KEY = key;
    o.TABLE = "People";
    o.TGT_MODE = mode;
    o.NUM_ROWS = feedreader::kAllRows;
    o.VARSPREFIX = "R_";
    o.FIELDS_DELIMITER = "|";
    return o;
}

// An HTML page's options: the table chosen by `sheet` (the first one when
// empty), its rows from `fromRow` (1 is below the header row).
inline feedreader::ReaderOptions htmlOptions(int mode, const std::string& key, const std::string& sheet = "",
                                             int fromRow = 1) {
    feedreader::ReaderOptions o = options("", mode, key);
    o.MODE = "HTML";
    o.SHEET = sheet;
    o.FROM_ROW = fromRow;
    return o;
}

// The XML and HTML handlers with one log in the working folder.
struct Readers {
    explicit Readers(feedreader::TransferLimits limits = {}) : xml(log, limits), html(log, limits) {}
    feedreader::ReaderLogger log{".", {}};
    feedreader::XMLHandler xml;
    feedreader::HTMLHandler html;
};

}  // namespace xml_test
