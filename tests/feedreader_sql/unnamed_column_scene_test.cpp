// A column whose name is no field name ("Temp C"), in scenes run by
// kestra-host: a workbook reader and a database reader say once, on the
// console, that the column is not read, with the rule for field names and the
// way to name it; the workbook's column named in "Fields to read" is read
// under that name; a shape that writes no column names says nothing. Of
// several such columns, the value the notice gives for Fields to read, and
// the names it gives for AS in a query, read them all as given: none a
// keyword unquoted, none twice, none a column's read under its own name.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// The reads of the container NAME that the reader logs in `folder` have
// begun (a reader logs at INFO the command of each read it begins).
std::size_t readsBegun(const fs::path& folder, const std::string& name) {
    return fontis_test::occurrences(reader_scene::folderLogs(folder), "TABLE |" + name + "| ");
}

// Reads the host's output until the containers have begun `more` reads each
// after `begun` (one count per container, in their order); false when that
// takes more than two minutes.
bool waitForReads(fontis_test::HostProcess& host, const fs::path& folder, const std::vector<std::string>& names,
                  const std::vector<std::size_t>& begun, std::size_t more) {
    for (int tick = 0; tick < 1200; ++tick) {
        bool all = true;
        for (std::size_t i = 0; i < names.size(); ++i) all = all && readsBegun(folder, names[i]) >= begun[i] + more;
        if (all) return true;
        host.readFor(100);
    }
    return false;
}

// The rule's words after the column or columns.
std::string rule(bool one) {
    return std::string(one ? "gives no field and is not read" : "give no field and are not read") +
           ": a field name holds no blank, no control character and none of ' \" ; = , { } / [ ] * :. ";
}

}  // namespace

TEST(ReaderUnnamedColumnScene, AColumnNoFieldCanTakeIsSaidOnceWithTheWayToNameIt) {
    const fs::path work = fs::current_path();
    for (const auto& e : fs::directory_iterator(work))
        if (e.path().extension() == ".log") fs::remove(e.path());  // of an earlier run
    using namespace std::string_literals;
    workbook_file::write(work / "weather.xlsx", {{"Weather", {{"City"s, "Temp C"s}, {"Oslo"s, 21.0}}}});
    fs::remove(work / "weather.db");
    sqlite_file::run(work / "weather.db",
                     "CREATE TABLE wx (city TEXT, temp REAL); INSERT INTO wx VALUES ('Oslo', 21);");
    // Each read is logged, so the test can wait for reads.
    const std::string workbook = R"("queryMode": 0, "filename": "weather.xlsx", "sheet": "Weather", "logLevel": 3)";
    const std::string sheetSaid = "the column \"Temp C\" " + rule(true) +
                                  "Rename the header in the workbook, or name the column in Fields to read (range), "
                                  "as in \"[City], [Temp C] AS TempC\".";
    const std::string querySaid =
        "the column \"Temp C\" " + rule(true) + "Give it a name with AS in the query (AS TempC).";
    std::vector<std::string> containers = {
        structureReader("Sheet", workbook, {"City"}),
        structureReader("Named", workbook + R"(, "range": "[City], [Temp C] AS TempC")", {"City", "TempC"}),
        structureReader("Query",
                        reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "weather.db").string(),
                                                "SELECT city AS City, temp AS \"Temp C\" FROM wx") +
                            R"(, "logLevel": 3)",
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
    // A reader begins a read only once the last one's answer is in: three
    // more begun are two more answered.
    const std::vector<std::string> repeating = {"Sheet", "Query"};
    const std::vector<std::size_t> begun = {readsBegun(work, "Sheet"), readsBegun(work, "Query")};
    ASSERT_TRUE(waitForReads(host, work, repeating, begun, 3)) << host.output;
    host.readFor(100);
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
    // Each read is logged, so the test can wait for reads.
    const std::string workbook = R"("queryMode": 0, "filename": "prices.xlsx", "sheet": "Prices", "logLevel": 3)";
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
    // Three more reads begun are two more answered, each without the notice.
    ASSERT_TRUE(waitForReads(host, work, {"Renamed"}, {readsBegun(work, "Renamed")}, 3)) << host.output;
    EXPECT_EQ(host.output.find("FeedReader on container \"Renamed\": the column"), std::string::npos) << host.output;
}

// Headers whose letters make a keyword ("Order"), the same name twice
// ("TempC") or the name of a column read as it is ("TempC2"): the names the
// notice gives read each column under a field of its own, from a workbook
// through Fields to read and from a database through AS in its query.
TEST(ReaderUnnamedColumnScene, TheNamesGivenReadEveryColumnAsGiven) {
    const fs::path work = fs::current_path();
    using namespace std::string_literals;
    workbook_file::write(
        work / "orders.xlsx",
        {{"Orders", {{"City"s, "Order #"s, "Temp C"s, "Temp (C)"s, "TempC2"s}, {"Oslo"s, 17.0, 21.0, 22.0, 23.0}}}});
    fs::remove(work / "orders.db");
    sqlite_file::run(work / "orders.db",
                     "CREATE TABLE o (city TEXT, n REAL, t1 REAL, t2 REAL, t3 REAL);"
                     "INSERT INTO o VALUES ('Oslo', 17, 21, 22, 23);");
    const std::string columns = "the columns \"Order #\", \"Temp C\", \"Temp (C)\" " + rule(false);
    const std::string value = R"([City], [TempC2], [Order #] AS "Order", [Temp C] AS TempC, [Temp (C)] AS TempC3)";
    const std::string workbook = R"("queryMode": 0, "filename": "orders.xlsx", "sheet": "Orders")";
    const auto query = [&](const std::string& names) {
        return reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "orders.db").string(),
                                       "SELECT city AS City, " + names + " FROM o");
    };
    struct Case {
        std::string source;  // the container told; "Renamed" and this name the one reading as told
        std::string told, renaming;
        std::string toldSays;
    } cases[] = {
        {"Sheet", workbook, workbook + R"(, "range": ")" + reader_scene::jsonText(value) + "\"",
         columns + "Rename the headers in the workbook, or name the columns in Fields to read (range), as in \"" +
             value + "\"."},
        {"Query", query(R"q(n AS "Order #", t1 AS "Temp C", t2 AS "Temp (C)", t3 AS TempC2)q"),
         query(R"(n AS "Order", t1 AS TempC, t2 AS TempC3, t3 AS TempC2)"),
         columns + R"(Give them names with AS in the query (AS "Order", AS TempC, AS TempC3).)"},
    };
    const std::vector<std::string> fields = {"City", "TempC2", "Order", "TempC", "TempC3"};
    std::vector<std::string> containers;
    for (const Case& c : cases) {
        containers.push_back(structureReader(c.source, c.told, {"City"}));
        containers.push_back(structureReader("Renamed" + c.source, c.renaming, fields));
    }
    std::ofstream(work / "orders.json") << reader_scene::sceneText("Test/Orders", containers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "orders.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    const std::vector<std::string> values = {"Oslo", "23", "17", "21", "22"};
    for (const Case& c : cases) {
        ASSERT_TRUE(host.waitFor(said(c.source, c.toldSays), 120)) << c.source << "\n" << host.output;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const std::string shown =
                "Renamed" + c.source + "/" + fields[f] + ": geometry TEXT.text: \"\" -> \"" + values[f] + "\"";
            EXPECT_TRUE(host.waitFor(shown, 120)) << shown << "\n" << host.output;
        }
    }
    EXPECT_EQ(host.output.find("FeedReader on container \"Renamed"), std::string::npos) << host.output;
}

// A column name is outside text: the notice shows its first 80 bytes (a
// query's column and a workbook's header alike), a password the cut ends
// hidden, and gives a short name to read it under.
TEST(ReaderUnnamedColumnScene, ALongColumnNameIsShownCutWithItsSecretsHidden) {
    const fs::path work = fs::current_path();
    const std::string password(60, 'w');
    const std::string column = std::string(64, 'c') + " see http://ann:" + password + "@dbhost/x";
    fs::remove(work / "long.db");
    sqlite_file::run(work / "long.db", "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('x');");
    workbook_file::write(work / "long.xlsx", {{"Long", {{column}, {std::string("x")}}}});
    // The first 80 bytes end inside the URL's password.
    const std::string shown = "the column \"" + std::string(64, 'c') + " see http://ann:...\" " + rule(true);
    const std::vector<std::pair<std::string, std::string>> readers = {
        {reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "long.db").string(),
                                 "SELECT v AS \"" + column + "\" FROM t"),
         shown + "Give it a name with AS in the query (AS " + std::string(30, 'c') + ")."},
        // The value for Fields to read would be longer than the parameter holds.
        {R"("queryMode": 0, "filename": "long.xlsx", "sheet": "Long")",
         shown + "Rename the header in the workbook, or name the column in Fields to read (range) with AS."},
    };
    std::vector<std::string> containers;
    for (std::size_t r = 0; r < readers.size(); ++r)
        containers.push_back(structureReader("Long" + std::to_string(r), readers[r].first, {"v"}));
    std::ofstream(work / "long.json") << reader_scene::sceneText("Test/Long", containers);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "long.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string());
    for (std::size_t r = 0; r < readers.size(); ++r)
        EXPECT_TRUE(host.waitFor(said("Long" + std::to_string(r), readers[r].second), 120)) << readers[r].second << "\n"
                                                                                            << host.output;
    EXPECT_EQ(host.output.find("wwww"), std::string::npos) << host.output;
}
