// Pool commands over an IPv4 multicast group, sent and received on this
// machine. Skipped where the machine cannot join a group and loop a datagram
// back to itself (some containers and CI runners).
#include "group_sender.h"
#include "pool_test_support.h"
#include "test_support/machine_skip.h"

using namespace pool_test;

namespace {

constexpr const char* kGroup = "239.255.71.17";

bool sendToGroup(int port, const std::string& text) { return pool_group::sendToGroup(kGroup, port, text); }

class PoolMulticastTest : public PoolTest {
protected:
    void SetUp() override {
        // The pool plug-in's listener joins on the interface this names.
        ::setenv("FONTIS_MULTICAST_INTERFACE", pool_group::kInterface, 1);
        PoolTest::SetUp();
        port = freeUdpPort(7601);
        const std::string why = pool_group::multicastUnavailable(kGroup, port);
        if (!why.empty()) MACHINE_SKIP() << why;
        set("MCAddress", kGroup);
        set("MCPort", std::to_string(port));
        set("EnableMC", "1");
    }
    void TearDown() override {
        if (h && h->valid(fontis)) set("EnableMC", "0");
    }
    int port = 0;
};

}  // namespace

TEST_F(PoolMulticastTest, EachDatagramIsOneMessage) {
    declare({"mc1", "mc2", "mc3"});
    const auto redraws = h->redraws(scene);
    ASSERT_TRUE(sendToGroup(port, "mc1=long value"));
    ASSERT_TRUE(sendToGroup(port, std::string("mc2=a\0mc3=b", 11)));
    ASSERT_TRUE(sendToGroup(port, "mc1=x"));
    ::usleep(20000);
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "mc1;mc2;mc3"), "mc1=x;\nmc2=a;\nmc3=;\n")
        << "a short datagram leaves no tail; a NUL ends the text";
    EXPECT_EQ(h->redraws(scene), redraws + 1);
}

TEST_F(PoolMulticastTest, PrefixesAndHostCommands) {
    declare({"mcs", "mcd"});
    ASSERT_TRUE(sendToGroup(port, "mcs=5"));
    ASSERT_TRUE(sendToGroup(port, "C mcd=mcs"));
    ASSERT_TRUE(sendToGroup(port, "0 MAIN*ONAIR GET_INFO"));
    ASSERT_TRUE(sendToGroup(port, "nope=1;mcs={6"));
    ::usleep(20000);
    set("DebugMC", "1");
    ::testing::internal::CaptureStdout();
    h->run_frames(1);
    // Each shown escaped, then what in it does not parse and what changed nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Fontis Multicast: mcs=5\nFontis Multicast: C mcd=mcs\nFontis Multicast: 0 MAIN*ONAIR GET_INFO\n"
              "Fontis Multicast: nope=1;mcs={6\n"
              "Fontis Multicast: datagram does not parse: a \"{\" is not closed; it ran as it stands: \"mcs\" now "
              "holds \"{6\"\n"
              "Fontis Multicast: statement \"nope=1\" changed nothing: field \"nope\" does not exist\n");
    EXPECT_EQ(query(fontis, "mcd"), "mcd=5;\n");
    EXPECT_TRUE(commandLogged("0 MAIN*ONAIR GET_INFO"));
}

TEST_F(PoolMulticastTest, SwitchedOffListenerTakesNothing) {
    declare({"mcoff"});
    set("EnableMC", "0");
    sendToGroup(port, "mcoff=1");
    ::usleep(20000);
    h->run_frames(1);
    EXPECT_EQ(query(fontis, "mcoff"), "mcoff=;\n");
}
