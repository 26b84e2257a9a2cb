// Values substituted into an action's assignment that hold a comma or a
// semicolon, in a scene run by kestra-host and fed datagrams on loopback: the
// language reads them as ever (a comma separates items, a semicolon would end
// the statement, which is then skipped), and the console says so once for
// each, after the plug-in and its container, with the copy that takes the
// value whole. A comma in a value the author quoted, or written into a
// destination with a range (which asks for items), is no news; a semicolon
// is refused wherever it stands. A copy takes either whole.
#include <iterator>
#include <string>

#include "test_support/listening_run.h"

namespace {

// A container with a text showing `shows` and a FeedAction on "src" running `action`.
std::string acting(const std::string& container, const std::string& shows, const std::string& action) {
    return R"({ "name": ")" + container + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
           shows + R"(" } }, { "plugin": "FeedAction", "params": { "FieldName": "src", "Action": ")" + action +
           R"(" } } ] })";
}

std::string afterPort() {
    return R"( } } ],
  "containers": [
    )" + acting("Plain", "plain", "plain=$(src);") +
           ",\n    " + acting("Quoted", "quoted", R"(quoted=\"\"$(src)\"\";)") + ",\n    " +
           acting("Whole", "whole", "C whole=src;") + ",\n    " +
           R"({ "name": "Two", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "two[2]" } },
        { "plugin": "FeedAction", "params": { "FieldName": "src", "Action": "two[0-1]=$(src);" } } ],
      "children": [ { "name": "First", "geometry": { "type": "TEXT", "params": { "text": "" } } },
                    { "name": "Second", "geometry": { "type": "TEXT", "params": { "text": "" } } } ] }
  ] }
)";
}

const char* const kBeforePort = R"({ "scene": "Test/SubstitutedValues",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )";

// What is said, once each, after "FeedAction on container ".
const char* const kSaid[] = {
    "\"Plain\": in the assignment \"plain=$(src)\", the value of \"src\" holds \",\", which separates items: a "
    "field of one element keeps only \"Delays on lines 4\"; \"C plain=src\" copies it whole\n",
    "\"Plain\": the assignment \"plain=$(src)\" is skipped: the value of \"src\" holds \";\", which would end "
    "the statement; \"C plain=src\" copies it whole\n",
    "\"Quoted\": the assignment \"quoted=\\\"\\\"$(src)\\\"\\\"\" is skipped: the value of \"src\" holds "
    "\";\", which would end the statement\n",
    "\"Two\": the assignment \"two[0-1]=$(src)\" is skipped: the value of \"src\" holds \";\", which would end "
    "the statement\n",
};

TEST(SubstitutedValues, ACommaOrSemicolonInAValueIsSaidOnceWithItsPlugInAndContainer) {
    fontis_test::ListeningRun run("scene.json", kBeforePort, afterPort());
    ASSERT_TRUE(run.loaded()) << run.output();

    // A comma: the plain assignment keeps the first item, the others the whole.
    ASSERT_TRUE(run.send(R"(src=""Delays on lines 4, 7 and 12"";)",
                         "Whole: geometry TEXT.text: \"\" -> \"Delays on lines 4, 7 and 12\""))
        << run.output();
    for (const char* shown : {"Plain: geometry TEXT.text: \"\" -> \"Delays on lines 4\"",
                              "Quoted: geometry TEXT.text: \"\" -> \"Delays on lines 4, 7 and 12\"",
                              "Two/First: geometry TEXT.text: \"\" -> \"Delays on lines 4\"",
                              "Two/Second: geometry TEXT.text: \"\" -> \" 7 and 12\""})
        EXPECT_TRUE(run.waitFor(shown)) << shown << "\n" << run.output();
    ASSERT_TRUE(run.send(R"(src=""Delays on lines 5, 8"";)",
                         "Plain: geometry TEXT.text: \"Delays on lines 4\" -> \"Delays on lines 5\""))
        << run.output();

    // A semicolon: the plain assignment is skipped; the copy takes the value.
    ASSERT_TRUE(run.send(R"(src=""Storm; all lines"";)",
                         "Whole: geometry TEXT.text: \"Delays on lines 5, 8\" -> \"Storm; all lines\""))
        << run.output();
    ASSERT_TRUE(run.send(R"(src=""Storm; some lines"";)",
                         "Whole: geometry TEXT.text: \"Storm; all lines\" -> \"Storm; some lines\""))
        << run.output();
    EXPECT_EQ(run.output().find("Plain: geometry TEXT.text: \"Delays on lines 5\" ->"), std::string::npos)
        << run.output();

    // Each said once; the copy and the comma in the quoted and ranged
    // assignments say nothing.
    for (const char* said : kSaid) {
        EXPECT_EQ(fontis_test::occurrences(run.output(), std::string("FeedAction on container ") + said), 1u)
            << said << "\n"
            << run.output();
    }
    EXPECT_EQ(fontis_test::occurrences(run.output(), "FeedAction on container "), std::size(kSaid)) << run.output();
    EXPECT_EQ(run.output().find("DataExpression"), std::string::npos) << run.output();
}

}  // namespace
