// FeedKestra3Script and FeedSystem in the stand-in host.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "control_io_support.h"

namespace {

using control_io::Id;

class ScriptSystemTest : public control_io::SceneTest {
protected:
    ScriptSystemTest() : SceneTest({"FeedKestra3Script", "FeedSystem"}) {}
    // Gives an empty string when no command has been recorded; otherwise the text of the newest
    // one.
    std::string lastCommand() const { return h->commands().empty() ? "" : h->commands().back().text; }
    static bool exists(const std::string& path) {
        struct stat st {};
        // Only stat's return value matters; the filled-in stat data is ignored.
        return ::stat(path.c_str(), &st) == 0;
    }
};

TEST_F(ScriptSystemTest, InvokesTheScriptFunctionWithTheValue) {
    std::string received;
    h->add_script("Show", [&](const std::string& args) {
        received = args;
        return std::string("shown:") + args;
    });
    Id f = addFunction("FeedKestra3Script", {{"FieldName", "v"}, {"FunctionName", "Show"}});
    h->load(scene);
    h->run_frames(1);
    write("v=3;");
    // The command names the container that holds the plug-in (#id) and passes the raw value 3
    // unquoted.
    EXPECT_EQ(lastCommand(), "1 #" + std::to_string(c) + "*SCRIPT INVOKE Show 3");
    EXPECT_EQ(received, "3");

    std::string error;
    ASSERT_TRUE(h->set_param(f, "WrapExpression", "1", &error)) << error;
    // The field value is a "b". With WrapExpression on, it is sent in quotes with its inner quotes
    // escaped by backslashes.
    write("v=\"\"a \"b\"\"\";");
    EXPECT_EQ(lastCommand(), "1 #" + std::to_string(c) + "*SCRIPT INVOKE Show \"a \\\"b\\\"\"");

    // Scene scope, expression argument, the answer into a sibling field.
    ASSERT_TRUE(h->set_param(f, "ScriptType", "Scene", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "WrapExpression", "0", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "ExprType", "FT Expression", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "Expression", "n=$(v)", &error)) << error;
    // UseRetVal, OutField and OutScope together route the script's answer "shown:n=7" into the
    // global field Result.
    ASSERT_TRUE(h->set_param(f, "UseRetVal", "1", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "OutField", "Result", &error)) << error;
    ASSERT_TRUE(h->set_param(f, "OutScope", "Global", &error)) << error;
    write("v=7;");
    EXPECT_EQ(lastCommand(), "1 #" + std::to_string(scene) + "*SCRIPT INVOKE Show n=7");
    EXPECT_EQ(value("Result"), "shown:n=7");
}

TEST_F(ScriptSystemTest, ALocalAnswerLandsBesideTheOwnField) {
    h->add_script("Ask", [](const std::string&) { return std::string("42"); });
    addFunction(
        "FeedKestra3Script",
        {{"FieldName", "*node:team/string:v"}, {"FunctionName", "Ask"}, {"UseRetVal", "1"}, {"OutField", "Result"}});
    h->load(scene);
    h->run_frames(1);
    write("team/v=1;");
    EXPECT_EQ(value("team/Result"), "42");
}

TEST_F(ScriptSystemTest, SystemCommandsRunWaitingOrNot) {
    char folder[] = "/tmp/fontis-system-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, giving each run its own folder.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder;
    Id f = addFunction("FeedSystem", {{"FieldName", "cmd"}});
    h->load(scene);
    h->run_frames(1);
    write("cmd=\"\"touch " + dir + "/waited\"\";");
    // Checked right after the write, so this only passes if the plug-in finished the command
    // before returning.
    EXPECT_TRUE(exists(dir + "/waited"));  // the plug-in waited for it

    std::string error;
    ASSERT_TRUE(h->set_param(f, "noWait", "1", &error)) << error;
    write("cmd=\"\"touch " + dir + "/a\"\";");
    write("cmd=\"\"touch " + dir + "/b\"\";");
    // Each thread ran its own text; wait for them (bounded).
    for (int i = 0; i < 200 && !(exists(dir + "/a") && exists(dir + "/b")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(exists(dir + "/a"));
    EXPECT_TRUE(exists(dir + "/b"));

    write("cmd=;");  // an empty value runs nothing
    // Removes the temporary folder and everything the commands created in it.
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
