/*
 * Answers a text request of ';'-separated field names by dumping each named field into a stream,
 * and ends the whole answer with a '\0' byte. DataRequestText and DataRequestCopy return that
 * answer, without the terminator, as a string or as a bounded C copy.
 */
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "budget/CommandBudget.h"
#include "command/CommandText.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/PoolDump.h"
#include "text/RangeText.h"

void DataNode::dumpData(const char* request, int, std::ostream& stream) {
    // A request's names are paths: typed segments in them create, within one budget.
    fontis_cmd::CommandTextScope budget;
    if (request) {
        std::string buffer(request);
        for (char* s = buffer.data(); s;) {
            char* rest = splitAt(s, ';');
            char* name = skipBlanks(s);
            // Empty names between separators are skipped.
            if (*name) dumpField(name, stream);
            s = rest;
        }
    }
    stream << '\0';
    stream.flush();
}

void DataNode::dumpField(char* name, std::ostream& stream) {
    char* range = nullptr;
    DataField* f = fontis_cmd::resolveNamedField(this, name, &range);
    if (!f) return;
    if (!range) {
        f->dump(stream, -1, -1, 1);
    } else if (DataHashTable::classType && f->isOfType(DataHashTable::classType)) {
        static_cast<DataHashTable*>(f)->dumpKeys(stream, range, 1);
    } else {
        const auto pieces = fontis_text::parseRange(range);
        // A range text without readable pieces dumps element 0 only, and a reversed piece dumps
        // only its from element.
        if (pieces.empty()) f->dump(stream, 0, 0, 1);
        for (const fontis_text::RangePiece& p : pieces) {
            const int from = static_cast<int>(p.from);
            const int to = static_cast<int>(p.single ? p.from : std::max(p.to, p.from));
            f->dump(stream, from, to, 1);
        }
    }
    stream << '\n';
}

std::string DataRequestText(DataNode* node, const char* request) {
    if (!node) return std::string();
    std::ostringstream out;
    node->dumpData(request, 0, out);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::size_t DataRequestCopy(DataNode* node, const char* request, char* out, std::size_t capacity) {
    const std::string text = DataRequestText(node, request);
    if (out && capacity > 0) {
        // At most capacity - 1 bytes are copied and then terminated, and the full length is
        // returned, so capacity 4 on abcdef stores abc and returns 6.
        const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return text.size();
}
