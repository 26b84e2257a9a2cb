// The real FeedReader module in the stand-in host: registration, the Load
// button, console and record-count variables, the Post Update Action, failed
// reads, shared-memory output (also when switched on at run time), automatic
// loading, answers that reach the pool of the instance that asked, and
// instances deleted while their request waits or runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "ReaderHost.h"
#include "fontis/DataField.h"

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::ParamKind;
using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

const char* kItems = R"({"items":[{"id":"a","v":1},{"id":"b","v":2}]})";

class FeedReaderHost : public reader_test::ReaderHostTest {
protected:
    void SetUp() override {
        ReaderHostTest::SetUp();
        std::ofstream("items.json") << kItems;
        std::ofstream("other.json") << R"({"items":[{"id":"z","v":9}]})";
        scene = makeScene("Show/Reader");
    }

    Id makeScene(const std::string& name) {
        Id s = h->create_scene(name);
        declare(s, {"string:T", "string:R1_READER_NUM_RECORDS", "string:x"});
        if (DataField* t = field(s, "T")) t->setSize(2);
        field(s, "R1_READER_NUM_RECORDS")->setData("unset");
        return s;
    }
    void declare(Id s, std::initializer_list<const char*> paths) {
        Fontis* p = pool(s);
        ASSERT_NE(p, nullptr);
        for (const char* path : paths) p->getField(path, 0, 1);
    }
    DataField* field(Id s, const char* path) {
        Fontis* p = pool(s);
        return p ? p->getField(path, 0, 0) : nullptr;
    }
    // A reader of items.json into T, with these parameters on top.
    Id reader(Id s, const reader_test::Params& params) {
        Id f = addReader(s, {{"queryMode", "3"}, {"filename", fs().string() + "/items.json"}, {"table", "T"}});
        setParams(f, params);
        return f;
    }
    static std::filesystem::path fs() { return std::filesystem::current_path(); }
    void frameFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            h->run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    Id scene = kNone;
};

}  // namespace

TEST_F(FeedReaderHost, RegistersItsParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedReader");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 2);
    EXPECT_NE(cls->info.at("info").find("FeedReader plugin version: 1.0.1 \n\n\nJSON mode implemented using "),
              std::string::npos);
    EXPECT_EQ(cls->find("queryMode")->entries, (std::vector<std::string>{" EXCEL ", " SQL ", " XML ", " JSON "}));
    EXPECT_EQ(cls->find("autoLoadInterval")->kind, ParamKind::Float);
    EXPECT_EQ(cls->find("delimiter")->text_default, "|");
    EXPECT_EQ(cls->find("query")->max_length, 4096);
    EXPECT_EQ(cls->find("customHeaders")->kind, ParamKind::Text);
    // Text parameters the reader fills in place have room for 511 characters.
    EXPECT_GE(cls->find("rowsDelimiter")->text_capacity, 512);
}

TEST_F(FeedReaderHost, LoadWritesThePoolTheConsoleAndRunsThePostAction) {
    declare(scene, {"node:S/string:id", "node:S/string:v"});
    Id f = reader(scene, {{"xpath", "items[id=b]"},
                          {"mode", "2"},
                          {"table", "S"},
                          {"show_data", "1"},
                          {"varsPrefix", "R1_"},
                          {"postAction", "x=1;"}});
    h->run_frames(1);
    ASSERT_TRUE(h->press_button(f, "load"));
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R1_READER_NUM_RECORDS") == "1"; }));
    EXPECT_EQ(value(scene, "S/id"), "b");
    EXPECT_EQ(value(scene, "S/v"), "2");
    EXPECT_EQ(value(scene, "R1_READER_CONSOLE"), R"(S={id=""b"";v=2;};;R1_READER_NUM_RECORDS=1;)");
    EXPECT_EQ(value(scene, "x"), "1");
}

TEST_F(FeedReaderHost, AFailedReadSetsTheCountToZeroAndShowsTheError) {
    Id f = reader(
        scene,
        {{"filename", "missing.json"}, {"xpath", "/v"}, {"mode", "3"}, {"show_data", "1"}, {"varsPrefix", "R1_"}});
    field(scene, "R1_READER_NUM_RECORDS")->setData("5");
    h->run_frames(1);
    h->press_button(f, "load");
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R1_READER_NUM_RECORDS") == "0"; }));
    EXPECT_EQ(value(scene, "R1_READER_CONSOLE")
                  .rfind("R1_READER_NUM_RECORDS=0;Failed to load JSON file from missing.json.\n", 0),
              0u)
        << value(scene, "R1_READER_CONSOLE");
}

TEST_F(FeedReaderHost, SharedMemoryOutputSwitchedOnAtRunTime) {
    Id f = reader(scene, {{"xpath", "/id"}, {"varsPrefix", "R1_"}, {"shmtype", "1"}, {"shmvar", "VAR"}});
    h->run_frames(1);
    setParams(f, {{"mode", "4"}});
    h->press_button(f, "load");
    ASSERT_TRUE(framesUntil([&] { return h->shared_memory_text(h->global_shared_memory(), "VAR") == "a|b"; }));
    EXPECT_EQ(value(scene, "R1_READER_NUM_RECORDS"), "unset");
    // A failed read leaves the variable as it was.
    setParams(f, {{"filename", "missing.json"}, {"show_data", "1"}});
    h->press_button(f, "load");
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R1_READER_CONSOLE") != "<none>"; }));
    EXPECT_EQ(h->shared_memory_text(h->global_shared_memory(), "VAR"), "a|b");
}

TEST_F(FeedReaderHost, AnswersReachThePoolOfTheInstanceThatAsked) {
    Id other = makeScene("Show/Other");
    Id a = reader(scene, {{"xpath", "/v"}, {"mode", "3"}, {"varsPrefix", "R1_"}});
    Id b = reader(other,
                  {{"filename", fs().string() + "/other.json"}, {"xpath", "/v"}, {"mode", "3"}, {"varsPrefix", "R1_"}});
    h->run_frames(1);
    h->press_button(a, "load");
    h->press_button(b, "load");
    ASSERT_TRUE(framesUntil(
        [&] { return value(scene, "R1_READER_NUM_RECORDS") == "2" && value(other, "R1_READER_NUM_RECORDS") == "1"; }));
    EXPECT_EQ(value(scene, "T"), "1");
    EXPECT_EQ(value(other, "T"), "9");
}

TEST_F(FeedReaderHost, InstancesDeletedWhileTheirRequestWaitsOrRunsWriteNothing) {
    LoopbackHttp slow([](const std::string&) { return Reply{200, R"({"v":[7]})", {}, 300}; });
    Id other = makeScene("Show/Other");
    Id running =
        reader(scene, {{"filename", slow.url("/slow.json")}, {"xpath", "/v"}, {"mode", "3"}, {"varsPrefix", "R1_"}});
    Id queued = reader(other, {{"xpath", "/v"}, {"mode", "3"}, {"varsPrefix", "R1_"}});
    Id witness = reader(other, {{"xpath", "/v"}, {"mode", "3"}, {"varsPrefix", "W_"}});
    declare(other, {"string:W_READER_NUM_RECORDS"});
    h->run_frames(1);
    h->press_button(running, "load");
    ASSERT_TRUE(slow.waitForRequests(1));
    h->press_button(queued, "load");
    h->press_button(witness, "load");
    h->delete_function(running);
    h->delete_function(queued);
    ASSERT_TRUE(framesUntil([&] { return value(other, "W_READER_NUM_RECORDS") == "2"; }));
    EXPECT_EQ(value(scene, "R1_READER_NUM_RECORDS"), "unset");
    EXPECT_EQ(value(other, "R1_READER_NUM_RECORDS"), "unset");
    EXPECT_EQ(slow.requests().size(), 1u);
}

TEST_F(FeedReaderHost, AutomaticLoading) {
    LoopbackHttp server([](const std::string&) { return Reply{200, R"({"v":[1]})"}; });
    // A period of 0.001 s never loads.
    Id never = reader(scene, {{"filename", server.url("/n.json")}, {"autoLoad", "1"}, {"autoLoadInterval", "0.001"}});
    frameFor(100);
    EXPECT_EQ(server.requests().size(), 0u);
    h->delete_function(never);
    // A period of 10 s loads at the first frame, then not again for a while.
    Id ten = reader(scene, {{"filename", server.url("/t.json")}, {"autoLoad", "1"}, {"autoLoadInterval", "10"}});
    h->run_frames(1);
    ASSERT_TRUE(server.waitForRequests(1));
    frameFor(100);
    EXPECT_EQ(server.requests().size(), 1u);
    h->delete_function(ten);
    // A short period keeps loading.
    reader(scene, {{"filename", server.url("/s.json")}, {"autoLoad", "1"}, {"autoLoadInterval", "0.05"}});
    ASSERT_TRUE(framesUntil([&] { return server.requests().size() >= 4; }));
}

TEST_F(FeedReaderHost, ShowRules) {
    Id f = reader(scene, {{"mode", "4"}, {"enableProxy", "1"}, {"proxyMode", "2"}});
    h->clear_logs();
    h->gui_status(f);
    std::map<std::string, int> shown;
    for (const auto& call : h->gui())
        if (call.call == "evSendGuiParameterShow") shown[call.name] = call.value;
    const std::pair<const char*, int> expected[] = {{"filename", 1},
                                                    {"sheet", 0},
                                                    {"connStr", 0},
                                                    {"xpath", 1},
                                                    {"key", 1},
                                                    {"table", 0},
                                                    {"shmvar", 1},
                                                    {"shmtype", 1},
                                                    {"autoLoadInterval", 0},
                                                    {"enableProxy", 1},
                                                    {"proxyMode", 1},
                                                    {"proxyUrl", 1},
                                                    {"proxyPwd", 1},
                                                    {"useCustomHeaders", 1},
                                                    {"customHeaders", 0},
                                                    {"userName", 0}};
    for (const auto& [name, want] : expected) {
        ASSERT_TRUE(shown.count(name)) << name;
        EXPECT_EQ(shown[name], want) << name;
    }
}

TEST_F(FeedReaderHost, TheCommandCarriesTheHostsEncodingAndIsLoggedWithoutPasswords) {
    // The worker's one log lives in the working folder for the whole process.
    h->set_font_encoding(4);
    Id f = reader(scene, {{"xpath", "/v"},
                          {"mode", "3"},
                          {"varsPrefix", "R1_"},
                          {"logLevel", "4"},
                          {"useAuth", "1"},
                          {"password", "hunter2"}});
    h->run_frames(1);
    h->press_button(f, "load");
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R1_READER_NUM_RECORDS") == "2"; }));
    h->set_font_encoding(0);
    const std::string log = reader_test::workingFolderLogs();
    EXPECT_NE(log.find("ENCODING 1 \n"), std::string::npos) << log;
    EXPECT_NE(log.find("PASSWORD |***| "), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
}

// Keys travel in custom headers and query strings: the server gets them, the
// log shows neither (only the names), and a header line that is no header is
// left out with a log line.
TEST_F(FeedReaderHost, CustomHeaderValuesAndQueryValuesStayOutOfTheLog) {
    LoopbackHttp server([](const std::string&) { return Reply{200, R"({"v":[1,2]})"}; });
    Id f = reader(scene, {{"filename", server.url("/v.json?api_key=querysecret&page=2")},
                          {"xpath", "/v"},
                          {"mode", "3"},
                          {"varsPrefix", "R1_"},
                          {"logLevel", "4"},
                          {"useCustomHeaders", "1"},
                          {"customHeaders", "X-Api-Key:  headersecret \npastedsecret"}});
    h->run_frames(1);
    h->press_button(f, "load");
    ASSERT_TRUE(framesUntil([&] { return value(scene, "R1_READER_NUM_RECORDS") == "2"; }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("GET /v.json?api_key=querysecret&page=2 "), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nX-Api-Key: headersecret\r\n"), std::string::npos) << requests[0];
    EXPECT_EQ(requests[0].find("pastedsecret"), std::string::npos) << requests[0];
    const std::string log = reader_test::workingFolderLogs();
    for (const char* secret : {"querysecret", "headersecret", "pastedsecret"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
    EXPECT_NE(log.find("/v.json?api_key=***&page=***"), std::string::npos) << log;
    EXPECT_NE(log.find("X-Api-Key: ***\n\t\t\t***|"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: \t\t\tHTTP: custom header line 2 has no colon and was left out\n"), std::string::npos)
        << log;
}
