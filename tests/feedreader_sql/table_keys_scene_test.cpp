// Keys as sports and transit data hold them ("Queen's Park", "St. Mirren",
// "Old Town"), in a scene run by kestra-host: each source (JSON, XML, HTML, a
// SQLite table, a workbook sheet) read into a FeedTable makes the row of every
// such key, which FeedLookup finds and FeedText shows. The rows of keys that no
// statement can carry ("Ayr; United") are left out, and the console says so
// once with their count and the first of them, while the others still land.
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

using Rows = std::vector<std::pair<std::string, int>>;  // a key and the number its row holds

// A league table with keys a statement carries, and two it cannot.
const Rows kTeams = {{"Ashby", 31},       {"Queen's Park", 30},    {"St. Mirren", 29}, {"Hamilton Academical", 28},
                     {"Ayr; United", 27}, {"Partick, Thistle", 26}};
const std::size_t kCarried = 4;  // the first four

void writeJson(const fs::path& path) {
    std::string text = R"({ "teams": [ )";
    for (std::size_t i = 0; i < kTeams.size(); ++i)
        text += (i ? ", " : "") + std::string(R"({ "team": ")") + kTeams[i].first + R"(", "points": )" +
                std::to_string(kTeams[i].second) + " }";
    std::ofstream(path) << text << " ] }";
}

void writeXml(const fs::path& path) {
    std::string text = "<teams>";
    for (const auto& [team, points] : kTeams)
        text += "<t><team>" + team + "</team><points>" + std::to_string(points) + "</points></t>";
    std::ofstream(path) << text << "</teams>";
}

void writeDatabase(const fs::path& path) {
    fs::remove(path);
    std::string sql = "CREATE TABLE league (team TEXT, points INTEGER);";
    for (const auto& [team, points] : kTeams) {
        std::string quoted;
        for (char c : team) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        sql += "INSERT INTO league VALUES ('" + quoted + "', " + std::to_string(points) + ");";
    }
    sqlite_file::run(path, sql);
}

void writeWorkbook(const fs::path& path) {
    workbook_file::Rows rows = {{std::string("team"), std::string("points")}};
    for (const auto& [team, points] : kTeams) rows.push_back({team, static_cast<double>(points)});
    workbook_file::write(path, {{"league", rows}});
}

// Departures keyed by destination: two with blanks, one no statement carries.
const Rows kDepartures = {{"Central", 5}, {"Old Town", 7}, {"Market Hall", 12}, {"Gate 2/3", 15}};

void writeHtml(const fs::path& path) {
    std::string text = "<html><body><table><tr><th>Destination</th><th>Due</th></tr>";
    for (const auto& [stop, due] : kDepartures)
        text += "<tr><td>" + stop + "</td><td>" + std::to_string(due) + "</td></tr>";
    std::ofstream(path) << text << "</table></body></html>";
}

// A source: the prefix of its containers and fields, the reader's parameters,
// the object type of its rows, the member shown, the rows whose keys carry,
// and what the console says of the others.
struct Source {
    std::string prefix, params, type, shown;
    Rows rows;
    std::string said;
};

std::string leftOut(const std::string& count, const std::string& first, bool one) {
    const std::string rule =
        ": a key is not blank, holds no control character and none of \" ; = , { } [ ] / :, and the table's path with "
        "it is at "
        "most 511 bytes.";
    if (one) return "1 " + count + " has a key no statement can carry (\"" + first + "\") and is not written" + rule;
    return "2 " + count + "s have keys no statement can carry and are not written (the first: \"" + first + "\")" +
           rule;
}

// For a source P: a FeedTable "Ptable" of its type; a reader writing into it in
// the default shape every half second, whose Post Update Action writes the
// looked-up keys again (so each lookup follows the table); and for each key a
// container "P<i>" whose FeedLookup finds the row's shown member and whose
// FeedText shows it.
std::vector<std::string> sourceContainers(const Source& s) {
    const std::string& p = s.prefix;
    std::string again;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const std::string key = p + std::to_string(i) + "Key";
        again += key + "=$(" + key + ");";
    }
    std::vector<std::string> out = {
        R"({ "name": ")" + p + R"(Table", "functions": [ { "plugin": "FeedTable", "params": { "TableName": ")" + p +
            R"(table", "TypeStr": ")" + s.type + R"(" } } ] })",
        R"({ "name": ")" + p + R"(Read", "functions": [ { "plugin": "FeedReader", "params": { )" + s.params +
            R"(, "table": ")" + p + R"(table", "postAction": ")" + reader_scene::jsonText(again) +
            R"(", "autoLoad": true, "autoLoadInterval": 0.5 } } ] })"};
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const std::string name = p + std::to_string(i);
        out.push_back(R"({ "name": ")" + name + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
            "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": ")" +
                      name + R"(Key", "source": ")" + p + R"(table", "attribute": ")" + s.shown + R"(", "target": ")" +
                      name + R"(Shown" } },
                           { "plugin": "FeedText", "params": { "FieldName": ")" +
                      name + R"(Shown" } } ] })");
    }
    return out;
}

TEST(ReaderTableKeysScene, KeysWithBlanksApostrophesAndDotsLandAndTheOthersAreSaidOnce) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "types.ft") << "Team = { string team; string points; };\n"
                                        "Departure = { string Destination; string Due; };\n";
    writeJson(work / "league.json");
    writeXml(work / "league.xml");
    writeDatabase(work / "league.db");
    writeWorkbook(work / "league.xlsx");
    writeHtml(work / "departures.html");

    const Rows teams(kTeams.begin(), kTeams.begin() + kCarried);
    const std::vector<Source> sources = {
        {"J", R"("queryMode": 3, "filename": "league.json", "xpath": "teams", "key": "team")", "Team", "points", teams,
         leftOut("record", "Ayr; United", false)},
        {"X", R"("queryMode": 2, "filename": "league.xml", "xpath": "/teams/t", "key": "team")", "Team", "points",
         teams, leftOut("row", "Ayr; United", false)},
        {"S",
         reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "league.db").string(),
                                 "SELECT team, points FROM league") +
             R"(, "key": "team")",
         "Team", "points", teams, leftOut("record", "Ayr; United", false)},
        {"W", R"("queryMode": 0, "filename": "league.xlsx", "sheet": "league", "key": "team")", "Team", "points", teams,
         leftOut("record", "Ayr; United", false)},
        {"H", R"("queryMode": 4, "filename": "departures.html", "fromRow": "1", "key": "Destination")", "Departure",
         "Due", Rows(kDepartures.begin(), kDepartures.begin() + 3), leftOut("row", "Gate 2/3", true)},
    };
    std::vector<std::string> containers;
    std::string keys;
    for (const Source& s : sources) {
        for (const std::string& c : sourceContainers(s)) containers.push_back(c);
        for (std::size_t i = 0; i < s.rows.size(); ++i)
            keys += s.prefix + std::to_string(i) + "Key=\"\"" + s.rows[i].first + "\"\";";
    }
    std::ofstream(work / "keys.json") << reader_scene::sceneText(
        "Test/Keys", containers,
        R"({ "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": ")" + reader_scene::jsonText(keys) +
            R"(" } })");
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "keys.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        work.string(), {"FT_OBJECTS_FILE=" + (work / "types.ft").string()});

    const auto said = [](const Source& s) {
        return "FeedReader on container \"" + s.prefix + "Read\": " + s.said + "\n";
    };
    for (const Source& s : sources) {
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const std::string shown = s.prefix + std::to_string(i) + ": geometry TEXT.text: \"\" -> \"" +
                                      std::to_string(s.rows[i].second) + "\"";
            EXPECT_TRUE(host.waitFor(shown, 120)) << s.rows[i].first << ": " << shown << "\n" << host.output;
        }
        EXPECT_TRUE(host.waitFor(said(s), 120)) << said(s) << host.output;
    }
    // Several reads more say it no more.
    host.readFor(2000);
    for (const Source& s : sources)
        EXPECT_EQ(fontis_test::occurrences(host.output, said(s)), 1u) << said(s) << host.output;
}

}  // namespace
