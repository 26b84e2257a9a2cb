// The serial readers in the stand-in host, reading pseudo-terminals that
// stand in for the devices.
#include <fcntl.h>
#include <termios.h>
#include <stdlib.h>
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

    gps.send("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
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
    clock.send("\x02" "05093x");
    h->run_frames(1);
    EXPECT_EQ(value("CLK_MINS"), "05");
    EXPECT_EQ(value("CLK_SECS"), "09");
    EXPECT_EQ(value("CLK_SECS_10"), "3");

    std::string error;
    ASSERT_TRUE(h->set_param(f, "LeadingZero", "0", &error)) << error;
    // A frame split across two reads, and noise before it.
    clock.send("zz\x02" "05");
    h->run_frames(1);
    clock.send("094x");
    h->run_frames(1);
    EXPECT_EQ(value("CLK_MINS"), "5");
    EXPECT_EQ(value("CLK_SECS"), "9");
    EXPECT_EQ(value("CLK_SECS_10"), "4");
}

}  // namespace
