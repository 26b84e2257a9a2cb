// What a plug-in's field name makes, in a scene run by kestra-host and fed
// datagrams on loopback: the last name of a path is made in a plain structure
// that exists; a path through a structure, member or type that does not exist
// makes nothing, and the console says once, at load, what is missing and what
// makes it. Statements reach what bindings made; a "string:" segment with more
// path after it makes nothing. A child of an array's element that binds
// outside the element is said too, and so is a member its type lacks.
#include <memory>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

using pool_run::makeFolder;
using pool_run::writeFile;

struct Binding {
    const char* container;
    const char* fieldName;
    bool inTeam;       // on a child of the FeedStructure "team" (whose child "Name" makes team/name)
    const char* said;  // after "binds to no field: "; null when the field is made
};

const Binding kBindings[] = {
    {"Deep", "sub/x", true, "\"team\" has no structure \"sub\"; a FeedStructure with FieldName \"sub\" makes it"},
    {"Lead", "lead/leader", false,
     "the pool has no structure \"lead\"; a FeedStructure with FieldName \"lead\" makes it (the plug-ins on its "
     "container's children bind inside it), and so does an object of a type declared in types.ft"},
    {"Party", "team/party", false, nullptr},
    {"Through", "team/name/x", false, "\"team/name\" is a value, which holds no \"x\""},
    {"Member", "home/party", false,
     "\"home\" is of type \"Team\", which has no member \"party\"; declare it in the type"},
    {"Untyped", "Nope:u", false, "no object type \"Nope\" is declared"},
    {"Star", "*team/none", false,
     "\"team\" has no field \"none\" (a name that begins with \"*\" binds only to a field that exists)"},
};

// A text container whose FeedText shows `fieldName`.
std::string text(const std::string& container, const std::string& fieldName) {
    return R"({"name": ")" + container +
           R"(", "geometry": {"type": "TEXT", "params": {"text": ""}}, "functions": [{"plugin": "FeedText", )"
           R"("params": {"FieldName": ")" +
           fieldName + "\"}}]}";
}

std::string text(const Binding& b) { return text(b.container, b.fieldName); }

struct Step {
    std::string datagram;
    std::string said;  // what the output shows after it
};

void sendEach(fontis_test::HostProcess& host, int port, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        fontis_test::sendDatagram(port, s.datagram);
        EXPECT_TRUE(host.waitFor(s.said, 30)) << s.said << "\n" << host.output;
    }
}

// A scene's start: its name, and the pool plug-in listening on loopback with
// the statements that change nothing said.
std::string sceneStart(const std::string& name, int port) {
    return R"({
  "scene": ")" +
           name + R"(",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],)";
}

std::string scene(int port) {
    std::string inTeam, atRoot;
    for (const Binding& b : kBindings) (b.inTeam ? inTeam : atRoot) += ",\n    " + text(b);
    return sceneStart("Test/Bindings", port) + R"(
  "containers": [
    {"name": "Home", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "home", "TypeStr": "Team"}}]},
    {"name": "Team", "functions": [{"plugin": "FeedStructure", "params": {"FieldName": "team"}}],
     "children": [
      {"name": "Name", "geometry": {"type": "TEXT", "params": {"text": ""}},
       "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]})" +
           inTeam + "\n    ]}" + atRoot + "\n  ]\n}";
}

std::string loadLine(const Binding& b) {
    return std::string("Fontis: FeedText on container \"") + b.container + "\": field name \"" + b.fieldName +
           "\" binds to no field: " + b.said;
}

// The id kestra-host lists for a container at frame 0.
std::string idOf(const std::string& output, const std::string& container) {
    const std::string listed = "[frame 0] " + container + ": id: \"";
    const std::size_t at = output.find(listed);
    if (at == std::string::npos) return {};
    const std::size_t from = at + listed.size();
    return output.substr(from, output.find('"', from) - from);
}

TEST(PoolBindings, MakeOnlyWhatAStatementReachesAndSayWhatIsMissing) {
    const std::string folder = makeFolder();
    writeFile(folder + "/types.ft", "Team = { string name; string score=0; };\n");
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host =
        pool_run::startListening(folder, scene, {"FT_OBJECTS_FILE=" + folder + "/types.ft"}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // Once each, at load.
    for (const Binding& b : kBindings) {
        if (b.said) {
            EXPECT_EQ(fontis_test::occurrences(host->output, loadLine(b)), 1u) << loadLine(b);
        }
    }
    EXPECT_EQ(host->output.find("field name \"team/party\""), std::string::npos) << host->output;

    sendEach(
        *host, port,
        {
            // Made inside the structure, where a statement writes it.
            {"team/party=Bo;", "Party: geometry TEXT.text: \"\" -> \"Bo\""},
            {"lead/leader=Ann;", "statement \"lead/leader=Ann\" changed nothing: field \"lead/leader\" does not exist"},
            {"string:lead/leader=Cy;",
             "statement \"string:lead/leader=Cy\" changed nothing: \"string:\" would make \"lead\" a value, which "
             "holds no \"leader\"; \"node:lead/string:leader\" makes a structure \"lead\" holding it"},
            {"team/name/x=1;",
             "statement \"team/name/x=1\" changed nothing: \"name\" is a value, which holds no \"x\""},
            {"0 #1*FUNCTION*Fontis*Dump INVOKE", "\tteam ={\n\t\tname= ;\n\t\tparty=Bo;\n\t}\n}"},
        });
    // The pool holds no field under a path's whole text, nor a value "lead".
    const std::size_t dump = host->output.find("console: Fontis ={");
    ASSERT_NE(dump, std::string::npos) << host->output;
    const std::string dumped = host->output.substr(dump, host->output.find("\n}", dump) - dump);
    for (const char* absent : {"lead", "/", "sub", "Nope"})
        EXPECT_EQ(dumped.find(absent), std::string::npos) << absent << "\n" << dumped;

    // Data makes the structure; the scene's binding, run again, finds it.
    fontis_test::sendDatagram(port, "node:lead/string:leader=Cy;");
    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*Init INVOKE");
    EXPECT_TRUE(host->waitFor("Lead: geometry TEXT.text: \"\" -> \"Cy\"", 30)) << host->output;

    // A field name set at run time is said at once.
    const std::string party = idOf(host->output, "Party");
    ASSERT_FALSE(party.empty()) << host->output;
    const struct {
        std::string fieldName;
        std::string said;
    } renames[] = {
        {"away/name", "the pool has no structure \"away\""},
        // From the root, to a field that exists: a value has nothing below it.
        {"*team/name/x", "\"team/name\" is a value, which holds no \"x\""},
    };
    for (const auto& r : renames) {
        fontis_test::sendDatagram(port, "0 " + party + "*FUNCTION*FeedText*FieldName SET " + r.fieldName);
        EXPECT_TRUE(host->waitFor(
            "Fontis: FeedText on container \"Party\": field name \"" + r.fieldName + "\" binds to no field: " + r.said,
            30))
            << host->output;
    }
}

// An array of two parties whose container has three children: "P0" binds to a
// member, "P1" misspells one, "P2" serves an element the array lacks.
std::string partiesScene(int port) {
    return sceneStart("Test/Parties", port) + R"(
  "containers": [
    {"name": "Parties", "functions": [{"plugin": "FeedArray", "params": {"FieldName": "parties[2]", "TypeStr": "Party"}}],
     "children": [)" +
           text("P0", "name") + ",\n" + text("P1", "nmae") + ",\n" + text("P2", "name") + "]}\n  ]\n}";
}

TEST(PoolBindings, AnArrayElementsChildThatBindsOutsideTheElementIsSaid) {
    const std::string folder = makeFolder();
    writeFile(folder + "/types.ft", "Party = { string name; string share; };\n");
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host =
        pool_run::startListening(folder, partiesScene, {"FT_OBJECTS_FILE=" + folder + "/types.ft"}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // Once each, at load; the child bound to a member of its element says nothing.
    for (const char* said :
         {"Fontis: FeedText on container \"P1\": field name \"nmae\" names no member of type Party; bound outside "
          "the element \"parties[1]\"\n",
          "Fontis: FeedText on container \"P2\": field name \"name\" is bound outside the array: \"parties\" has 2 "
          "elements, and the container serves element 2 (the array's FieldName gives its size, as in "
          "\"parties[3]\")\n"})
        EXPECT_EQ(fontis_test::occurrences(host->output, said), 1u) << said << "\n" << host->output;
    EXPECT_EQ(host->output.find("container \"P0\""), std::string::npos) << host->output;

    // A member the type lacks names the element and its type, wherever the
    // statement that writes it starts.
    sendEach(
        *host, port,
        {
            {"parties[0]/name=Ada;", "Parties/P0: geometry TEXT.text: \"\" -> \"Ada\""},
            {"parties[1]/seats=5;",
             "statement \"parties[1]/seats=5\" changed nothing: \"parties[1]\" of type Party holds no \"seats\"\n"},
            {"parties[0-1]={{name=Bo;seats=3},{name=Cy}};",
             "statement \"seats=3\" changed nothing: \"parties[0]\" of type Party holds no \"seats\"\n"},
            {"parties[1]/share/x=1;", "statement \"parties[1]/share/x=1\" changed nothing: \"share\" is a value"},
        });
    EXPECT_TRUE(host->waitFor("Parties/P0: geometry TEXT.text: \"Ada\" -> \"Bo\"", 30)) << host->output;
}

}  // namespace
