// Documents that hold an element of more attributes than the bound where the
// library's parser builds it, though a look at the text would see none (a
// declared entity's text, an HTML "CDATA section", a tag after "<!x "), or
// as namespace declarations; one of many elements each within the bound but
// too many for the document; and one of many elements each looked up among
// many namespace declarations: read by readers in a scene run by kestra-host,
// each read fails with the reason, and a well-formed document beside them
// reads.
#include <fstream>
#include <string>

#include "AnswerCount.h"
#include "test_support/host_process.h"

namespace {

std::string attributes(int n, bool quoted) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " a" + std::to_string(i) + (quoted ? "=''" : "");
    return out;
}

std::string reader(const std::string& container, int queryMode, const std::string& file, const std::string& more = "") {
    return R"({ "name": ")" + container + R"(", "functions": [ { "plugin": "FeedReader", "params": { "queryMode": )" +
           std::to_string(queryMode) + R"(, "filename": ")" + file +
           R"(", "xpath": "/r", "mode": 4, "logLevel": 0, "autoLoad": true, "autoLoadInterval": 1.0)" + more +
           " } } ] }";
}

}  // namespace

TEST(MarkupBoundScene, ElementsPastTheBoundFailTheirReadsWhereverTheParserMeetsThem) {
    const int n = 40000;
    std::ofstream("entity.xml") << "<!DOCTYPE r [<!ENTITY e \"<a" << attributes(n, true) << "/>\">]><r>&e;</r>";
    std::ofstream("cdata.html") << "<p><![CDATA[<e" << attributes(n, false) << ">]]></p>";
    std::ofstream("declaration.html") << "<p><!x <e" << attributes(n, false) << "></p>";
    std::ofstream("fine.xml") << "<!DOCTYPE r [<!ENTITY e \"<a b='1'/>\">]><r>&e;</r>";
    // Elements each within the bound, too many of them for the document.
    std::ofstream many("many.xml");
    many << "<r>";
    for (int i = 0; i < 200; ++i) many << "<e" << attributes(4000, true) << "/>";
    many << "</r>";
    many.close();
    // Namespace declarations, attributes to the bound, in one start tag.
    std::ofstream namespaces("namespaces.xml");
    namespaces << "<r";
    for (int i = 0; i < n; ++i) namespaces << " xmlns:p" << i << "='u'";
    namespaces << "/>";
    namespaces.close();
    // Elements each looked up among as many declarations as may be in scope,
    // too many of them for the document.
    std::ofstream lookups("lookups.xml");
    lookups << "<r";
    for (int i = 0; i < 4096; ++i) lookups << " xmlns:p" << i << "='u'";
    lookups << ">";
    for (int i = 0; i < 70000; ++i) lookups << "<e/>";
    lookups << "</r>";
    lookups.close();
    std::ofstream("markup.json") << R"({ "scene": "Feed/Markup", "containers": [ )" << reader("Entity", 2, "entity.xml")
                                 << ",\n"
                                 << reader("Cdata", 4, "cdata.html") << ",\n"
                                 << reader("Declaration", 4, "declaration.html") << ",\n"
                                 << reader("Many", 2, "many.xml") << ",\n"
                                 << reader("Namespaces", 2, "namespaces.xml") << ",\n"
                                 << reader("Lookups", 2, "lookups.xml") << ",\n"
                                 << reader("Fine", 2, "fine.xml", R"(, "varsPrefix": "Fine_", "show_data": true)")
                                 << ",\n"
                                 << reader_scene::answerCounter("Fine_READER_CONSOLE", "FineAnswers") << " ] }";

    // The one worker reads the documents in turn: the run lasts until every
    // read has answered, however loaded the machine.
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "markup.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string reason = "an element holds more than 4096 attributes\n";
    for (const std::string& expected :
         {"FeedReader on container \"Entity\": the read failed: Failed to load DOM from entity.xml.\\n" + reason,
          "FeedReader on container \"Cdata\": the read failed: HTML: Failed to open URL \"cdata.html\"\\n" + reason,
          "FeedReader on container \"Declaration\": the read failed: HTML: Failed to open URL "
          "\"declaration.html\"\\n" +
              reason,
          std::string("FeedReader on container \"Many\": the read failed: Failed to load DOM from many.xml.\\nits "
                      "elements hold more than 268435456 pairs of attributes in all\n"),
          "FeedReader on container \"Namespaces\": the read failed: Failed to load DOM from namespaces.xml.\\n" +
              reason,
          std::string(
              "FeedReader on container \"Lookups\": the read failed: Failed to load DOM from lookups.xml.\\nits "
              "names are looked up among more than 268435456 namespace declarations in all\n")})
        EXPECT_TRUE(host.waitFor(expected, 120)) << expected << "\n" << host.output;
    // A failure of the fine document's read would be said before its answer is counted.
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 1, "FineAnswers")) << host.output;
    EXPECT_EQ(host.output.find("container \"Fine\": the read failed"), std::string::npos) << host.output;
}
