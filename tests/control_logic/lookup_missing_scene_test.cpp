// A FeedLookup whose target, source or attribute names nothing, run by
// kestra-host and fed datagrams on loopback: the found value goes nowhere, and
// the console says so once, after the plug-in's container, naming what is
// missing; the lookup that finds its way says nothing.
#include <fstream>
#include <string>

#include "test_support/listening_run.h"

namespace {

struct Lookup {
    const char* container;
    const char* source;
    const char* attribute;
    const char* target;
    const char* said;  // after "FeedLookup on container "<container>": "; null when the lookup writes
};

// Every lookup follows `pick` in the array `cities` of City objects; "Temp"
// writes into `temp`, which its text makes.
const Lookup kLookups[] = {
    {"Temp", "cities", "temp", "temp", nullptr},
    {"Unit", "cities", "name", "unit", "target \"unit\" is not written: field \"unit\" does not exist"},
    {"Source", "citys", "name", "temp", "nothing is looked up in source \"citys\": field \"citys\" does not exist"},
    {"Attribute", "cities", "tmep", "temp",
     "attribute \"tmep\" finds nothing: \"cities[0]\" of type City holds no \"tmep\""},
};

std::string container(const Lookup& l) {
    const bool shows = l.said == nullptr;
    return std::string(R"({ "name": ")") + l.container + "\"" +
           (shows ? R"(, "geometry": { "type": "TEXT", "params": { "text": "" } })" : "") +
           R"(, "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": "pick", "source": ")" + l.source +
           R"(", "attribute": ")" + l.attribute + R"(", "target": ")" + l.target + "\" } }" +
           (shows ? R"(, { "plugin": "FeedText", "params": { "FieldName": ")" + std::string(l.target) + "\" } }" : "") +
           "] }";
}

std::string sceneAfterPort() {
    std::string containers = R"({ "name": "Cities", "functions": [ { "plugin": "FeedArray",
        "params": { "FieldName": "cities[2]", "TypeStr": "City" } } ] })";
    for (const Lookup& l : kLookups) containers += ",\n    " + container(l);
    return " } } ],\n  \"containers\": [\n    " + containers + "\n  ] }\n";
}

TEST(LookupMissing, AWriteThatGoesNowhereIsSaidOnceNamingWhatIsMissing) {
    std::ofstream("types.ft") << "City = { string name; string temp; };\n";
    fontis_test::ListeningRun run("scene.json", R"({ "scene": "Test/LookupMissing",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )",
                                  sceneAfterPort());
    ASSERT_TRUE(run.loaded()) << run.output();
    ASSERT_TRUE(run.send("cities[0-1]={{name=Oslo;temp=4},{name=Rome;temp=19}};pick=0;",
                         "Temp: geometry TEXT.text: \"\" -> \"4\""))
        << run.output();
    // Every change looks up again; each trouble is said once.
    ASSERT_TRUE(run.send("pick=1;", "Temp: geometry TEXT.text: \"4\" -> \"19\"")) << run.output();
    ASSERT_TRUE(run.send("pick=0;", "Temp: geometry TEXT.text: \"19\" -> \"4\"")) << run.output();
    for (const Lookup& l : kLookups) {
        const std::string where = std::string("FeedLookup on container \"") + l.container + "\": ";
        if (l.said == nullptr)
            EXPECT_EQ(run.output().find(where), std::string::npos) << run.output();
        else
            EXPECT_EQ(fontis_test::occurrences(run.output(), where + l.said + "\n"), 1u) << l.said << "\n"
                                                                                         << run.output();
    }
}

}  // namespace
