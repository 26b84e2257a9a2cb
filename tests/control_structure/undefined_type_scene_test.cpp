// A structure plug-in given a type the definition files do not define, in a
// scene run by kestra-host: each of FeedTable, FeedArray and FeedObject says
// so once, on the console, as the scene loads, with the files read; a type
// set later through a host command is said there too.
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "host_run_support.h"

namespace {

std::string scene(int port) {
    return R"({
  "scene": "Test/UndefinedType",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "Teams", "functions": [{"plugin": "FeedTable", "params": {"TableName": "teams", "TypeStr": "Taem"}}]},
    {"name": "Roster", "functions": [{"plugin": "FeedArray", "params": {"FieldName": "roster[2]", "TypeStr": "Taem"}}]},
    {"name": "Home", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "home", "TypeStr": "Taem"}}]}
  ]
})";
}

std::string undefined(const std::string& plugin, const std::string& type) {
    return plugin + " plugin: Type named \"" + type +
           "\" is not defined in the FT configuration files (files read: " + std::filesystem::current_path().string() +
           "/types.ft";
}

}  // namespace

TEST(UndefinedObjectType, IsSaidOnceOnTheConsoleByEveryStructurePlugin) {
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListeningWithTeams(scene, port);
    ASSERT_TRUE(host) << "no port could be bound";

    for (const char* plugin : {"FeedTable", "FeedArray", "FeedObject"})
        EXPECT_EQ(fontis_test::occurrences(host->output, undefined(plugin, "Taem")), 1u) << plugin << "\n"
                                                                                         << host->output;

    // A type set later is said where it is set, once.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(host->output, id, std::regex(R"re(Teams: id: "(#\d+)")re"))) << host->output;
    const std::size_t before = host->output.size();
    fontis_test::sendDatagram(port, "0 " + id[1].str() + "*FUNCTION*FeedTable*TypeStr SET Tema");
    const std::string later = undefined("FeedTable", "Tema");
    ASSERT_TRUE(host->waitFor(later, 30, before)) << host->output;
    host->readFor(300);
    EXPECT_EQ(fontis_test::occurrences(host->output, later), 1u) << host->output;
}
