// The action runner's check of substituted values against the statement
// structure: the input is cut at 0x01 bytes into pieces that alternate between
// the author's text and substituted values; the action table's matching runs
// on the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ActionMatch.h"
#include "fontis_shared/PluginAction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DataExpression::Piece> pieces;
    std::size_t pos = 0;
    bool author = true;
    for (;;) {
        const std::size_t cut = text.find('\x01', pos);
        pieces.push_back({text.substr(pos, cut == std::string::npos ? std::string::npos : cut - pos), author});
        author = !author;
        if (cut == std::string::npos) break;
        pos = cut + 1;
    }
    (void)fontis::PluginAction::hostCommandProblem(pieces);

    const char* values[] = {"1", "ON", "2.5", ""};
    const char* actions[] = {"a=1", "b=1", "c=1", "d=1"};
    (void)feedactiontable::findMatchingEntry(values, actions, 4, true, text.c_str());
    (void)feedactiontable::findMatchingEntry(values, actions, 4, false, text.c_str());
    return 0;
}
