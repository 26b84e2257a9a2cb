// The structures example run by kestra-host and fed over UDP on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "test_support/host_run.h"

namespace {

TEST(StructuresExample, ObjectMembersPagesAndBanner) {
    const std::string command = "FT_OBJECTS_FILE=" FONTIS_SOURCE_DIR "/examples/structures/types.ft " +
                                std::string(KESTRA_HOST_PROGRAM) + " run " FONTIS_SOURCE_DIR
                                "/examples/structures/structures.json --frames 100 --fps 50 --plugins " FONTIS_PLUGIN_DIR
                                " 2>&1";
    test_support::HostRun host(command);
    ASSERT_TRUE(host.waitFor("loaded")) << host.finish();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(7128);
    const std::string feed = "home/name=Lions;home/score=2;page=1;banner=ON;";
    ::sendto(fd, feed.data(), feed.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    const std::string output = host.finish();
    ::close(fd);
    EXPECT_NE(output.find("Home/Name: geometry TEXT.text: \"\" -> \"Lions\""), std::string::npos) << output;
    EXPECT_NE(output.find("Home/Score: geometry TEXT.text: \"0\" -> \"2\""), std::string::npos) << output;
    EXPECT_NE(output.find("Pages/Lineup: active: \"1\" -> \"0\""), std::string::npos) << output;
}

}  // namespace
