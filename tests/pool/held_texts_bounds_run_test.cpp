// What the texts a sender makes the pools hold count against their bound:
// the values' own texts and the fields' long names. A scene run by
// kestra-host, fed datagrams on loopback until the pools refuse.
#include <algorithm>
#include <string>

#include "bounds_run_support.h"

namespace {

// A value of just under 60 kB under a new name each time: the text is what
// the pools hold, the field beside it little.
std::string longTextDatagram(int i) { return "string:f" + std::to_string(i) + "=" + std::string(60000, 'x') + ";"; }

// Just under 60 kB of values under names of 40 bytes, each its own.
std::string longNamesDatagram(int i) {
    std::string text;
    for (int field = 0; text.size() < 59000; ++field) {
        std::string name = "n" + std::to_string(i) + "-" + std::to_string(field) + "-";
        name.resize(40, 'n');
        text += "string:" + name + "=v;";
    }
    return text;
}

int statementsIn(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), ';')); }

// How many values the flood made before the one named in the refusal.
int textsBefore(const std::string& refused) { return std::stoi(refused.substr(1)); }
int namesBefore(const std::string& refused) {
    const int datagram = std::stoi(refused.substr(1));
    int made = std::stoi(refused.substr(refused.find('-') + 1));
    for (int i = 0; i < datagram; ++i) made += statementsIn(longNamesDatagram(i));
    return made;
}

struct Flood {
    const char* what;
    std::string (*datagram)(int);
    int (*madeBefore)(const std::string& refused);
    long long charge;  // what the README says one of the values is charged
};

// The name the refusal line gives, in its first quotes.
std::string refusedName(const std::string& output) {
    const std::size_t refusal = output.find(pool_bounds::kRefused);
    const std::size_t line = output.rfind('\n', refusal) + 1;
    const std::size_t open = output.find('"', line) + 1;
    return output.substr(open, output.find('"', open) - open);
}

// Whatever fills them, the host stops near the README's 250 MB when the
// values it holds are charged as the README says, says so once, keeps what
// the refused writes would have replaced, and goes on with its frames.
TEST(PoolBounds, TextsAndNamesStopAtTheFigureTheReadmeGives) {
    const Flood floods[] = {
        {"60 kB texts", longTextDatagram, textsBefore, 60376},
        {"40-byte names", longNamesDatagram, namesBefore, 488},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.what);
        int port = -1;
        const auto host = pool_bounds::startMarked(port);
        ASSERT_TRUE(host) << "no port could be bound";
        const long before = test_support::residentKb(host->pid());
        ASSERT_GT(before, 0);

        int sent = pool_bounds::fillUntilRefused(*host, port, before, flood.datagram);
        ASSERT_GT(sent, 0);
        const double grownMb = pool_bounds::grownMb(*host, before);
        // As many as their charges fit in the bound, the scene's few fields beside them.
        const long long charged = flood.madeBefore(refusedName(host->output)) * flood.charge;
        EXPECT_LE(charged, 250000000) << refusedName(host->output);
        EXPECT_GT(charged, 250000000 - 2 * flood.charge - 100000) << refusedName(host->output);

        // More is refused without a word more; a long text written over the
        // short one the mark holds leaves the short one.
        for (int i = 0; i < 8; ++i) fontis_test::sendDatagram(port, flood.datagram(sent++));
        ASSERT_TRUE(pool_bounds::markShown(*host, port, "full"));
        fontis_test::sendDatagram(port, "mark=" + std::string(60000, 'z') + ";");
        ASSERT_TRUE(pool_bounds::markShown(*host, port, "after"));
        EXPECT_EQ(fontis_test::occurrences(host->output, "the pools would take more than"), 1u) << host->output;
        EXPECT_EQ(host->output.find("zzzzzzzz"), std::string::npos);
        EXPECT_NE(host->output.find("\"full\" -> \"after\""), std::string::npos) << host->output;

        EXPECT_LT(grownMb, 250 * pool_bounds::kAllowance) << sent << " datagrams";
        // Charged far above what they take, they would stop much earlier.
        EXPECT_GT(grownMb, 250 * 0.6) << sent << " datagrams";
    }
}

}  // namespace
