// What readers say on the console of kestra-host, in scenes of several
// readers: every failure names the reader's container; a path that selects
// nothing and an answer whose statements change nothing are told once however
// often an automatic load repeats them; outside text in the lines is shown
// escaped. And with one source that accepts and never answers holding the
// worker that every reader shares, the readers pressed (by datagrams) while
// the queue stays full each say once that their requests are dropped (a
// reader has one request at a time: its own presses never fill the queue).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AnswerCount.h"
#include "LoopbackHttp.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A container with a reader; `params` adds to the reader's parameters.
std::string reader(const std::string& container, const std::string& params) {
    return R"({ "name": ")" + container + R"(", "functions": [ { "plugin": "FeedReader", "params": { )" + params +
           R"( } } ] })";
}

}  // namespace

TEST(ReaderConsole, FailuresAndNoticesNameTheReaderOnceEach) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".log") fs::remove(e.path());  // of an earlier run
    LoopbackHttp server([](const std::string&) { return Reply(404, "not here"); });
    const std::string url = server.url("/missing.json?key=hunter2");
    const std::string shownUrl = server.url("/missing.json?key=***");
    std::ofstream("weather.json") << R"({"temperature": 21,)";
    std::ofstream("news.json") << R"({"items":[{"title":"a"},{"title":"b"}]})";
    std::ofstream("list.xml") << "<list><item><name>Ann</name></item></list>";
    std::ofstream("feed.xml") << R"(<a:feed xmlns:a="urn:example:a"><a:entry>x</a:entry></a:feed>)";
    // Every reader loads again and again; each one's answers are counted, so
    // that what it says once is checked after it has read twice more.
    const std::vector<std::string> counted = {"Scores", "Weather", "News", "List", "Feed", "Lost", "Odd", "Missing"};
    const auto again = [](const std::string& id, const std::string& logLevel = "0") {
        return R"("varsPrefix": ")" + id +
               R"(_", "show_data": true, "autoLoad": true, "autoLoadInterval": 0.3, )"
               R"("logLevel": )" +
               logLevel;
    };
    std::ofstream scene("console.json");
    scene << R"({ "scene": "Feed/Console", "containers": [ )"
          << reader("Scores", R"("queryMode": 3, "filename": "scores.json", )" + again("Scores")) << ",\n"
          << reader("Weather", R"("queryMode": 3, "filename": "weather.json", )" + again("Weather")) << ",\n"
          << reader("News",
                    R"("queryMode": 3, "filename": "news.json", "xpath": "items/titel", "mode": 3, )" + again("News"))
          << ",\n"
          << reader("List",
                    R"("queryMode": 2, "filename": "list.xml", "xpath": "/list/nothing", "mode": 3, )" + again("List"))
          << ",\n"
          << reader("Feed",
                    R"("queryMode": 2, "filename": "feed.xml", "xpath": "/feed/entry", "mode": 3, )" + again("Feed"))
          << ",\n"
          << reader("Lost", R"("queryMode": 3, "filename": "news.json", "xpath": "items/title", "mode": 3, )"
                            R"("table": "headlines", )" +
                                again("Lost"))
          << ",\n"
          << reader("Odd\\u0007", R"("queryMode": 3, "filename": "\u001b[2Jgone.json", )" + again("Odd")) << ",\n"
          << reader("Missing", R"("queryMode": 3, "filename": ")" + url + R"(", )" + again("Missing", "1"));
    for (const std::string& id : counted)
        scene << ",\n" << reader_scene::answerCounter(id + "_READER_CONSOLE", id + "Answers");
    scene << " ] }";
    scene.close();

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "console.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    // Each reader's first answer says it, and a whole one more comes after.
    for (const std::string& id : counted)
        ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 3, id + "Answers")) << id << "\n" << host.output;
    host.stop();
    const std::string& output = host.output;
    const std::string missing =
        "FeedReader on container \"Missing\": the read failed: Failed to load JSON file from " + shownUrl + ".\\n";
    EXPECT_EQ(count(output, missing + "HTTP status 404\n"), 1u) << missing << "\n" << output;
    for (const std::string line : {
             "FeedReader on container \"Scores\": the read failed: Failed to load JSON file from scores.json.\\n",
             "FeedReader on container \"Weather\": the read failed: Error parsing JSON: ",
             "\\nThe JSON file was read from weather.json.\n",
             "FeedReader on container \"News\": the XPath \"items/titel\" selects nothing in news.json.\n",
             // The XML document's root element, where the mistake most often lies.
             "FeedReader on container \"List\": the XPath \"/list/nothing\" selects nothing in list.xml, whose root "
             "element is <list>.\n",
             "FeedReader on container \"Feed\": the XPath \"/feed/entry\" selects nothing in feed.xml, whose root "
             "element is <a:feed>.\n",
             // Neither the field nor the record count exists in the pool.
             "FeedReader on container \"Lost\": the answer's statement \"headlines[0-1]=",
             "FeedReader on container \"Odd\\x07\": the read failed: Failed to load JSON file from "
             "\\x1b[2Jgone.json.\\n",
         })
        EXPECT_EQ(count(output, line), 1u) << line << "\n" << output;
    // The log's line of the failed transfer is the failure the console shows,
    // naming the URL, its query value hidden.
    std::string log;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().extension() == ".log") {
            std::ifstream in(e.path());
            log.append(std::istreambuf_iterator<char>(in), {});
        }
    EXPECT_NE(log.find("ERROR: \t\t\tError: Failed to load JSON file from " + shownUrl + ".\n\t\t\tHTTP status 404\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    // The readers' own lines hold no control byte and no query value (the
    // host's listing is its own).
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("FeedReader on container", 0) != 0) continue;
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }), 0)
            << line;
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

TEST(ReaderConsole, AFullQueueIsToldOncePerReader) {
    // Accepts, and holds every answer back until it stops.
    LoopbackHttp stalled([](const std::string&) { return Reply(200, "{}", {}, 600000); });
    std::ofstream("local.json") << R"({"v":[1]})";
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    // A reader has one request at a time: twelve readers for the ten slots.
    constexpr int kLocals = 12;
    std::string containers = reader("Stalled", R"("queryMode": 3, "filename": ")" + stalled.url("/feed.json") + "\"");
    for (int i = 0; i < kLocals; ++i)
        containers +=
            ",\n" + reader("Local" + std::to_string(i), R"("queryMode": 3, "filename": "local.json", "xpath": "/v")");
    std::ofstream("queue.json") << R"({ "scene": "Feed/Queue",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )"
                                << port << R"( } } ],
  "containers": [ )" << containers
                                << " ] }";

    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "queue.json", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR});
    // The listing at frame 0 ends with the scene's own lines.
    ASSERT_TRUE(host.waitFor("] scene: id: ", 60)) << host.output;
    // The containers' ids, from the listing.
    auto idOf = [&](const std::string& name) {
        std::smatch m;
        const std::regex id(name + ": id\\W+#(\\d+)");
        return std::regex_search(host.output, m, id) ? m[1].str() : std::string();
    };
    const std::string stalledId = idOf("Stalled");
    ASSERT_FALSE(stalledId.empty()) << host.output;
    std::vector<std::string> localIds;
    for (int i = 0; i < kLocals; ++i) {
        localIds.push_back(idOf("Local" + std::to_string(i)));
        ASSERT_FALSE(localIds.back().empty()) << host.output;
    }
    auto press = [&](const std::string& id) {
        fontis_test::sendDatagram(port, "0 #" + id + "*FUNCTION*FeedReader*load INVOKE");
    };

    // The worker takes the stalled read and waits on it.
    press(stalledId);
    ASSERT_TRUE(stalled.waitForRequests(1, 30));
    // The first ten readers fill the queue and the last two's requests go,
    // twice over; a press of a reader whose request waits or runs already
    // makes no second request, so the first ten and the stalled reader drop
    // nothing.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& id : localIds) press(id);
        press(stalledId);
    }
    const std::string dropped = "10 requests are waiting already; this one is dropped.\n";
    for (const char* last : {"Local10", "Local11"})
        EXPECT_TRUE(host.waitFor("FeedReader on container \"" + std::string(last) + "\": " + dropped, 30))
            << host.output;
    // A command after the presses: once it is answered, every press was taken.
    ASSERT_TRUE(
        fontis_test::sendUntilPrinted(host, port, "0 Local0 GET_OBJECT", "command: \"0 Local0 GET_OBJECT\" -> ok"))
        << host.output;
    for (const char* last : {"Local10", "Local11"})
        EXPECT_EQ(count(host.output, "FeedReader on container \"" + std::string(last) + "\": " + dropped), 1u)
            << host.output;
    EXPECT_EQ(count(host.output, dropped), 2u) << host.output;
}
