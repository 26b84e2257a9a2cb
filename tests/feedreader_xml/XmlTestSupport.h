#pragma once
// Options and document helpers the XML and HTML reader tests share.

#include <fstream>
#include <sstream>
#include <string>

#include "CommandText.h"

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

}  // namespace xml_test
