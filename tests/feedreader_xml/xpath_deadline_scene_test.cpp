// XPaths whose evaluation inside libxml2 takes far longer than the transfer
// bound though the documents keep every markup bound: each element looked
// at in the namespace axis of 4096 declarations in scope, and each element's
// predicate holding the whole document's text. Read by XML readers in a scene
// run by kestra-host with the bound shortened through the host's
// environment, each evaluation is stopped at the read's deadline from the
// watchdog's thread, the read fails with the bound's reason, and a JSON file
// reader of the same scene, held up meanwhile by the one worker, answers
// right afterwards.
#include <fstream>
#include <string>

#include "ReaderScene.h"
#include "test_support/host_process.h"

namespace {

std::string xmlReader(const std::string& name, const std::string& file, const std::string& xpath) {
    return reader_scene::readerContainer(name, R"("queryMode": 2, "filename": ")" + file + R"(", "xpath": ")" +
                                                   reader_scene::jsonText(xpath) + R"(", "mode": 4, "logLevel": 0)");
}

}  // namespace

TEST(XPathDeadline, EvaluationsEndAtTheReadsDeadlineAndTheOthersGoOn) {
    std::ofstream("feed.json") << R"({"v": "before"})";
    // Each evaluation would run for many minutes (the namespace axis of each
    // element costs the square of the declarations in scope; each predicate
    // gathers the whole document's text), though the documents keep every
    // markup bound.
    std::ofstream namespaces("namespaces.xml");
    namespaces << "<r";
    for (int i = 0; i < 4096; ++i) namespaces << " xmlns:p" << i << "='u" << i << "'";
    namespaces << ">";
    for (int i = 0; i < 20000; ++i) namespaces << "<e/>";
    namespaces << "</r>";
    namespaces.close();
    std::ofstream text("text.xml");
    text << "<r>";
    for (int i = 0; i < 50000; ++i) text << "<e>x</e>";
    text << "</r>";
    text.close();
    const std::string file = reader_scene::readerContainer(
        "File", R"("queryMode": 3, "filename": "feed.json", "xpath": "v", "mode": 3, "logLevel": 0)", true, "1.0");
    std::ofstream("xpath.json") << reader_scene::sceneText(
        "Test/XPathDeadline", {file, xmlReader("Namespaces", "namespaces.xml", "//e[namespace::*[1]]"),
                               xmlReader("Text", "text.xml", "//e[contains(string(/),\"y\")]")});
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "xpath.json", "--fps", "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
        ".", {"FEEDREADER_TRANSFER_BOUND=2"});
    ASSERT_TRUE(host.waitFor("before", 60)) << host.output;
    for (const char* name : {"Namespaces", "Text"}) {
        const std::string answered = std::string(name) + "/Console: geometry TEXT.text: \"\" -> \"";
        ASSERT_TRUE(host.waitFor(answered, 120)) << name << "\n" << host.output;
        EXPECT_TRUE(host.waitFor(answered + name +
                                     "_READER_NUM_RECORDS=0;The read ran longer than the transfer bound of 2 s and "
                                     "was stopped.",
                                 30))
            << name << "\n"
            << host.output;
    }
    std::ofstream("feed.json") << R"({"v": "after"})";
    EXPECT_TRUE(host.waitFor("after", 60)) << host.output;
}
