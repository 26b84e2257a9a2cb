// Field names and action references that go through an array's element
// ("top[0]/points"), in a scene run by kestra-host and fed datagrams on
// loopback: a plug-in bound so shows the element's member as a copy command
// reads it, an action's "$(top[1]/points)" reads the same, and the plug-ins
// bound after it on the same container bind where they would without it. An
// element the array lacks, or an array that is not there, is said once at
// load, and the binding is made when the scene's plug-ins are bound again
// after the array has the element.
#include <fstream>
#include <string>

#include "test_support/listening_run.h"

namespace {

// A text container whose plug-ins (plug-in name, field name) are listed.
std::string text(const std::string& container, const std::string& functions) {
    return R"({ "name": ")" + container + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ )" +
           functions + " ] }";
}

std::string plugin(const std::string& name, const std::string& params) {
    return R"({ "plugin": ")" + name + R"(", "params": { )" + params + " } }";
}

std::string fieldName(const std::string& name) { return R"("FieldName": ")" + name + "\""; }

const char* const kBeforePort = R"({ "scene": "Test/ElementBinding",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )";

std::string afterPort() {
    return " } } ],\n  \"containers\": [\n    " +
           text("Points",
                plugin("FeedText", fieldName("top[0]/points")) + ", " + plugin("FeedNumber", fieldName("other"))) +
           ",\n    " + R"({ "name": "Top", "functions": [ )" +
           plugin("FeedArray", fieldName("top[2]") + R"(, "TypeStr": "Stop")") + " ] },\n    " +
           text("Far", plugin("FeedText", fieldName("top[3]/points"))) + ",\n    " +
           text("Nowhere", plugin("FeedText", fieldName("stops[1]/points"))) + ",\n    " +
           text("Copied", plugin("FeedText", fieldName("copied"))) + ",\n    " +
           text("Said", plugin("FeedText", fieldName("said")) + ", " +
                            plugin("FeedAction", fieldName("go") + R"(, "Action": "said=$(top[1]/points);")")) +
           "\n  ] }\n";
}

TEST(PoolElementBinding, APathThroughAnElementBindsAsACopyReadsIt) {
    std::ofstream("types.ft") << "Stop = { string points; string name; };\n";
    fontis_test::ListeningRun run("scene.json", kBeforePort, afterPort());
    ASSERT_TRUE(run.loaded()) << run.output();

    // The element that is missing is said once, at load; nothing is said of
    // the plug-ins that bind, nor of an element their container is in none of.
    const std::string far =
        "Fontis: FeedText on container \"Far\": field name \"top[3]/points\" binds to no field: \"top\" has 2 "
        "elements and no element \"3\"\n";
    EXPECT_EQ(fontis_test::occurrences(run.output(), far), 1u) << run.output();
    // An array that is not there is named without the index.
    const std::string nowhere =
        "Fontis: FeedText on container \"Nowhere\": field name \"stops[1]/points\" binds to no field: the pool has "
        "no array \"stops\"; a FeedArray with FieldName \"stops[n]\" and a TypeStr makes it, and so does a typed "
        "path such as \"Type[n]:stops\" in data\n";
    EXPECT_EQ(fontis_test::occurrences(run.output(), nowhere), 1u) << run.output();
    for (const char* container : {"\"Points\"", "\"Said\"", "\"Copied\""})
        EXPECT_EQ(run.output().find(std::string("on container ") + container), std::string::npos) << run.output();

    ASSERT_TRUE(run.send("top[0]/points=7;", "Points: geometry TEXT.text: \"\" -> \"7\"")) << run.output();
    // The copy command reads the same field.
    ASSERT_TRUE(run.send("C copied=top[0]/points", "Copied: geometry TEXT.text: \"\" -> \"7\"")) << run.output();
    // The FeedNumber after it binds to "other", in the pool, not inside the element.
    ASSERT_TRUE(run.send("other=3;", "Points: geometry TEXT.text: \"7\" -> \"3\"")) << run.output();
    // An action's reference through the element.
    ASSERT_TRUE(run.send("top[1]/points=9;go=1;", "Said: geometry TEXT.text: \"\" -> \"9\"")) << run.output();

    // The array grows; binding the scene again finds the element.
    ASSERT_TRUE(run.send("0 Top GET_OBJECT", "command: \"0 Top GET_OBJECT\" -> ok: \"#")) << run.output();
    const std::size_t answer = run.output().find("-> ok: \"#", run.output().find("\"0 Top GET_OBJECT\""));
    const std::string top = run.output().substr(answer + 8, run.output().find('"', answer + 8) - answer - 8);
    ASSERT_TRUE(run.send("0 " + top + "*FUNCTION*FeedArray*FieldName SET top[4]", "FeedArray.FieldName: \"top[2]\""))
        << run.output();
    ASSERT_TRUE(run.send("0 #1*FUNCTION*Fontis*Init INVOKE", "Fontis*Init INVOKE\" -> ok")) << run.output();
    ASSERT_TRUE(run.send("top[3]/points=12;", "Far: geometry TEXT.text: \"\" -> \"12\"")) << run.output();
    EXPECT_EQ(fontis_test::occurrences(run.output(), far), 1u) << run.output();
    EXPECT_EQ(run.output().find("bound outside"), std::string::npos) << run.output();
}

}  // namespace
