// A record's array member read into a structure, in scenes run by kestra-host
// reading a JSON document served on loopback: a member declared without room
// for the items ("string form;") keeps the first and the reader says so once
// while the answers stay too long for it, with the most items a record gave
// it, in a FeedArray, a FeedTable and an untyped FeedStructure alike, and for
// a member of objects too; a member with room ("string form[5];") is said
// nothing of.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackHttp.h"
#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace fs = std::filesystem;
using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

const std::string kSaidStart = R"(FeedReader on container "ReadTeams": )";
const std::string kFormSaid =
    kSaidStart + R"(the member "form" of type Team holds 1 item, the answer gave it 5: the 4 past it are not written )"
                 R"((declare it with room for every item, "string form[5];").)"
                 "\n";

// The document of the n-th request (from 1): the first team's name counts the
// reads, so a scene shows when the n-th answer is in; `lions` is more of its
// members. The first form is the shorter: the line gives the longest.
std::string teams(std::size_t n, const std::string& lions = {}) {
    return R"({ "teams": [ { "id": "a", "team": "Lions)" + std::to_string(n) + R"(", "form": [ "L", "D" ])" + lions +
           R"( }, { "id": "b", "team": "Bears", "form": [ "W", "D", "L", "W", "W" ] } ] })";
}

// The reader ReadTeams (answer shape `shape`) re-reading `url` every 0.2 s into
// T, held by `holder` (a structure plug-in's JSON object, and its container's
// children) on its own container.
std::string teamsScene(const std::string& url, const std::string& shape, const std::string& holder) {
    const std::string reader = reader_scene::readerContainer(
        "ReadTeams", R"("queryMode": 3, "filename": ")" + url + R"(", "xpath": "teams", )" + shape, true, "0.2");
    return reader_scene::sceneText("Test/Teams", {reader, R"({ "name": "Teams", "functions": [ )" + holder + " }"});
}

// Runs the scene in a folder of its own with `types` as its types.ft, until
// the answer of the `reads`-th request is shown; returns the output.
std::string runUntilRead(const std::string& name, const std::string& types, const std::string& shape,
                         const std::string& holder, const LoopbackHttp& server, std::size_t reads) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "types.ft") << types;
    std::ofstream(folder / "scene.json") << teamsScene(server.url("/teams.json"), shape, holder);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder.string());
    EXPECT_TRUE(host.waitFor("Lions" + std::to_string(reads), 120)) << host.output;
    return host.output;
}

const char* const kPlainForm = "Team = { string id; string team; string form; };\n";
const char* const kFeedArray = R"({ "plugin": "FeedArray", "params": { "FieldName": "T[2]", "TypeStr": "Team" } } ])";

struct Case {
    const char* name;
    const char* types;  // types.ft
    const char* shape;  // the reader's answer shape
    std::string holder;
    std::string lions;  // more members of the first record
    std::string said;   // the one line said over five reads; empty: none
};

TEST(ReaderArrayMemberScene, AMemberTooShortForTheItemsIsSaidOnce) {
    const Case cases[] = {
        {"array_plain", kPlainForm, R"("mode": 1)", kFeedArray, "", kFormSaid},
        {"table_plain", kPlainForm, R"("mode": 0, "key": "id")",
         R"({ "plugin": "FeedTable", "params": { "TableName": "T", "TypeStr": "Team" } } ])", "", kFormSaid},
        {"array_room", "Team = { string id; string team; string form[5]; };\n", R"("mode": 1)", kFeedArray, "", ""},
        {"array_games",
         "Game = { string score; };\nTeam = { string id; string team; string form[5]; Game games[2]; };\n",
         R"("mode": 1)", kFeedArray, R"(, "games": [ { "score": "1-0" }, { "score": "2-2" }, { "score": "0-3" } ])",
         kSaidStart +
             R"(the member "games" of type Team holds 2 items, the answer gave it 3: the 1 past it is not written )"
             R"((declare it with room for every item, "Game games[3];").)"
             "\n"},
        // The structure's children make its fields, one element each.
        {"structure_plain", "", R"("mode": 2)",
         R"({ "plugin": "FeedStructure", "params": { "FieldName": "T" } } ],
             "children": [ { "name": "Id", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "id" } } ] },
                           { "name": "Team", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "team" } } ] },
                           { "name": "Form", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "form" } } ] } ])",
         "",
         kSaidStart + R"(the field "form" of "T" holds 1 item, the answer gave it 5: the 4 past it are not written )"
                      R"((give it room for every item, "form[5]").)"
                      "\n"},
    };
    for (const Case& c : cases) {
        std::atomic<std::size_t> served{0};
        const std::string lions = c.lions;
        LoopbackHttp server([&served, lions](const std::string&) {
            return Reply(200, teams(++served, lions), {"Content-Type: application/json"});
        });
        const std::string output = runUntilRead(c.name, c.types, c.shape, c.holder, server, 5);
        const std::size_t times = c.said.empty() ? 0 : 1;
        EXPECT_EQ(fontis_test::occurrences(output, c.said.empty() ? kSaidStart : c.said), times) << c.name << "\n"
                                                                                                 << output;
        // Nothing else is said of the answers.
        EXPECT_EQ(fontis_test::occurrences(output, "FeedReader on container"), times) << c.name << "\n" << output;
    }
}

// The form fits for two answers (one item) and then outgrows the member
// again: said once before and once after.
TEST(ReaderArrayMemberScene, AMemberOutgrownAgainAfterFittingIsSaidAgain) {
    std::atomic<std::size_t> served{0};
    LoopbackHttp server([&served](const std::string&) {
        const std::size_t n = ++served;
        const bool fits = n == 4 || n == 5;
        return Reply(
            200,
            fits ? R"({ "teams": [ { "id": "a", "team": "Lions)" + std::to_string(n) + R"(", "form": [ "W" ] } ] })"
                 : teams(n),
            {"Content-Type: application/json"});
    });
    const std::string output = runUntilRead("refit", kPlainForm, R"("mode": 1)", kFeedArray, server, 8);
    EXPECT_EQ(fontis_test::occurrences(output, kFormSaid), 2u) << output;
    EXPECT_EQ(fontis_test::occurrences(output, "FeedReader on container"), 2u) << output;
}

}  // namespace
