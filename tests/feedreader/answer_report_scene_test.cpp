// What a reader says about its answer, in scenes run by kestra-host reading a
// JSON file: the record count, written whether or not the scene shows it, is
// never a statement that "changed nothing"; a field that is really missing
// still is; and a statement another plug-in runs while the answer is
// delivered is said by that plug-in on its own container, once per reason,
// never by the reader; a member that an object's type lacks names the object
// and its type.
#include <filesystem>
#include <fstream>
#include <string>

#include "AnswerCount.h"
#include "ReaderSceneRun.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own holding `document` as votes.json and `scene` as scene.json.
std::string sceneFolder(const std::string& name, const std::string& document, const std::string& scene) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "votes.json") << document;
    std::ofstream(folder / "scene.json") << scene;
    return folder.string();
}

// The scene `name`: the container `reader` holding a reader of `params`
// (JSON members) re-read every 0.2 s, then `containers` (JSON objects, each
// after a comma).
std::string readerScene(const std::string& name, const std::string& reader, const std::string& params,
                        const std::string& containers) {
    return R"({ "scene": ")" + name + R"(",
  "containers": [
    { "name": ")" +
           reader + R"(",
      "functions": [ { "plugin": "FeedReader", "params": { )" +
           params + R"(, "autoLoad": true, "autoLoadInterval": 0.2 } } ] })" + containers + R"( ] })";
}

// A reader on ReadVotes writing the votes of votes.json into the field array
// `table`, with no record count shown, and the votes shown by Votes's
// children; `containers` are more containers.
std::string votesScene(const std::string& table, const std::string& containers) {
    return readerScene("Test/Votes", "ReadVotes",
                       R"("queryMode": 3, "filename": "votes.json", "xpath": "votes", "mode": 3, "table": ")" + table +
                           R"(", "varsPrefix": "VOTES_")",
                       R"(,
    { "name": "Votes", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "votes[3]" } } ],
      "children": [ { "name": "A", "geometry": { "type": "TEXT", "params": { "text": "" } } },
                    { "name": "B", "geometry": { "type": "TEXT", "params": { "text": "" } } },
                    { "name": "C", "geometry": { "type": "TEXT", "params": { "text": "" } } } ] })" +
                           containers);
}

// The scene "Test/<type>": the reader "Read<type>" writes its answer (the
// reader's `shape` parameters) into what `holder` (a structure plug-in's
// "plugin" and the start of its "params") declares with the type `type`, on
// the container `type`, whose child `child` shows the member "name".
std::string typedHolderScene(const std::string& type, const std::string& shape, const std::string& holder,
                             const std::string& child) {
    return readerScene("Test/" + type, "Read" + type, R"("queryMode": 3, "filename": "votes.json", )" + shape,
                       R"(,
    { "name": ")" + type + R"(", "functions": [ { )" +
                           holder + R"(, "TypeStr": ")" + type + R"(" } } ],
      "children": [ { "name": ")" +
                           child +
                           R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
                      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "name" } } ] } ] },
    )" + reader_scene::answerCounter("READER_NUM_RECORDS"));
}

const char* const kVotes = R"({ "votes": [ 12000, 800, 4500 ] })";

TEST(AnswerReportScene, TheRecordCountIsNoStatementThatChangedNothing) {
    const std::string folder = sceneFolder(
        "count", kVotes, votesScene("votes", ",\n" + reader_scene::answerCounter("VOTES_READER_NUM_RECORDS")));
    // Two answers more, each of them silent.
    const std::string output =
        reader_scene::runUntilShown(folder, "scene.json", {"Votes/C: geometry TEXT.text"}, {}, nullptr, 2);
    EXPECT_NE(output.find("Votes/C: geometry TEXT.text: \"\" -> \"4500\""), std::string::npos) << output;
    EXPECT_EQ(output.find("changed nothing"), std::string::npos) << output;
}

TEST(AnswerReportScene, AFieldThatIsMissingIsStillSaid) {
    const std::string folder = sceneFolder("missing", kVotes, votesScene("vtoes", ""));
    const std::string output = reader_scene::runUntilShown(folder, "scene.json", {"changed nothing"});
    // The one statement that changed nothing: the record count is not counted with it.
    // The values go as quoted texts, shown escaped.
    const std::string said =
        R"(FeedReader on container "ReadVotes": the answer's statement "vtoes[0-2]=\"\"12000\"\",\"\"800\"\",)"
        R"(\"\"4500\"\"" changed nothing: field "vtoes" does not exist)";
    EXPECT_NE(output.find(said + "\n"), std::string::npos) << output;
}

// Run from a folder without types.ft: the object the answer goes to has no
// members, since its type is not defined. The reader names the type, and
// where the definitions were looked for, not the member.
TEST(AnswerReportScene, AnObjectWhoseTypeIsNotDefinedNamesTheType) {
    const std::string scene = typedHolderScene("Quote", R"("xpath": "quote", "mode": 2, "table": "quote")",
                                               R"("plugin": "FeedObject", "params": { "FieldName": "quote")", "Sym");
    const std::string folder = sceneFolder("quote", R"({ "quote": { "name": "ACME", "price": 3.5 } })", scene);
    const std::string searched =
        "(files read: none; folders searched for *.ft files: " + folder + " (the working folder))";
    const std::string said = R"(FeedReader on container "ReadQuote": the answer's statement "name=\"\"ACME\"\"" )"
                             R"(changed nothing: "quote" holds no "name": its type "Quote" is not defined in the FT )"
                             "configuration files " +
                             searched + " (and 1 more statement that changed nothing)\n";
    const std::string notDefined =
        "FeedObject plugin: Type named \"Quote\" is not defined in the FT configuration files " + searched + "\n";
    const std::string output = reader_scene::runUntilShown(folder, "scene.json", {"changed nothing"}, {}, nullptr, 2);
    EXPECT_NE(output.find(notDefined), std::string::npos) << output;
    EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_EQ(output.find("does not exist"), std::string::npos) << output;
}

// An answer into an array of objects whose type lacks a member the records
// hold: the reader names the element and its type, not a missing field.
TEST(AnswerReportScene, AMemberTheElementsTypeLacksNamesTheElementAndItsType) {
    const std::string scene =
        typedHolderScene("Party", R"("xpath": "parties", "mode": 1, "table": "parties")",
                         R"("plugin": "FeedArray", "params": { "FieldName": "parties[2]")", "First");
    const std::string folder = sceneFolder(
        "parties", R"({ "parties": [ { "name": "Reds", "seats": 41 }, { "name": "Blues", "seats": 38 } ] })", scene);
    std::ofstream(fs::path(folder) / "types.ft") << "Party = { string name; string share; };\n";
    const std::string said = R"(FeedReader on container "ReadParty": the answer's statement "seats=41" )"
                             R"(changed nothing: "parties[0]" of type Party holds no "seats" (and 1 more statement )"
                             "that changed nothing)\n";
    const std::string output = reader_scene::runUntilShown(
        folder, "scene.json", {"Party/First: geometry TEXT.text: \"\" -> \"Reds\"", "changed nothing"}, {}, nullptr, 2);
    EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_EQ(output.find("does not exist"), std::string::npos) << output;
}

TEST(AnswerReportScene, AnotherPluginsStatementIsSaidByThatPluginOnItsContainer) {
    // FeedMinMax on Range follows the votes; its maximum goes to a field nobody
    // made. A FeedAction follows the record count, writing a field nobody made:
    // its statements are its own, and it says nothing of them.
    const std::string range = R"(,
    { "name": "Range", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedMinMax",
                       "params": { "FieldName": "votes", "minDstField": "minvotes", "maxDstField": "maxvotes" } },
                     { "plugin": "FeedText", "params": { "FieldName": "minvotes" } } ] },
    { "name": "Seen",
      "functions": [ { "plugin": "FeedAction",
                       "params": { "FieldName": "VOTES_READER_NUM_RECORDS", "Action": "seen=1;" } } ] },
    )" + reader_scene::answerCounter("VOTES_READER_NUM_RECORDS");
    const std::string folder = sceneFolder("minmax", kVotes, votesScene("votes", range));
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder);
    ASSERT_TRUE(host.waitFor("Range: geometry TEXT.text: \"\" -> \"800.000000\"", 120)) << host.output;
    // Later answers change the minimum; the maximum still finds no field, for the same reason.
    // Written whole before it takes the name, so no read finds half a document.
    std::ofstream(fs::path(folder) / "votes.new") << R"({ "votes": [ 12000, 700, 4500 ] })";
    fs::rename(fs::path(folder) / "votes.new", fs::path(folder) / "votes.json");
    ASSERT_TRUE(host.waitFor("Range: geometry TEXT.text: \"800.000000\" -> \"700.000000\"", 120)) << host.output;
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2)) << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output,
                                       "FeedMinMax on container \"Range\": statement \"maxvotes=12000.000000\" "
                                       "changed nothing: field \"maxvotes\" does not exist\n"),
              1u)
        << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, "changed nothing"), 1u) << host.output;
    EXPECT_EQ(host.output.find("FeedReader on container"), std::string::npos) << host.output;
}

// Three records into `temps`, a field of one element (the FeedText that
// makes it shows one value): the pool writes the first and drops the others,
// and the reader says so once while the answers stay too long for it, and
// again when they outgrow it after fitting.
TEST(AnswerReportScene, RecordsPastTheFieldsLengthAreSaidOnce) {
    const std::string scene =
        readerScene("Test/Temps", "ReadTemps",
                    R"("queryMode": 2, "filename": "temps.xml", "xpath": "/w/t", "mode": 3, "table": "temps")",
                    R"(,
    { "name": "Temps", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "temps" } } ] },
    )" + reader_scene::answerCounter("READER_NUM_RECORDS"));
    const std::string folder = sceneFolder("temps", "", scene);
    // Written whole before it takes the name, so no read finds half a document.
    const auto temps = [&](const std::string& values) {
        std::ofstream(fs::path(folder) / "temps.new") << "<w>" + values + "</w>";
        fs::rename(fs::path(folder) / "temps.new", fs::path(folder) / "temps.xml");
    };
    temps("<t>-3.2</t><t>-1</t><t>0.5</t>");
    const std::string said =
        R"(FeedReader on container "ReadTemps": 3 records, the field "temps" holds 1: the 2 past it are not )"
        R"(written (give the field room for every record, "temps[3]").)"
        "\n";
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        folder);
    ASSERT_TRUE(host.waitFor("Temps: geometry TEXT.text: \"\" -> \"-3.2\"", 120)) << host.output;
    ASSERT_TRUE(host.waitFor(said, 120)) << host.output;
    // The same answer again says nothing more.
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2)) << host.output;
    // One record fits; two outgrow the field again.
    temps("<t>4</t>");
    ASSERT_TRUE(host.waitFor("Temps: geometry TEXT.text: \"-3.2\" -> \"4\"", 120)) << host.output;
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2)) << host.output;
    temps("<t>5</t><t>6</t>");
    ASSERT_TRUE(host.waitFor("Temps: geometry TEXT.text: \"4\" -> \"5\"", 120)) << host.output;
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 2)) << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, said), 1u) << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, "2 records, the field \"temps\" holds 1: the 1 past it is not "),
              1u)
        << host.output;
    EXPECT_EQ(host.output.find("changed nothing"), std::string::npos) << host.output;
}

}  // namespace
