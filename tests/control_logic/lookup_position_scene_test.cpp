// FeedLookup on a value list, run by kestra-host: a position is a whole
// number inside the list; any other value ("seven", "x2", empty, 2.5) finds
// nothing, like a position outside the list, and the target keeps its text
// (it once read as position 0 and showed the first element).
#include <fstream>
#include <ostream>
#include <string>

#include "test_support/host_process.h"

namespace {

std::string sceneText(const std::string& pick) {
    return R"({ "scene": "Test/LookupPosition",
  "functions": [ { "plugin": "Fontis", "params": { "UpdateOnLoad": true,
                   "Data": "readings[0-2]=12,17,9;picked=none;pick=)" +
           pick + R"(;" } } ],
  "containers": [
    { "name": "Readings", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "readings[3]" } } ],
      "children": [ { "name": "R0" }, { "name": "R1" }, { "name": "R2" } ] },
    { "name": "Picked",
      "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": "pick", "source": "readings", "target": "picked" } },
                     { "plugin": "FeedText", "params": { "FieldName": "picked" } } ] } ] }
)";
}

struct Case {
    const char* pick;
    const char* shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "pick=\"" << c.pick << "\""; }

class LookupPosition : public ::testing::TestWithParam<Case> {};

TEST_P(LookupPosition, OnlyAWholeNumberInsideTheListFindsAnElement) {
    const Case c = GetParam();
    std::ofstream("scene.json") << sceneText(c.pick);
    const std::string out = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--frames", "1", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    EXPECT_NE(out.find(std::string("[frame 0] Picked: geometry TEXT.text: \"") + c.shown + "\"\n"), std::string::npos)
        << "pick=" << c.pick << "\n"
        << out;
}

INSTANTIATE_TEST_SUITE_P(Values, LookupPosition,
                         ::testing::Values(Case{"1", "17"}, Case{"2", "9"}, Case{" 0 ", "12"}, Case{"seven", "none"},
                                           Case{"x2", "none"}, Case{"2x", "none"}, Case{"", "none"},
                                           Case{"2.5", "none"}, Case{"3", "none"}, Case{"-1", "none"}));

}  // namespace
