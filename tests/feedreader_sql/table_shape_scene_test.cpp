// The reader's default shape (FeedTable) in scenes run by kestra-host: a JSON
// file, a SQLite table and a workbook sheet, each read into a FeedTable whose
// rows FeedLookup finds and FeedText shows. The first answer makes the rows;
// a later one writes a changed value into the row it names and makes the row
// of a new key; a datagram makes a row the same way.
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ReaderScene.h"
#include "SqliteFile.h"
#include "test_support/complaint_lines.h"
#include "test_support/listening_run.h"

namespace fs = std::filesystem;

namespace {

using Clubs = std::vector<std::pair<int, std::string>>;

// A file written whole under another name first, so that no read finds half of it.
template <typename Write>
void replaceFile(const fs::path& path, Write write) {
    const fs::path fresh = path.string() + ".new";
    write(fresh);
    fs::rename(fresh, path);
}

void writeJson(const fs::path& path, const Clubs& clubs) {
    replaceFile(path, [&](const fs::path& to) {
        std::string text = R"({ "clubs": [ )";
        for (std::size_t i = 0; i < clubs.size(); ++i)
            text += (i ? ", " : "") + std::string(R"({ "id": )") + std::to_string(clubs[i].first) + R"(, "name": ")" +
                    clubs[i].second + R"(" })";
        std::ofstream(to) << text << " ] }";
    });
}

void writeWorkbook(const fs::path& path, const Clubs& clubs) {
    replaceFile(path, [&](const fs::path& to) {
        lxw_workbook* book = workbook_new(to.c_str());
        ASSERT_NE(book, nullptr);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "clubs");
        worksheet_write_string(sheet, 0, 0, "id", nullptr);
        worksheet_write_string(sheet, 0, 1, "name", nullptr);
        for (std::size_t i = 0; i < clubs.size(); ++i) {
            const auto row = static_cast<lxw_row_t>(i + 1);
            worksheet_write_number(sheet, row, 0, clubs[i].first, nullptr);
            worksheet_write_string(sheet, row, 1, clubs[i].second.c_str(), nullptr);
        }
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    });
}

// A source: the prefix of its containers and fields, and the reader's parameters.
struct Source {
    std::string prefix, params;
};

// The keys whose names a source's containers show: Prefix + One, Four, Three.
const std::pair<const char*, const char*> kShownKeys[] = {{"One", "1"}, {"Four", "4"}, {"Three", "3"}};

// For a source P: a FeedTable "Pclubs" of Club objects; a reader writing into it
// in the default shape, re-read every second (a loaded machine keeps up with
// three of them), whose Post Update Action writes the looked-up keys again (so
// each lookup follows the table); and for each shown key a container whose
// FeedLookup finds the row's name and whose FeedText shows it.
std::vector<std::string> sourceContainers(const Source& s) {
    const std::string& p = s.prefix;
    std::string again;
    for (const auto& [shown, key] : kShownKeys) again += p + shown + "Key=$(" + p + shown + "Key);";
    std::vector<std::string> out = {R"({ "name": ")" + p + R"(Table", "functions": [ { "plugin": "FeedTable",
            "params": { "TableName": ")" +
                                        p + R"(clubs", "TypeStr": "Club" } } ] })",
                                    R"({ "name": ")" + p +
                                        R"(Read", "functions": [ { "plugin": "FeedReader", "params": { )" + s.params +
                                        R"(, "key": "id", "table": ")" + p + R"(clubs", "postAction": ")" + again +
                                        R"(", "autoLoad": true, "autoLoadInterval": 1 } } ] })"};
    for (const auto& [shown, key] : kShownKeys) {
        const std::string name = p + shown;
        out.push_back(R"({ "name": ")" + name + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
            "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": ")" +
                      name + R"(Key", "source": ")" + p + R"(clubs", "attribute": "name", "target": ")" + name +
                      R"(Name" } },
                           { "plugin": "FeedText", "params": { "FieldName": ")" +
                      name + R"(Name" } } ] })");
    }
    return out;
}

std::string shown(const std::string& container, const std::string& from, const std::string& to) {
    return container + ": geometry TEXT.text: \"" + from + "\" -> \"" + to + "\"";
}

TEST(ReaderTableShapeScene, RowsOfEachSourceLandInTheTableAndOnScreen) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "types.ft") << "Club = { string id; string name; };\n";
    writeJson(work / "clubs.json", {{1, "Lions"}, {2, "Tigers"}});
    fs::remove(work / "clubs.db");
    sqlite_file::run(
        work / "clubs.db",
        "CREATE TABLE clubs (id INTEGER, name TEXT); INSERT INTO clubs VALUES (1, 'Lions'), (2, 'Tigers');");
    writeWorkbook(work / "clubs.xlsx", {{1, "Lions"}, {2, "Tigers"}});

    const std::vector<Source> sources = {
        {"J", R"("queryMode": 3, "filename": "clubs.json", "xpath": "clubs")"},
        {"S", reader_scene::sqlParams("Driver=SQLite3;Database=" + (work / "clubs.db").string(),
                                      "SELECT id, name FROM clubs ORDER BY id")},
        {"X", R"("queryMode": 0, "filename": "clubs.xlsx", "sheet": "clubs")"},
    };
    std::vector<std::string> containers;
    std::string keys;
    for (const Source& s : sources) {
        for (const std::string& c : sourceContainers(s)) containers.push_back(c);
        for (const auto& [shownName, key] : kShownKeys) keys += s.prefix + shownName + "Key=" + key + ";";
    }
    const std::string scene = reader_scene::sceneText("Test/Clubs", containers,
                                                      R"({ "plugin": "Fontis", "params": { "UpdateOnLoad": true,
        "Data": ")" + keys + R"(", "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": @PORT@ } })");
    const std::size_t at = scene.find("@PORT@");
    fontis_test::ListeningRun run((work / "clubs-scene.json").string(), scene.substr(0, at), scene.substr(at + 6),
                                  {"FT_OBJECTS_FILE=" + (work / "types.ft").string()});
    ASSERT_TRUE(run.loaded()) << run.output();

    // The first answers make the rows of keys 1 and 2; key 4 has none yet.
    for (const Source& s : sources) ASSERT_TRUE(run.waitFor(shown(s.prefix + "One", "", "Lions"))) << run.output();

    // The next answers change the name of key 1 and bring key 4.
    writeJson(work / "clubs.json", {{1, "Pumas"}, {2, "Tigers"}, {4, "Bears"}});
    sqlite_file::run(work / "clubs.db",
                     "UPDATE clubs SET name = 'Pumas' WHERE id = 1; INSERT INTO clubs VALUES (4, 'Bears');");
    writeWorkbook(work / "clubs.xlsx", {{1, "Pumas"}, {2, "Tigers"}, {4, "Bears"}});
    for (const Source& s : sources) {
        EXPECT_TRUE(run.waitFor(shown(s.prefix + "One", "Lions", "Pumas"))) << s.prefix << "\n" << run.output();
        EXPECT_TRUE(run.waitFor(shown(s.prefix + "Four", "", "Bears"))) << s.prefix << "\n" << run.output();
    }

    // A datagram makes the row of key 3, which no answer names.
    for (const Source& s : sources)
        EXPECT_TRUE(run.send(s.prefix + "clubs[3]={{name=Zed;}};", shown(s.prefix + "Three", "", "Zed")))
            << s.prefix << "\n"
            << run.output();
    EXPECT_EQ(fontis_test::complaintLines(run.output()), "");
}

}  // namespace
