// Hostile datagrams over loopback UDP into the pool plug-in, with FeedText
// instances bound to the fields the datagrams aim at: a scalar, a
// two-element field spread over child containers, and texts with trim options
// and Unicode case conversion. Nothing may crash, hang or corrupt memory, and
// afterwards the road from a datagram to a text geometry still works.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "hostile_text.h"
#include "pool_test_support.h"
#include "robustness_support.h"

using kestra::host::Id;
using kestra::host::StandIn;
using pool_test::freeUdpPort;

namespace {

constexpr int kBursts = 600;
// Largest payload a UDP datagram over IPv4 can carry.
constexpr std::size_t kMaxUdpPayload = 65507;

const bool kTypesWritten = (robustness::writeObjectTypes(), true);

// One sending socket for the whole stream, aimed at 127.0.0.1.
class Sender {
public:
    explicit Sender(int port) : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(static_cast<std::uint16_t>(port));
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Sender() { ::close(m_fd); }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    bool send(const std::string& bytes) {
        return ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to) ==
               static_cast<ssize_t>(bytes.size());
    }

private:
    int m_fd;
    sockaddr_in m_to{};
};

class HostileUdp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kTypesWritten);
        h = &test_support::loadPlugins({"Fontis", "FeedText"});
        ASSERT_NE(h->plugin("FeedText"), nullptr);
        std::string error;
        port = freeUdpPort(7611);
        ASSERT_NE(port, 0);
        scene = h->load_scene_text(R"({ "scene": "Show/Hostile",
          "functions": [ { "plugin": "Fontis", "params": {
              "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
                                       std::to_string(port) + R"( } } ],
          "containers": [
            { "name": "Score", "geometry": { "type": "TEXT", "params": { "text": "-" } },
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "score" } } ] },
            { "name": "Names",
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "name[2]", "Prefix": "#" } } ],
              "children": [
                { "name": "N0", "geometry": { "type": "TEXT", "params": { "text": "-" } } },
                { "name": "N1", "geometry": { "type": "TEXT", "params": { "text": "-" } } } ] },
            { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "-" } },
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "title",
                  "Prefix": "<", "Suffix": ">", "TrimOptions": true, "RemoveUntil": true, "Until": "[",
                  "RemoveFrom": true, "From": "]", "ChooseEntry": true, "Delimiter": "|", "Number": -1,
                  "ChooseBytes": true, "Range": "2-9", "ChooseLines": true, "LinesRange": "1-2",
                  "ReplaceEOL": true, "ReplaceQuotation": true, "ConvertCase": "Word", "UseUnicodeConv": true } } ] },
            { "name": "City", "geometry": { "type": "TEXT", "params": { "text": "-" } },
              "functions": [ { "plugin": "FeedText", "params": { "FieldName": "city",
                  "ConvertCase": "  Upper  ", "UseUnicodeConv": true, "TrimOptions": true, "Empty": true,
                  "ChooseEntry": true, "Delimiter": "::", "Number": 2 } } ] } ] })",
                                   &error);
        ASSERT_NE(scene, kestra::host::kNone) << error;
        fontis = h->function(scene, "Fontis");
        ASSERT_TRUE(h->valid(fontis));
        title = h->function(h->find_container(scene, "Title"), "FeedText");
        ASSERT_TRUE(h->valid(title));
        h->run_frames(1);
    }
    void TearDown() override {
        for (Id s : h->scenes()) h->unload_scene(s);
        h->clear_logs();
    }

    std::string text(const char* container) const {
        const auto* g = h->geometry(h->container(h->find_container(scene, container))->geometry);
        auto it = g->params.find("text");
        return it == g->params.end() ? "<unset>" : it->second;
    }

    StandIn* h = nullptr;
    Id scene = kestra::host::kNone;
    Id fontis = kestra::host::kNone;
    Id title = kestra::host::kNone;
    int port = 0;
};

TEST_F(HostileUdp, StreamOfHostileDatagramsLeavesTheRoadWorking) {
    const std::uint64_t seed = robustness::beginScenario("udp", robustness::seed());
    SCOPED_TRACE(robustness::seedNote(seed));
    robustness::HostileText gen(seed);
    gen.setNames({"score", "name", "title", "city", "score", "name", "n0", "t", "arr", "tbl"});
    Sender sender(port);
    // The road works before the stream: this process holds the port.
    ASSERT_TRUE(sender.send("score=0;"));
    h->run_frames(1);
    ASSERT_EQ(text("Score"), "0");

    long step = 0;
    for (int burst = 0; burst < kBursts; ++burst) {
        std::string burstText;
        // Now and then more datagrams than a frame takes, or a frame of long ones
        // that fill the plug-in's text room and the kernel's queue.
        const bool flood = burst % 50 == 49;
        const bool longOnes = burst % 50 == 24;
        const std::size_t count = 1 + gen.below(flood ? 140 : 8);
        for (std::size_t i = 0; i < count; ++i) {
            std::string datagram;
            if ((longOnes && i < 4) || gen.percent(2)) {
                datagram = gen.longValue(kMaxUdpPayload - gen.below(64));
            } else {
                datagram = gen.message();
            }
            if (datagram.size() > kMaxUdpPayload) datagram.resize(kMaxUdpPayload);
            sender.send(datagram);  // a datagram the kernel drops is as good as one refused
            burstText += datagram.substr(0, 200) + "\n";
        }
        robustness::beginStep(step++, burstText);
        h->run_frames(1 + static_cast<int>(gen.below(2)));
        if (burst % 10 == 5) {
            // An editor's hostile settings for the trim options (texts and numbers from users).
            static const char* const kTrimTexts[] = {"Range", "LinesRange", "Delimiter", "Until",
                                                     "From",  "Prefix",     "Suffix"};
            const char* name = kTrimTexts[gen.below(std::size(kTrimTexts))];
            const std::string value = gen.percent(50) ? gen.index().substr(1) + gen.number() : gen.word();
            robustness::beginStep(step++, std::string("set ") + name + " " + value);
            h->set_param(title, name, value);
            h->set_param(title, "Number", gen.number());
        }
        if (gen.percent(30)) {
            // Data requests through 'QUER' between frames, as a control panel would.
            const std::string request = gen.request();
            robustness::beginStep(step++, "QUER " + request);
            pool_test::query(fontis, request);
        }
        if (burst % 20 == 0) h->clear_logs();
    }
    robustness::beginStep(step++, "(draining)");
    h->run_frames(3);

    // Data1 holds the last frame's text, terminated within its room.
    EXPECT_LE(h->param(fontis, "Data1").value_or("").size(), 204800u);

    // The system still works: a plain datagram reaches the bound text.
    robustness::beginStep(step++, "score=7;");
    ASSERT_TRUE(sender.send("score=7;"));
    h->run_frames(1);
    EXPECT_EQ(text("Score"), "7");
    EXPECT_EQ(pool_test::query(fontis, "score"), "score=7;\n");
    ASSERT_TRUE(sender.send("name[0-1]=p,q;city=a::zürich;"));
    h->run_frames(1);
    EXPECT_EQ(text("Names/N0"), "#p");
    EXPECT_EQ(text("Names/N1"), "#q");
    EXPECT_EQ(text("City"), "ZÜRICH");
}

}  // namespace
