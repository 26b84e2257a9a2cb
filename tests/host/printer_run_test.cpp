// What kestra-host run prints while datagrams on loopback change its scene: a
// change of a geometry that two containers show, and text from outside that
// holds terminal control sequences.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "test_support/listening_run.h"

using fontis_test::ListeningRun;

namespace {

constexpr const char* kPool = R"({ "plugin": "Fontis",
      "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )";

// FeedGeom gives Shown the geometry of the first child of Shapes: a change of
// that geometry's text is a change of both containers.
TEST(PrinterRun, AChangeOfASharedGeometryIsPrintedForEveryContainerShowingIt) {
    ListeningRun run("shared_geometry.json", std::string(R"({ "scene": "Test/Shared", "functions": [ )") + kPool,
                     R"( } } ],
  "containers": [
    { "name": "Shapes", "children": [
      { "name": "Circle", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": "label" } } ] } ] },
    { "name": "Shown",
      "functions": [ { "plugin": "FeedGeom", "params": { "FieldName": "pick", "GroupParent": "Shapes" } } ] } ] })");
    ASSERT_TRUE(run.loaded()) << run.output();
    ASSERT_TRUE(run.send("label=one;", "Shapes/Circle: geometry TEXT.text: \"\" -> \"one\"\n")) << run.output();
    // The host call that gives Shown the geometry marks Shown.
    ASSERT_TRUE(run.send("pick=0;", "Shown: geometry TEXT.text: (new) -> \"one\"\n")) << run.output();
    EXPECT_NE(run.output().find("Shown: geometry: (new) -> \"TEXT\"\n"), std::string::npos) << run.output();
    ASSERT_TRUE(run.send("label=two;", "Shapes/Circle: geometry TEXT.text: \"one\" -> \"two\"\n")) << run.output();
    EXPECT_TRUE(run.waitFor("Shown: geometry TEXT.text: \"one\" -> \"two\"\n")) << run.output();
}

// A served value, a datagram's command and a container's name may hold
// terminal control sequences (clear the screen, set the window title, blink).
// What the host prints of them is escaped, printable text stays as it is,
// and the output holds no control byte but line ends and tabs.
TEST(PrinterRun, ControlBytesFromOutsideArePrintedEscaped) {
    const std::string folder = std::filesystem::current_path().string();
    ListeningRun run("control_bytes.json", std::string(R"({ "scene": "Test/Controls", "functions": [ )") + kPool,
                     R"( } } ],
  "containers": [
    { "name": "Score", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "score" } } ] },
    { "name": "Red\u001b[31mName" } ] })",
                     {"FONTIS_DUMP_DIR=" + folder});
    ASSERT_TRUE(run.loaded()) << run.output();
    EXPECT_TRUE(run.waitFor("[frame 0] Red\\x1b[31mName: active: \"1\"\n")) << run.output();
    const std::string scene_id = "[frame 0] scene: id: \"#";
    ASSERT_TRUE(run.waitFor(scene_id)) << run.output();
    const size_t at = run.output().find(scene_id) + scene_id.size();
    const std::string id = run.output().substr(at, run.output().find('"', at) - at);

    // Each value as sent and as printed. Text stays, Latin-1 too, but for
    // the bytes that are C1 controls in it (0x80 to 0x9F); C1 controls
    // written in UTF-8 (U+0080 to U+009F) are escaped byte by byte.
    const struct {
        std::string sent, printed;
    } values[] = {
        {"\r[frame 9] fake", "\\r[frame 9] fake"},
        {"H\xf6he \x9b"
         "2J \x80 \x9f",
         "H\xf6he \\x9b"
         "2J \\x80 \\x9f"},
        {"\xc2\x85"
         "next line",
         "\\xc2\\x85"
         "next line"},
        {"\xc2\x9b"
         "31m red",
         "\\xc2\\x9b"
         "31m red"},
        {"\xc2\x80 \xc2\x9f end", "\\xc2\\x80 \\xc2\\x9f end"},
        {"\xc2\xa0 Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x80\xa2",
         "\xc2\xa0 Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x80\xa2"},
        {"\x1b[2J\x1b]0;owned\x07 Grüße", "\\x1b[2J\\x1b]0;owned\\x07 Grüße"},
    };
    for (const auto& v : values)
        EXPECT_TRUE(run.send("score=\"\"" + v.sent + "\"\";", "-> \"" + v.printed + "\"\n")) << v.printed << "\n"
                                                                                             << run.output();
    EXPECT_TRUE(run.send("0 MAIN\x1b[5m GET", "command: \"0 MAIN\\x1b[5m GET\"")) << run.output();
    // The pool's dump, printed through the host's console, holds the value.
    EXPECT_TRUE(run.send("0 #" + id + "*FUNCTION*Fontis*Dump INVOKE", "\\x1b]0;owned\\x07 Grüße")) << run.output();
    EXPECT_NE(run.output().find("console: Fontis ={\n"), std::string::npos) << run.output();

    for (const char c : run.output()) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "byte " << int(byte) << " in\n" << run.output();
        if (byte < 0x20 && c != '\n' && c != '\t') break;
    }
    // No C1 control reached the output, as a byte or as a UTF-8 character.
    const std::string& out = run.output();
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(out[i]); };
    for (std::size_t i = 0; i < out.size();) {
        const unsigned char b = byteAt(i);
        const std::size_t length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
        bool character = length > 1 && i + length <= out.size();
        for (std::size_t k = 1; character && k < length; ++k) character = (byteAt(i + k) & 0xc0) == 0x80;
        const bool c1 = character ? length == 2 && b == 0xc2 && byteAt(i + 1) < 0xa0 : b >= 0x80 && b < 0xa0;
        EXPECT_FALSE(c1) << "at " << i << " in\n" << out;
        if (c1) break;
        i += character ? length : 1;
    }
}

}  // namespace

// A keyframe command the host cannot carry out says why.
TEST(PrinterRun, AFailedKeyframeCommandSaysWhy) {
    ListeningRun run("keyframes.json", std::string(R"({ "scene": "Test/Keys", "functions": [ )") + kPool,
                     R"( } } ],
  "containers": [ { "name": "Logo", "parts": [ "ALPHA" ] } ],
  "directors": [ { "name": "Intro", "end": 2, "channels": [
    { "name": "Fade", "container": "Logo", "animates": "alpha",
      "keyframes": [ { "name": "end", "time": 2, "value": 80 } ] } ] } ] })");
    ASSERT_TRUE(run.loaded()) << run.output();
    const struct {
        const char* command;
        const char* reason;
    } cases[] = {
        {"0 #1*STAGE*DIRECTOR*Nobody*KEY*$end*TIME SET 1", "no director \"Nobody\" on the stage of \"#1\""},
        {"0 #1*STAGE*DIRECTOR*Intro*KEY*$none*TIME SET 1", "no keyframe \"$none\" in the director \"Intro\""},
        {"0 #1*STAGE*DIRECTOR*Intro*ACTION*Move*KEY*$end*TIME SET 1",
         "no keyframe \"$end\" in the director \"Intro\" on its channel \"Move\""},
        {"0 #1*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET soon",
         "\"soon\" is no time: a number, or F and a number of frames"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(run.send(c.command, std::string("\" -> failed: ") + c.reason + "\n")) << c.command << "\n"
                                                                                          << run.output();
    EXPECT_TRUE(run.send("0 #1*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET 1.5",
                         "#1*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET 1.5\" -> ok\n"))
        << run.output();
}

// A time of frames is that many frames of the host's refresh value (0.02 s):
// written "F25" in a host command or sent as frames by a plug-in setting the
// keyframe itself, it lands at 0.5 s on the seconds clock the directors run by.
TEST(PrinterRun, AKeyframeTimeInFramesLandsAtFramesTimesTheRefreshValue) {
    ListeningRun run("keyframe_frames.json", std::string(R"({ "scene": "Test/Frames", "functions": [ )") + kPool,
                     R"( } } ],
  "containers": [ { "name": "Logo", "parts": [ "ALPHA" ],
    "functions": [ { "plugin": "FeedKeyTime", "params": { "FieldName": "t", "Keyframe": "in" } } ] } ],
  "directors": [ { "name": "Intro", "end": 2, "channels": [
    { "name": "Fade", "container": "Logo", "animates": "alpha",
      "keyframes": [ { "name": "in", "time": 1, "value": 0 }, { "name": "end", "time": 2, "value": 80 } ] } ] } ] })");
    ASSERT_TRUE(run.loaded()) << run.output();
    EXPECT_TRUE(run.send("0 #1*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET F25",
                         "Logo: channel Fade keyframe $end: \"time 2, value 80\" -> \"time 0.5, value 80\"\n"))
        << run.output();
    EXPECT_TRUE(run.send("t=25;", "Logo: channel Fade keyframe $in: \"time 1, value 0\" -> \"time 0.5, value 0\"\n"))
        << run.output();
}

// A built-in geometry type the host has no class for keeps any parameter name a
// host command gives it; what its parameters take together is bounded (4 MiB,
// names and values and 64 bytes of record each), and a SET past that is
// refused with the reason and changes nothing.
TEST(PrinterRun, AGeometrysParametersFromOutsideAreBounded) {
    ListeningRun run("geometry_bound.json", std::string(R"({ "scene": "Test/Bound", "functions": [ )") + kPool,
                     R"( } } ],
  "containers": [ { "name": "Box", "geometry": { "type": "CUBE", "params": { "edge": "1" } } } ] })");
    ASSERT_TRUE(run.loaded()) << run.output();
    const std::string get = "0 Box GET_OBJECT";
    ASSERT_TRUE(run.send(get, "command: \"" + get + "\" -> ok: \"#")) << run.output();
    const std::string line = "command: \"" + get + "\" -> ok: \"";
    const size_t at = run.output().find(line) + line.size();
    const std::string box = "0 " + run.output().substr(at, run.output().find('"', at) - at) + "*GEOM*";

    // 69 values of 60000 bytes and "edge" fit; the 70th would pass the bound.
    const std::string value(60000, 'v');
    for (int i = 0; i < 69; ++i) {
        const std::string name = "p" + std::to_string(i);
        ASSERT_TRUE(run.send(box + name + " SET " + value, "Box: geometry CUBE." + name + ": (new) -> \"vvv"))
            << i << "\n"
            << run.output().substr(run.output().size() > 2000 ? run.output().size() - 2000 : 0);
    }
    EXPECT_TRUE(run.send(box + "p69 SET " + value,
                         " -> failed: geometry \"CUBE\": its parameters would take more than 4194304 bytes\n"));
    EXPECT_TRUE(run.send(box + "p69 GET", " -> failed: geometry \"CUBE\" holds no value \"p69\" yet\n"));
    // A value replaced counts once: a shorter one still fits, the old one goes.
    EXPECT_TRUE(run.send(box + "p0 SET short", "Box: geometry CUBE.p0: \"vvv"));
    EXPECT_TRUE(run.send(box + "p0 GET", "p0 GET\" -> ok: \"short\"\n"));
    EXPECT_TRUE(run.send(box + "edge GET", "edge GET\" -> ok: \"1\"\n"));
}

// A plug-in that sets a text geometry's text through the text property
// function: the change is printed as one made through the parameters.
TEST(PrinterRun, ATextSetThroughTheTextPropertyIsPrinted) {
    const std::string plugins = fontis_test::moduleFolder("probes", {FONTIS_PROBE_DIR "/HostProbeChange.so"});
    const std::string scene = (std::filesystem::current_path() / "text_property.json").string();
    std::ofstream(scene) << R"({ "scene": "Test/TextProperty", "containers": [
        { "name": "Label", "geometry": { "type": "TEXT", "params": { "text": "before" } } },
        { "name": "A", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "text", "At": 2, "Target": "Label" } } ] } ] })";
    const fontis_test::HostRun r = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", scene, "--frames", "3", "--fps", "0", "--changes-only", "--plugins", plugins});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Label: geometry TEXT.text: \"before\" -> \"probe text\"\n"), std::string::npos)
        << r.output;
}

// A text a plug-in writes into a text geometry counts in what the geometry's
// values take against the bound of host commands, whichever host function it
// writes through (FeedText its parameter, the probe the text property): a
// host command from the network that then replaces it with a shorter text is
// taken, and the text is the command's. (The written text is longer than the
// record of the short one, so a total that had missed it would fall below
// nothing and refuse the command.)
TEST(PrinterRun, ATextAPlugInWroteIsReplacedByAHostCommand) {
    const std::string written =
        "a text that a plugin wrote and that is longer than the record of the short text after it";
    const int port = test_support::reserveUdpPort();
    const std::string plugins = fontis_test::moduleFolder(
        "text_writers",
        {FONTIS_PLUGIN_DIR "/Fontis.so", FONTIS_PLUGIN_DIR "/FeedText.so", FONTIS_PROBE_DIR "/HostProbeChange.so"});
    std::ofstream("text_writers.json") << std::string(R"({ "scene": "Test/TextWriters", "functions": [ )") + kPool +
                                              std::to_string(port) + R"( } } ],
  "containers": [
    { "name": "Fed", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "label" } } ] },
    { "name": "Probed", "geometry": { "type": "TEXT", "params": { "text": "" } } },
    { "name": "A", "functions": [ { "plugin": "HostProbeChange",
        "params": { "Change": "text", "At": 2, "Target": "Probed", "Text": ")" +
                                              written + R"(" } } ] } ] })";
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "text_writers.json", "--changes-only", "--fps", "50", "--plugins", plugins});
    ASSERT_TRUE(host.waitFor("\" loaded\n", 60)) << host.output;
    ASSERT_TRUE(host.waitFor("Probed: geometry TEXT.text: \"\" -> \"" + written + "\"\n", 30)) << host.output;
    ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, "label=" + written + ";",
                                              "Fed: geometry TEXT.text: \"\" -> \"" + written + "\"\n"))
        << host.output;
    for (const std::string container : {"Fed", "Probed"}) {
        const std::string get = "0 " + container + " GET_OBJECT";
        const std::string answered = "command: \"" + get + "\" -> ok: \"";
        ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, get, answered)) << host.output;
        const size_t at = host.output.rfind(answered) + answered.size();
        const std::string text = "0 " + host.output.substr(at, host.output.find('"', at) - at) + "*GEOM*text";
        EXPECT_TRUE(fontis_test::sendUntilPrinted(host, port, text + " SET short",
                                                  "command: \"" + text + " SET short\" -> ok\n"))
            << container << "\n"
            << host.output;
        EXPECT_TRUE(host.waitFor(container + ": geometry TEXT.text: \"" + written + "\" -> \"short\"\n", 30))
            << container << "\n"
            << host.output;
        EXPECT_TRUE(fontis_test::sendUntilPrinted(host, port, text + " GET", "GET\" -> ok: \"short\"\n"))
            << container << "\n"
            << host.output;
    }
}
