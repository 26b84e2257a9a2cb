// Values a conversion table does not hold, in a scene run by kestra-host and
// fed datagrams on loopback: the plug-in gets the empty text, and the console
// says once per table and value which table lacks which value, or that no
// table has the name; a value the table holds, or an empty field, says
// nothing. What was said is kept for a bounded number of values, and said
// anew once the tables are read again.
#include <memory>
#include <string>

#include "host_run_support.h"

namespace {

using pool_run::makeFolder;
using pool_run::writeFile;

const char* const kCameras =
    "__VERSION__,1\n"
    "__TABLE__,cameras\n"
    "CAM1,Camera one\n"
    "CAM2,Camera two\n";

// "Cam" shows `cam` through the table "cameras", "Shot" shows `shot` through a
// table nobody declares.
std::string scene(int port) {
    return R"({
  "scene": "Test/Cameras",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "Cam", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "cam", "UseConvTable": true, "ConvTableName": "cameras"}}]},
    {"name": "Shot", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "shot", "UseConvTable": true, "ConvTableName": "camers"}}]}
  ]
})";
}

const std::string kLacks = "Fontis: FeedText on container \"Cam\": the conversion table \"cameras\" holds no ";
const std::string kGetsEmpty = " and no \"__DEFAULT__\", so the plug-in gets the empty text";

// The scene run beside the table file "cameras"; null when no port could be bound.
std::unique_ptr<fontis_test::HostProcess> startCameras(int& port) {
    const std::string folder = makeFolder();
    writeFile(folder + "/FT_ConvTables.csv", kCameras);
    return pool_run::startListening(folder, scene, {}, port);
}

TEST(PoolConversion, AValueTheTableLacksIsSaidOncePerValue) {
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = startCameras(port);
    ASSERT_TRUE(host) << "no port could be bound";

    fontis_test::sendDatagram(port, "cam=CAM2;");
    ASSERT_TRUE(host->waitFor("Cam: geometry TEXT.text: \"\" -> \"Camera two\"", 30)) << host->output;
    // Each value a second time, and a value the table holds in between.
    for (const char* datagram : {"cam=CAM9;", "cam=cam2;", "cam=CAM1;", "cam=CAM9;", "cam=cam2;", "shot=1;", "shot=2;"})
        fontis_test::sendDatagram(port, datagram);
    const std::string missingTable =
        "Fontis: FeedText on container \"Shot\": no conversion table is named \"camers\" (the tables read: "
        "\"cameras\"), so the plug-in gets the empty text for every value\n";
    ASSERT_TRUE(host->waitFor(missingTable, 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;

    const std::string saidOnce[] = {
        kLacks + "\"CAM9\"" + kGetsEmpty + "\n",
        kLacks + "\"cam2\"" + kGetsEmpty + "; keys compare with upper and lower case apart, and it holds \"CAM2\"\n",
        missingTable,
    };
    for (const std::string& said : saidOnce)
        EXPECT_EQ(fontis_test::occurrences(host->output, said), 1u) << said << "\n" << host->output;
    // The empty field at load and the values the table holds say nothing; a
    // value the table lacks reaches the plug-in as the empty text.
    EXPECT_EQ(fontis_test::occurrences(host->output, "conversion table"), 3u) << host->output;
    EXPECT_NE(host->output.find("Cam: geometry TEXT.text: \"Camera two\" -> \"\""), std::string::npos) << host->output;
}

// A sender of ever new values fills no memory: a bounded number is said, then
// once that the rest are not; reading the tables again says a value anew.
TEST(PoolConversion, WhatIsSaidIsBounded) {
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = startCameras(port);
    ASSERT_TRUE(host) << "no port could be bound";

    std::string values;
    for (int i = 0; i < 300; ++i) values += "cam=V" + std::to_string(i) + ";";
    fontis_test::sendDatagram(port, values);
    const std::string rest =
        "Fontis: more values that conversion tables lack are not said (256 were; the tables read again are said "
        "anew)\n";
    ASSERT_TRUE(host->waitFor(rest, 30)) << host->output;
    fontis_test::sendDatagram(port, "cam=W1;cam=V0;");
    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*ReloadConvTables INVOKE");
    ASSERT_TRUE(host->waitFor("ReloadConvTables INVOKE\" -> ok", 30)) << host->output;
    fontis_test::sendDatagram(port, "cam=V0;");
    ASSERT_TRUE(host->waitFor(kLacks + "\"V0\"", 30, host->output.find("ReloadConvTables"))) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    EXPECT_EQ(fontis_test::occurrences(host->output, kLacks), 257u);
    EXPECT_EQ(fontis_test::occurrences(host->output, kLacks + "\"V0\""), 2u);
    EXPECT_EQ(fontis_test::occurrences(host->output, kLacks + "\"V255\""), 1u);
    EXPECT_EQ(fontis_test::occurrences(host->output, kLacks + "\"V256\""), 0u);
    EXPECT_EQ(fontis_test::occurrences(host->output, kLacks + "\"W1\""), 0u);
    EXPECT_EQ(fontis_test::occurrences(host->output, rest), 1u);
}

}  // namespace
