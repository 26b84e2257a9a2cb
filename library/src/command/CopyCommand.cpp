// Copy texts: "dst = src; ..." copies values from field to field.
#include <algorithm>
#include <string>
#include <vector>

#include "budget/CommandBudget.h"
#include "command/CommandText.h"
#include "fontis/DataNode.h"
#include "text/RangeText.h"

namespace {

// First piece of a range as from..to (to never below from); whole field without range.
void valueSpan(DataField* f, const char* range, int& from, int& to) {
    // An empty field gives to = -1, a span of zero elements.
    if (!range) {
        from = 0;
        to = f->getSize() - 1;
        return;
    }
    const auto pieces = fontis_text::parseRange(range);
    // A range that parses to no pieces gives the empty span 0..-1.
    if (pieces.empty()) {
        from = 0;
        to = -1;
        return;
    }
    const auto& p = pieces.front();
    // Only the first piece counts; a negative start becomes 0, and a piece whose end is below its
    // start collapses to its start.
    from = static_cast<int>(std::max<long long>(p.from, 0));
    to = static_cast<int>(std::max<long long>(p.single ? p.from : p.to, from));
}

}  // namespace

void DataNode::parseCopyCommand(const char* text) {
    // executeCopyCommand opens its own scope too, which nests into this one, so all statements
    // charge one budget.
    fontis_cmd::CommandTextScope budget;
    if (!text) return;
    // Statements are cut in place, so the caller's const text is copied first.
    std::string buffer(text);
    fontis_cmd::forEachStatement(buffer.data(), [&](char* stmt, char*) { executeCopyCommand(stmt); });
}

void DataNode::executeCopyCommand(char* statement) {
    fontis_cmd::CommandTextScope budget;
    if (!statement) return;
    char* srcText = splitAt(statement, '=');
    // A statement without a source part does nothing.
    if (!srcText) return;
    char* dstPath = fontis_cmd::trimPathInPlace(statement);
    char* srcPath = fontis_cmd::trimPathInPlace(srcText);
    // Ranges are cut off before resolving, so getField sees bare paths.
    char* dstRange = fontis_cmd::rangeOfPath(dstPath, true);
    char* srcRange = fontis_cmd::rangeOfPath(srcPath, true);

    DataField* dst = getField(dstPath, 0, 1);
    if (!dst) return;
    // Resolving the source can retype an object and so delete the destination.
    BusyScope hold(dst);
    DataField* src = getField(srcPath, 0, 1);
    if (!src || hold.deleted()) return;
    const bool dstNode = dst->isOfType(DataNode::getClassType());
    const bool srcNode = src->isOfType(DataNode::getClassType());

    if (dstNode && srcNode) {
        std::vector<DataField*> dsts, srcs;
        if (dstRange)
            static_cast<DataNode*>(dst)->getFieldsByRange(dstRange, &dsts);
        else
            dsts.push_back(dst);
        if (srcRange)
            static_cast<DataNode*>(src)->getFieldsByRange(srcRange, &srcs);
        else
            srcs.push_back(src);
        // An empty side has nothing to pair with.
        if (dsts.empty() || srcs.empty()) return;
        for (size_t i = 0; i < dsts.size(); ++i) {
            // With fewer sources than destinations the last source repeats, so three destinations
            // and one source each get that source; extra sources are ignored.
            DataField* s = srcs[std::min(i, srcs.size() - 1)];
            if (dsts[i] && s) dsts[i]->copyData(s, 0, 0, -1);
        }
        return;
    }
    // A node paired with a value copies nothing.
    if (dstNode || srcNode) return;

    int sFrom, sTo, dFrom, dTo;
    valueSpan(src, srcRange, sFrom, sTo);
    valueSpan(dst, dstRange, dFrom, dTo);
    // The shorter span wins: source 2..5 into destination 0..9 copies 4 elements, starting at
    // destination 0.
    const int count = std::min(sTo - sFrom + 1, dTo - dFrom + 1);
    // An empty span on either side gives a count of 0 or less and skips the copy.
    if (count <= 0) return;
    dst->copyData(src, sFrom, dFrom, count);
}
