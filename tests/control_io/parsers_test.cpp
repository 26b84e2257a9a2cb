// The pure pieces of the serial readers and the script command: the line
// buffer, GPS sentences, GPI status lines, clock frames and the quoting of
// script arguments.
#include <gtest/gtest.h>

#include <string>

#include "ClockFrames.h"
#include "GpiStatusLine.h"
#include "NmeaSentence.h"
#include "ScriptCommand.h"
#include "fontis_shared/CommandValueGuard.h"
#include "fontis_shared/SerialLineBuffer.h"

namespace {

TEST(SerialLineBuffer, KeepsTheNewestBytesAndHandsOutTaggedLines) {
    fontis::SerialLineBuffer b(8);
    b.append("abc", 3);
    b.append("defgh", 5);
    EXPECT_EQ(std::string(b.data()), "abcdefgh");
    b.append("XY", 2);  // full: the oldest two go
    EXPECT_EQ(std::string(b.data()), "cdefghXY");
    b.append("0123456789", 10);  // more than fits at once: the last 8
    EXPECT_EQ(std::string(b.data()), "23456789");

    fontis::SerialLineBuffer lines(64);
    const std::string text = "junk$T,1\nmid$T,2\ntail";
    lines.append(text.data(), text.size());
    std::string line;
    ASSERT_TRUE(lines.takeLine("$T", line));
    EXPECT_EQ(line, "$T,1\n");
    EXPECT_EQ(std::string(lines.data()), "junkmid$T,2\ntail");  // bytes before the line stay
    EXPECT_FALSE(lines.takeLine("$X", line));
    EXPECT_TRUE(lines.discardThroughLastNewline());
    EXPECT_EQ(std::string(lines.data()), "tail");
    EXPECT_FALSE(lines.discardThroughLastNewline());
    EXPECT_FALSE(lines.takeLine("tail", line));  // no line feed after the tag
}

TEST(NmeaSentence, ReadsPositionsByFieldPosition) {
    const auto gga = feedgps::parseSentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    ASSERT_TRUE(gga);
    EXPECT_EQ(gga->utc, "123519");
    EXPECT_EQ(gga->lat, "+48.117300");
    EXPECT_EQ(gga->lon, "+11.516667");
    EXPECT_EQ(gga->alt, "545.4");

    const auto rmc = feedgps::parseSentence("$GPRMC,225446,A,4916.45,S,12311.12,W,000.5,054.7,191194,020.3,E*75");
    ASSERT_TRUE(rmc);
    EXPECT_EQ(rmc->lat, "-49.274167");
    EXPECT_EQ(rmc->lon, "-123.185333");
    EXPECT_EQ(rmc->speed, "000.5");
}

TEST(NmeaSentence, EmptyFieldsNoFixAndBadChecksums) {
    // No fix: the empty position fields stay empty; the time does not slide into the latitude.
    const auto nofix = feedgps::parseSentence("$GPGGA,123519,,,,,0,00,,,M,,M,,\r\n");
    ASSERT_TRUE(nofix);
    EXPECT_EQ(nofix->utc, "123519");
    EXPECT_FALSE(nofix->lat);
    EXPECT_FALSE(nofix->lon);
    // An RMC with status V has no valid position even when fields are there.
    const auto invalid = feedgps::parseSentence("$GPRMC,225446,V,4916.45,N,12311.12,W,000.5,054.7,191194,,");
    ASSERT_TRUE(invalid);
    EXPECT_FALSE(invalid->lat);
    // An empty status field keeps every position in its place.
    const auto empty = feedgps::parseSentence("$GPRMC,225446,,4916.45,N,12311.12,W,000.5,054.7,191194,,");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lat, "+49.274167");

    struct Bad {
        const char* line;
    } const bad[] = {
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48"},  // wrong checksum
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4"},   // short checksum
        {"$GPGSV,3,1,11"},                                                      // another kind
        {""},
    };
    for (const Bad& b : bad) EXPECT_FALSE(feedgps::parseSentence(b.line)) << b.line;

    // Degree fields too short, hemispheres unknown, letters in numbers.
    EXPECT_FALSE(feedgps::signedDegrees("4", "N", 2));
    EXPECT_FALSE(feedgps::signedDegrees("48", "N", 2));
    EXPECT_FALSE(feedgps::signedDegrees("011", "E", 3));
    EXPECT_FALSE(feedgps::signedDegrees("4807.0", "X", 2));
    EXPECT_FALSE(feedgps::signedDegrees("4a07.0", "N", 2));
    EXPECT_FALSE(feedgps::signedDegrees("4807.0x", "N", 2));
}

TEST(GpiStatusLine, DecodesTheFirstActiveInput) {
    EXPECT_EQ(feedgpi::decodeStatusLine("S0P,A,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0\n"), 3);
    EXPECT_EQ(feedgpi::decodeStatusLine("S0P,A,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"), 1);
    EXPECT_EQ(feedgpi::decodeStatusLine("S0P,A,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"), 0);
    EXPECT_EQ(feedgpi::decodeStatusLine("S0P,A,0,0,1\n"), -1);                            // too short
    EXPECT_EQ(feedgpi::decodeStatusLine("S0Q,A,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0\n"), -1);  // not a status line
}

TEST(ClockFrames, NewestValidFrameEvenWhenSplitAcrossReads) {
    feedclock::ClockFrameReader r;
    r.append(
        "\x02"
        "12345x",
        7);
    auto t = r.takeNewest();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->minutes, 12);
    EXPECT_EQ(t->seconds, 34);
    EXPECT_EQ(t->tenths, 5);
    EXPECT_FALSE(r.takeNewest());

    // A frame split across two reads is not lost.
    r.append(
        "noise\x02"
        "05",
        8);
    EXPECT_FALSE(r.takeNewest());
    r.append("091y", 4);
    t = r.takeNewest();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->minutes, 5);
    EXPECT_EQ(t->seconds, 9);
    EXPECT_EQ(t->tenths, 1);

    // Noise that looks like a frame but holds no digits is dropped; the newest
    // valid frame wins over older ones.
    r.append(
        "\x02"
        "1a345x"
        "\x02"
        "00011z"
        "\x02"
        "59593w"
        "\x02"
        "zz",
        23);
    t = r.takeNewest();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->minutes, 59);
    EXPECT_EQ(t->seconds, 59);
    EXPECT_EQ(t->tenths, 3);
}

TEST(ScriptCommand, QuotesEscapesAndRefuses) {
    EXPECT_EQ(feedscript::scriptCommand(12, "Show", "3", false), "1 #12*SCRIPT INVOKE Show 3");
    EXPECT_EQ(feedscript::scriptCommand(12, "Show", "a b", true), "1 #12*SCRIPT INVOKE Show \"a b\"");
    EXPECT_EQ(feedscript::scriptCommand(12, "Show", "say \"hi\" \\o/", true),
              "1 #12*SCRIPT INVOKE Show \"say \\\"hi\\\" \\\\o/\"");
    EXPECT_FALSE(feedscript::scriptCommand(12, "Show", "a\nb", true));                   // a second command
    EXPECT_FALSE(feedscript::scriptCommand(12, "Show", "a\"b", false));                  // unquoted quote
    EXPECT_FALSE(feedscript::scriptCommand(12, "Sh\row", "1", false));                   // name with control
    EXPECT_FALSE(feedscript::scriptCommand(12, "Show", std::string(9000, 'x'), false));  // too long
    EXPECT_TRUE(fontis::commandValueAllowed("plain text 123", "test"));
}

}  // namespace
