// The serial readers in the stand-in host, reading pseudo-terminals that
// stand in for the devices.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "control_io_support.h"

namespace {

using control_io::Id;

// A pseudo-terminal whose device is port `port` for the plug-ins.
struct FakeDevice {
    int master = -1;
    explicit FakeDevice(int port) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        ::setenv(("FONTIS_SERIAL_PORT_" + std::to_string(port)).c_str(), ::ptsname(master), 1);
    }
    ~FakeDevice() { ::close(master); }
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::tcdrain(master);
    }
};

class SerialTest : public control_io::SceneTest {
protected:
    SerialTest() : SceneTest({"FeedSerialGPS", "FeedGPI", "FeedSerialClock"}) {}
};

TEST_F(SerialTest, GpsSentencesBecomePoolVariables) {
    FakeDevice gps(3);
    addFunction("FeedSerialGPS", {{"PortNumber", "3"}});
    h->load(scene);
    h->run_frames(1);
    EXPECT_NE(value("GPS_LAT"), "<none>");  // made at start

    gps.send(
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGGA,123520,5000.000,N,00100.000,E,1,08,0.9,999.9,M,46.9,M,,\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("GPS_LAT"), "+48.117300");
    EXPECT_EQ(value("GPS_LONG"), "+11.516667");
    EXPECT_EQ(value("GPS_ALT"), "545.4");  // only the first GGA of a frame counts
    EXPECT_EQ(value("GPS_SPEED"), "022.4");
    EXPECT_EQ(value("GPS_UTC"), "123519");

    // A sentence without a fix writes its time but no position.
    gps.send("$GPGGA,130000,,,,,0,00,,,M,,M,,\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("GPS_UTC"), "130000");
    EXPECT_EQ(value("GPS_LAT"), "+48.117300");
}

// Receivers that combine several satellite systems send GGA and RMC under
// other talkers than GP; each is read as GP's.
TEST_F(SerialTest, GpsSentencesFromEveryTalker) {
    FakeDevice gps(3);
    addFunction("FeedSerialGPS", {{"PortNumber", "3"}});
    h->load(scene);
    h->run_frames(1);

    struct Case {
        const char* sentence;
        const char* variable;
        const char* expected;
    } const cases[] = {
        {"$GNGGA,080001,4807.038,N,01131.000,E,1,12,0.8,501.0,M,46.9,M,,", "GPS_ALT", "501.0"},
        {"$GLGGA,080002,4807.038,N,01131.000,E,1,12,0.8,502.0,M,46.9,M,,", "GPS_ALT", "502.0"},
        {"$GAGGA,080003,4807.038,N,01131.000,E,1,12,0.8,503.0,M,46.9,M,,", "GPS_ALT", "503.0"},
        {"$GBGGA,080004,4807.038,N,01131.000,E,1,12,0.8,504.0,M,46.9,M,,", "GPS_ALT", "504.0"},
        {"$BDGGA,080005,4916.450,S,12311.120,W,1,12,0.8,505.0,M,46.9,M,,", "GPS_LAT", "-49.274167"},
        {"$GNRMC,080006,A,4807.038,N,01131.000,E,001.5,084.4,230394,003.1,W", "GPS_SPEED", "001.5"},
        {"$GLRMC,080007,A,4807.038,N,01131.000,E,002.5,084.4,230394,003.1,W", "GPS_SPEED", "002.5"},
        {"$GARMC,080008,A,4807.038,N,01131.000,E,003.5,084.4,230394,003.1,W", "GPS_SPEED", "003.5"},
        {"$BDRMC,080009,A,4807.038,N,01131.000,W,004.5,084.4,230394,003.1,W", "GPS_LONG", "-11.516667"},
        // Other kinds and malformed addresses change nothing.
        {"$GNGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", "GPS_UTC", "080009"},
        {"$gnGGA,080010,4807.038,N,01131.000,E,1,12,0.8,510.0,M,46.9,M,,", "GPS_UTC", "080009"},
        {"$G1RMC,080011,A,4807.038,N,01131.000,E,011.5,084.4,230394,003.1,W", "GPS_UTC", "080009"},
        {"$GNGGAX,080012,4807.038,N,01131.000,E,1,12,0.8,512.0,M,46.9,M,,", "GPS_UTC", "080009"},
    };
    for (const Case& c : cases) {
        gps.send(std::string("noise ") + c.sentence + "\r\n");
        h->run_frames(1);
        EXPECT_EQ(value(c.variable), c.expected) << c.sentence;
    }
    EXPECT_EQ(value("GPS_ALT"), "505.0");  // the malformed GGA lines left it

    // Within one frame, the first sentence of a kind counts, whatever its talker.
    gps.send(
        "$GPGSV,3,1,11\r\n$GNGGA,090000,4807.038,N,01131.000,E,1,12,0.8,600.0,M,46.9,M,,\r\n"
        "$GPGGA,090001,4807.038,N,01131.000,E,1,12,0.8,601.0,M,46.9,M,,\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("GPS_ALT"), "600.0");
    EXPECT_EQ(value("GPS_UTC"), "090000");
}

TEST_F(SerialTest, GpiWritesTheFirstActiveInputAndKeepsItWhenNoneIsActive) {
    FakeDevice box(4);
    addFunction("FeedGPI", {{"FieldName", "gpi"}, {"PortNumber", "4"}, {"BoxType", "SRC-16"}});
    h->load(scene);
    h->run_frames(1);
    box.send("S0P,A,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("gpi"), "3");
    box.send("S0P,A,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("gpi"), "3");
    box.send("S0P,A,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0\r\n");
    h->run_frames(1);
    EXPECT_EQ(value("gpi"), "6");
}

TEST_F(SerialTest, ClockFramesWithLeadingZeroSwitch) {
    FakeDevice clock(5);
    Id f = addFunction("FeedSerialClock", {{"PortNumber", "5"}, {"VarPrefix", "CLK"}});
    h->load(scene);
    h->run_frames(1);
    clock.send(
        "\x02"
        "05093x");
    h->run_frames(1);
    EXPECT_EQ(value("CLK_MINS"), "05");
    EXPECT_EQ(value("CLK_SECS"), "09");
    EXPECT_EQ(value("CLK_SECS_10"), "3");

    std::string error;
    ASSERT_TRUE(h->set_param(f, "LeadingZero", "0", &error)) << error;
    // A frame split across two reads, and noise before it.
    clock.send(
        "zz\x02"
        "05");
    h->run_frames(1);
    clock.send("094x");
    h->run_frames(1);
    EXPECT_EQ(value("CLK_MINS"), "5");
    EXPECT_EQ(value("CLK_SECS"), "9");
    EXPECT_EQ(value("CLK_SECS_10"), "4");
}

}  // namespace
