// What the reader fuzz targets share: the input cut into its header lines and
// the document after them, and the reader options a header line gives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/CommandText.h"

namespace fuzz {

struct HeadedInput {
    std::vector<std::string> head;  // the first lines, each without its line feed
    std::string document;           // everything after them
};

inline HeadedInput splitHead(const uint8_t* data, size_t size, int headLines) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    HeadedInput out;
    std::size_t used = 0;
    for (int i = 0; i < headLines; ++i) {
        std::string line;
        std::getline(in, line);
        used += line.size() + 1;
        out.head.push_back(std::move(line));
    }
    out.document = input.substr(std::min(input.size(), used));
    return out;
}

// Options for table "T" with ";" between fields and the rows of the line
// "from num mode [more...] key": `more` numbers stand between mode and key.
inline feedreader::ReaderOptions readerOptions(const std::string& rows, std::vector<long long>* more = nullptr) {
    feedreader::ReaderOptions o;
    o.TABLE = "T";
    o.FIELDS_DELIMITER = ";";
    std::istringstream numbers(rows);
    long long from = 0, num = 0, mode = 0;
    numbers >> from >> num >> mode;
    if (more != nullptr)
        for (long long& n : *more) numbers >> n;
    numbers >> o.KEY;
    o.FROM_ROW = static_cast<std::int32_t>(from);
    o.NUM_ROWS = static_cast<std::int32_t>(num);
    o.TGT_MODE = static_cast<std::int32_t>(mode % 6);
    return o;
}

}  // namespace fuzz
