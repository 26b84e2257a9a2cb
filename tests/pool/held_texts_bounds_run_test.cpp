// What the texts a sender makes the pools hold count against their bound:
// the values' own texts and the fields' long names. A scene run by
// kestra-host, fed datagrams on loopback until the pools refuse.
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

struct Flood {
    const char* what;
    std::string (*datagram)(int);
};

// Whatever fills them, the host stops near the README's 250 MB, says so
// once, keeps what the refused writes would have replaced, and goes on with
// its frames.
TEST(PoolBounds, TextsAndNamesStopAtTheFigureTheReadmeGives) {
    const Flood floods[] = {
        {"60 kB texts", longTextDatagram},
        {"40-byte names", longNamesDatagram},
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
