// Payload documents rewritten as plain XML: values, nested fields and
// payloads, prefixed fields, and fields without a usable name.
#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "markup/XmlDocument.h"

using namespace feedreader;

namespace {

// The converted document's root as markup, or "FAIL: " and the error.
std::string convert(const std::string& source) {
    std::string error;
    XmlDocument doc = parseXml(source, error);
    if (!doc) return "PARSE: " + error;
    XmlDocument plain = payloadToXml(doc.get(), error);
    if (!plain) return "FAIL: " + error;
    return nodeMarkup(plain.get(), xmlDocGetRootElement(plain.get()));
}

}  // namespace

TEST(PayloadToXml, Conversions) {
    struct Case {
        const char* source;
        const char* want;
    } cases[] = {
        {R"(<field name="x"><value>1</value></field>)", "<payload><x>1</x></payload>"},
        {R"(<value>only</value>)", "<payload>only</payload>"},
        {R"(<payload><field name="f"><field name="a"><value>1</value></field><value>v</value></field></payload>)",
         "<payload><f>v</f></payload>"},
        {R"(<payload><field name="f"><value>v</value><field name="a"><value>1</value></field></field></payload>)",
         "<payload><f>v<a>1</a></f></payload>"},
        {R"(<payload><field name="f"><value>1</value><value>2</value></field></payload>)",
         "<payload><f>2</f></payload>"},
        {R"(<payload><field name="f"><payload><field name="a"/><payload><field name="b"/></payload></payload></field></payload>)",
         "<payload><f><a/><b/></f></payload>"},
        {R"(<payload xmlns:q="urn:q"><q:field name="skip"/><other><field name="no"/></other>text<field name="k"/></payload>)",
         "<payload><k/></payload>"},
        {R"(<root><field name="x"/></root>)", "<payload/>"},
        {R"(<payload><field name="v"><value>a &amp; &lt;b&gt;</value></field></payload>)",
         "<payload><v>a &amp; &lt;b&gt;</v></payload>"},
        {R"(<payload><field><value>1</value></field></payload>)", "FAIL: Error\nA payload field has no name.\n"},
        {R"(<payload><field name="1st"/></payload>)",
         "FAIL: Error\nThe payload field name \"1st\" is no element name.\n"},
        {R"(<payload><field name="a b"/></payload>)",
         "FAIL: Error\nThe payload field name \"a b\" is no element name.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.source), c.want) << c.source;
}

TEST(PayloadToXml, TheScoreAndMatchPayload) {
    std::string error;
    XmlDocument doc = parseXml(xml_test::dataText("payload.xml"), error);
    ASSERT_TRUE(doc) << error;
    XmlDocument plain = payloadToXml(doc.get(), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(nodeMarkup(plain.get(), xmlDocGetRootElement(plain.get())),
              "<payload><score>3</score><match><home>Red</home><away>Blue</away></match></payload>");
    // The source stays as it was.
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(doc.get())->name), "payload");
}
