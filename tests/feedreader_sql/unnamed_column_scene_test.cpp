// A column whose name is no field name ("Temp C"), in scenes run by
// kestra-host: a workbook reader and a database reader say once, on the
// console, that the column is not read, with the rule for field names and the
// way to name it; the workbook's column named in "Fields to read" is read
// under that name; a shape that writes no column names says nothing. Of
// several such columns, the value the notice gives for Fields to read reads
// them all.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "SqliteFile.h"
#include "WorkbookFile.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;

namespace {

// A container NAME whose reader writes the structure NAME in the FeedStructure
// shape, re-reading every 0.5 s, and whose children show its members.
std::string structureReader(const std::string& name, const std::string& params,
                            const std::vector<std::string>& members) {
    std::string out = R"({ "name": ")" + name + R"(", "functions": [
        { "plugin": "FeedReader", "params": { )" +
                      params + R"(, "mode": 2, "table": ")" + name +
                      R"(", "autoLoad": true, "autoLoadInterval": 0.5 } },
        { "plugin": "FeedStructure", "params": { "FieldName": ")" +
                      name + R"(" } } ], "children": [ )";
    for (std::size_t m = 0; m < members.size(); ++m)
        out += (m ? ", " : "") + std::string(R"({ "name": ")") + members[m] +
               R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
          "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
               members[m] + R"(" } } ] })";
    return out + " ] }";
}

std::string said(const std::string& container, const std::string& line) {
    return "FeedReader on container \"" + container + "\": " + line + "\n";
}

}  // namespace

TEST(ReaderUnnamedColumnScene, AColumnNoFieldCanTakeIsSaidOnceWithTheWayToNameIt) {
    const fs::path work = fs::current_path();
    using namespace std::string_literals;
    workbook_file::write(work / "weather.xlsx", {{"Weather", {{"City"s, "Temp C"s}, {"Oslo"s, 21.0}}}});
    fs::remove(work / "weather.db");
    sqlite_file::run(work / "weather.db",
                     "CREATE TABLE wx (city TEXT, temp REAL); INSERT INTO wx VALUES ('Oslo', 21);");
    const std::string workbook = R"("queryMode": 0, "filename": "weather.xlsx", "sheet": "Weather")";
    const std::string rule =
        "gives no field and is not read: a field name holds no blank, no control character and none of "
        "' \" ; = , { } / [ ] * :. ";
    const std::string sheetSaid = "the column \"Temp C\" " + rule +
                                  "Rename the header in the workbook, or name the column in Fields to read (range), "
                                  "as in \"[City], [Temp C] AS TempC\".";
    const std::string querySaid = "the column \"Temp C\" " + rule + "Give it a name with AS in the query (AS TempC).";
    std::vector<std::string> containers = {
        structureReader("Sheet", workbook, {"City"}),
        structureReader("Named", workbook + R"(, "range": "[City], [Temp C] AS TempC")", {"City", "TempC"}),
        structureReader("Query",
                        reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "weather.db").string(),
                                                "SELECT city AS City, temp AS \"Temp C\" FROM wx"),
                        {"City"}),
        // The Data Field Array writes the key column's values, by no name.
        R"({ "name": "Values", "geometry": { "type": "TEXT", "params": { "text": "" } },
             "functions": [ { "plugin": "FeedReader", "params": { )" +
            workbook + R"(, "mode": 3, "key": "Temp C", "table": "temps",
                 "autoLoad": true, "autoLoadInterval": 0.5 } },
                            { "plugin": "FeedText", "params": { "FieldName": "temps" } } ] })",
    };
    std::ofstream(work / "wall.json") << reader_scene::sceneText("Test/Wall", containers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "wall.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    const std::vector<std::string> shown = {
        said("Sheet", sheetSaid),
        said("Query", querySaid),
        "Sheet/City: geometry TEXT.text: \"\" -> \"Oslo\"",
        "Named/TempC: geometry TEXT.text: \"\" -> \"21\"",
        "Query/City: geometry TEXT.text: \"\" -> \"Oslo\"",
        "Values: geometry TEXT.text: \"\" -> \"21\"",
    };
    for (const std::string& text : shown) ASSERT_TRUE(host.waitFor(text, 120)) << text << "\n" << host.output;
    // Several reads more say it no more; the other readers read every column.
    host.readFor(2500);
    EXPECT_EQ(fontis_test::occurrences(host.output, said("Sheet", sheetSaid)), 1u) << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, said("Query", querySaid)), 1u) << host.output;
    // (A loaded machine may drop a request of theirs, and say so.)
    for (const char* quiet : {"Named", "Values"})
        EXPECT_EQ(host.output.find("FeedReader on container \"" + std::string(quiet) + "\": the column"),
                  std::string::npos)
            << host.output;
}

TEST(ReaderUnnamedColumnScene, TheValueGivenForSeveralColumnsReadsThem) {
    const fs::path work = fs::current_path();
    using namespace std::string_literals;
    // A '$' at the end of a bracketed name would name a sheet: that column is
    // named in quotes.
    workbook_file::write(work / "prices.xlsx",
                         {{"Prices", {{"City"s, "Price $"s, "Wind km/h"s, "1st"s}, {"Oslo"s, 7.0, 12.0, "yes"s}}}});
    const std::string workbook = R"("queryMode": 0, "filename": "prices.xlsx", "sheet": "Prices")";
    const std::string value = R"([City], [1st], "Price $" AS Price, [Wind km/h] AS Windkmh)";
    const std::string told =
        "FeedReader on container \"Prices\": the columns \"Price $\", \"Wind km/h\" give no field and are not "
        "read: a field name holds no blank, no control character and none of ' \" ; = , { } / [ ] * :. Rename the "
        "headers in the workbook, or name the columns in Fields to read (range), as in \"" +
        value + "\".\n";
    const std::vector<std::string> containers = {
        structureReader("Prices", workbook, {"City", "1st"}),
        structureReader("Renamed", workbook + R"(, "range": ")" + reader_scene::jsonText(value) + "\"",
                        {"City", "1st", "Price", "Windkmh"}),
    };
    std::ofstream(work / "prices.json") << reader_scene::sceneText("Test/Prices", containers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "prices.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    for (const std::string& text : {told, "Renamed/Price: geometry TEXT.text: \"\" -> \"7\""s,
                                    "Renamed/Windkmh: geometry TEXT.text: \"\" -> \"12\""s})
        ASSERT_TRUE(host.waitFor(text, 120)) << text << "\n" << host.output;
    host.readFor(500);
    EXPECT_EQ(host.output.find("FeedReader on container \"Renamed\": the column"), std::string::npos) << host.output;
}

// A column name is outside text: the notice shows its first 80 bytes, a
// password the cut ends hidden, and gives a short name to read it under.
TEST(ReaderUnnamedColumnScene, ALongColumnNameIsShownCutWithItsSecretsHidden) {
    const fs::path work = fs::current_path();
    fs::remove(work / "long.db");
    sqlite_file::run(work / "long.db", "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('x');");
    const std::string password(60, 'w');
    const std::string column = std::string(64, 'c') + " see http://ann:" + password + "@dbhost/x";
    const std::vector<std::string> containers = {
        structureReader("Long",
                        reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "long.db").string(),
                                                "SELECT v AS \"" + column + "\" FROM t"),
                        {"v"})};
    std::ofstream(work / "long.json") << reader_scene::sceneText("Test/Long", containers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "long.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    const std::string told = "FeedReader on container \"Long\": the column \"" + std::string(64, 'c') + " see http:";
    ASSERT_TRUE(host.waitFor(told, 120)) << host.output;
    ASSERT_TRUE(host.waitFor("Give it a name with AS in the query (AS " + std::string(30, 'c') + ")", 120))
        << host.output;
    EXPECT_EQ(host.output.find("wwww"), std::string::npos) << host.output;
}
