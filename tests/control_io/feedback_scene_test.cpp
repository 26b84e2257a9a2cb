// FeedFeedback in a scene run by kestra-host, fed datagrams on loopback: an
// empty message is not sent, and the warning says so instead of repeating
// whatever error an earlier call left behind.
#include <filesystem>
#include <memory>
#include <string>

#include "host_run_support.h"

namespace {

std::string scene(int port) {
    return R"json({ "scene": "Test/Feedback",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )json" +
           std::to_string(port) + R"json( } } ],
  "containers": [
    { "name": "Relay", "functions": [ { "plugin": "FeedFeedback",
        "params": { "FieldName": "say", "DstHost": "127.0.0.1", "DstPort": 9, "Message": "" } } ] } ] })json";
}

TEST(FeedbackScene, AnEmptyMessageIsNotSentAndTheWarningSaysWhy) {
    const std::string folder = std::filesystem::current_path().string();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, scene, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";
    EXPECT_TRUE(fontis_test::sendUntilPrinted(*host, port, "say=hello;",
                                              "Warning: sendto( 127.0.0.1, 9) failed \nnothing to send\n"))
        << host->output;
}

}  // namespace
