// What a typed path in a datagram makes, and what it leaves, in a scene run by
// kestra-host with the datagrams shown (DebugUDP): a statement that made a
// field and then wrote nothing says what it made, and one whose path goes on
// past a value says where; a typed path that would
// change a FeedTable's keyed table leaves it and says so, a table segment of
// another type too, and the table keeps its rows; the table's own type names
// it, and the row it writes is found and shown.
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/listening_run.h"

namespace fs = std::filesystem;

namespace {

TEST(PoolTypedPathRun, SaysWhatItMadeAndLeavesATable) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "types.ft") << "Team = { string name; string score=0; };\nRace = { string lap; };\n";
    fontis_test::ListeningRun run((work / "typed.json").string(), R"({
  "scene": "Test/Typed",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "DebugUDP": true, "UDPHost": "127.0.0.1",
                                                   "UDPPort": )",
                                  R"( } } ],
  "containers": [
    { "name": "Standings", "functions": [ { "plugin": "FeedTable",
        "params": { "TableName": "standings", "TypeStr": "Team" } } ] },
    { "name": "Lead", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": "pick", "source": "standings",
                                                          "attribute": "score", "target": "leadscore" } },
                     { "plugin": "FeedText", "params": { "FieldName": "leadscore" } } ] } ] })",
                                  {"FT_OBJECTS_FILE=" + (work / "types.ft").string()});
    ASSERT_TRUE(run.loaded()) << run.output();
    const struct {
        const char* datagram;
        const char* said;
    } cases[] = {
        {"string:arr[3]=q;",
         "Fontis UDP: statement \"string:arr[3]=q\" made \"arr\", a value of 1 element, and changed nothing else: "
         "index 3 is out of range, \"arr\" has 1 element\n"},
        // A path that ends with "/" after a value is told as such.
        {"arr/=6;",
         "Fontis UDP: statement \"arr/=6\" changed nothing: \"arr\" is a value, and the \"/\" after it names no "
         "field\n"},
        {"Team:away/nmae=1;",
         "Fontis UDP: statement \"Team:away/nmae=1\" made \"away\", an object of type Team, and changed nothing "
         "else: field \"Team:away/nmae\" does not exist\n"},
        {"string:standings=1;",
         "Fontis UDP: statement \"string:standings=1\" changed nothing: the keyed table \"standings\" of Team "
         "objects stays as it is: a typed path (\"string:\") changes no table; name it without a type "
         "(\"standings[key]={{...}}\" writes the object under key, and makes it when missing)\n"},
        {"Team:standings[lions]={{score=3}};pick=lions;", "Lead: geometry TEXT.text: \"\" -> \"3\"\n"},
        {"DataHashTable:standings:Race[bears]={{lap=1}};",
         "Fontis UDP: statement \"DataHashTable:standings:Race[bears]={{lap=1}}\" changed nothing: the keyed table "
         "\"standings\" of Team objects stays as it is: a typed path (\"DataHashTable:standings:Race\") changes no "
         "table; name it without a type (\"standings[key]={{...}}\" writes the object under key, and makes it when "
         "missing)\n"},
        // The row is still of Team: its score is written and looked up.
        {"standings[lions]={{score=8}};pick=lions;", "Lead: geometry TEXT.text: \"3\" -> \"8\"\n"},
    };
    for (const auto& c : cases) EXPECT_TRUE(run.send(c.datagram, c.said)) << c.said << run.output();
}

}  // namespace
