// The look over XML and HTML text before it is parsed: the attributes of the
// fullest start tag counted (text that holds no tags passed over), and a
// document past the bound refused at once with a clear reason, where the XML
// library would spend time in the square of the attributes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MarkupScan.h"
#include "XmlTestSupport.h"

using namespace feedreader;

namespace {

// An element holding `n` attributes, quoted or bare.
std::string element(std::size_t n, bool quoted = true) {
    std::string tag = "<e";
    for (std::size_t i = 0; i < n; ++i)
        tag += " a" + std::to_string(i) + (quoted ? "=\"" + std::to_string(i) + "\"" : "=" + std::to_string(i));
    return tag + "/>";
}

}  // namespace

TEST(MarkupScan, CountsTheAttributesOfTheFullestTag) {
    const struct Case {
        const char* text;
        bool html;
        std::size_t most;
    } cases[] = {
        {"<r><a x=\"1\" y='>' z=3 w/><b k=\"v\"/></r>", false, 4},
        {"<r a = \"1\"\n\tb\r=\t'2'>", false, 2},
        {"<!-- <a b c d> --><![CDATA[<a b c>]]><?pi <a b c?><!DOCTYPE x [<!ATTLIST a b c>]><r/>", false, 0},
        {"</a b c><a/>< b c>", false, 0},
        {"<p hidden checked>", true, 2},
        // HTML script and style texts hold no tags; in XML they are markup.
        {"<script>if (a<b c d) x='>'</script><STYLE>a<b c{}</style>", true, 0},
        {"<script>if (a<b c d) x</script>", false, 4},
        {"<r a=\"unclosed", false, 1},
        {"<", false, 0},
        {"", true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(mostAttributesInOneTag(c.text, c.html), c.most) << c.text;
    // Counting stops just past the bound.
    EXPECT_EQ(mostAttributesInOneTag(element(100), false, 10), 11u);
}

TEST(MarkupScan, ElementsPastTheBoundAreRefusedBeforeTheParse) {
    const std::string reason = "an element holds more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
    std::string error;
    EXPECT_TRUE(parseXml("<r>" + element(kMaxAttributesPerElement) + "</r>", error)) << error;
    EXPECT_TRUE(parseHtml("<p>" + element(kMaxAttributesPerElement, false) + "</p>", error)) << error;

    // 80,000 attributes took the library 11.5 s as XML, 30 s as HTML.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t n : {kMaxAttributesPerElement + 1, std::size_t{80000}}) {
        error.clear();
        EXPECT_FALSE(parseXml("<r>" + element(n) + "</r>", error));
        EXPECT_EQ(error, reason);
        error.clear();
        EXPECT_FALSE(parseHtml("<p>" + element(n, false) + "</p>", error));
        EXPECT_EQ(error, reason);
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);

    // Through the reader, the document's name and then the reason.
    xml_test::Readers readers;
    std::ofstream("attributes.xml") << "<r>" << element(kMaxAttributesPerElement + 1) << "</r>";
    ReaderOptions o = xml_test::options("/r", 3);
    o.FILENAME = "attributes.xml";
    std::string answer;
    error.clear();
    EXPECT_FALSE(readers.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from attributes.xml.\n" + reason + "\n");
}
