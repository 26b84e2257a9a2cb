// The bound on the attributes of one element, kept by the parse itself: an
// element the parser would build with more attributes than the bound (its
// namespace declarations among them) refuses the document with a clear
// reason, wherever the parser meets it (in the text, in a DTD's attribute
// list, in a declared entity's text, in HTML markup that only looks like a
// comment or declaration), while text that holds no element costs nothing.
// The parser stops once it has gathered that many: the work for 4n attributes
// is the work for n. The namespace declarations in scope, and the lookups
// among them, are bounded the same way.
#include <gtest/gtest.h>

#include <string>

#include "MarkupSteps.h"
#include "XmlTestSupport.h"

using namespace feedreader;
using markup_test::MarkupSeen;
using markup_test::watched;

namespace {

// `n` attributes a0, a1, ..., quoted (XML) or bare (HTML).
std::string attributes(std::size_t n, bool quoted = true) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += " a" + std::to_string(i) + (quoted ? "=''" : "");
    return out;
}

// `n` namespace declarations xmlns:p0, xmlns:p1, ...: attributes to the bound.
std::string declarations(std::size_t n, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < from + n; ++i) out += " xmlns:p" + std::to_string(i) + "='u'";
    return out;
}

// A DTD's attribute list giving element r `n` defaults.
std::string attributeList(std::size_t n) {
    std::string out = "<!DOCTYPE r [<!ATTLIST r";
    for (std::size_t i = 0; i < n; ++i) out += " a" + std::to_string(i) + " CDATA 'x'";
    return out + ">]><r/>";
}

const std::string kReason = "an element holds more than " + std::to_string(kMaxAttributesPerElement) + " attributes";

// The documents that hold an element of `n` attributes where the parser
// builds it.
struct Shape {
    const char* name;
    bool html;
    std::string (*document)(std::size_t n);
};
const Shape kShapes[] = {
    {"XML element", false, [](std::size_t n) { return "<r><e" + attributes(n) + "/></r>"; }},
    {"XML entity", false,
     [](std::size_t n) { return "<!DOCTYPE r [<!ENTITY e \"<a" + attributes(n) + "/>\">]><r>&e;</r>"; }},
    {"XML attribute list", false, attributeList},
    {"HTML element", true, [](std::size_t n) { return "<p><e" + attributes(n, false) + "></p>"; }},
    // HTML has no CDATA section: the parser reads the tag inside.
    {"HTML CDATA", true, [](std::size_t n) { return "<p><![CDATA[<e" + attributes(n, false) + ">]]></p>"; }},
    // "<!x " is text to the HTML parser, and the tag after it a tag.
    {"HTML declaration", true, [](std::size_t n) { return "<p><!x <e" + attributes(n, false) + "></p>"; }},
    // A namespace declaration is an attribute to the bound, which the XML
    // parser keeps apart from the others.
    {"XML namespace declarations", false, [](std::size_t n) { return "<r><e" + declarations(n) + "/></r>"; }},
    {"XML declarations and attributes", false,
     [](std::size_t n) { return "<r><e" + declarations(n / 2) + attributes(n - n / 2) + "/></r>"; }},
    {"XML entity declarations", false,
     [](std::size_t n) { return "<!DOCTYPE r [<!ENTITY e \"<a" + declarations(n) + "/>\">]><r>&e;</r>"; }},
    {"HTML namespace declarations", true, [](std::size_t n) { return "<p><e" + declarations(n) + "></p>"; }},
};

XmlDocument parse(const Shape& shape, const std::string& text, std::string& error) {
    return shape.html ? parseHtml(text, error) : parseXml(text, error);
}

// Whether the parse gave a document, what it handed over in `seen`.
bool parsedXml(const std::string& text, std::string& error, MarkupSeen& seen) {
    return watched(seen, [&] { return parseXml(text, error) != nullptr; });
}

}  // namespace

TEST(AttributeBound, AnElementPastTheBoundRefusesTheDocumentWhereverTheParserMeetsIt) {
    for (const Shape& shape : kShapes) {
        std::string error;
        EXPECT_TRUE(parse(shape, shape.document(kMaxAttributesPerElement), error)) << shape.name << ": " << error;
        error.clear();
        EXPECT_FALSE(parse(shape, shape.document(kMaxAttributesPerElement + 1), error)) << shape.name;
        EXPECT_EQ(error, kReason) << shape.name;
    }
}

TEST(AttributeBound, TextThatHoldsNoElementIsNotCounted) {
    const std::string many = attributes(kMaxAttributesPerElement + 1);
    const std::string bare = attributes(kMaxAttributesPerElement + 1, false);
    const struct Case {
        std::string text;
        bool html;
    } cases[] = {
        {"<r><!-- <e" + many + "> --></r>", false},
        {"<r><![CDATA[<e" + many + ">]]></r>", false},
        {"<r><?pi <e" + many + "> ?></r>", false},
        {"<p><!-- <e" + bare + "> --></p>", true},
        {"<script>if (a<e" + bare + ") x()</script><style>p<e" + bare + "{}</style>", true},
        // Entities and attribute lists within the bound read as before.
        {"<!DOCTYPE r [<!ENTITY e \"<a b='1'>t</a>\"><!ATTLIST r c CDATA 'x'>]><r>&e;</r>", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(c.html ? parseHtml(c.text, error) : parseXml(c.text, error))
            << c.text.substr(0, 60) << ": " << error;
    }
}

// The bound keeps the parser's work in proportion to the text: it gathers no
// more attributes for 4n than for n (unbounded, the work on one element
// grows with the square of its attributes), and reads the longer text only
// once.
TEST(AttributeBound, TheParseStopsAtTheBoundHoweverManyAttributesFollow) {
    const std::size_t n = 4 * kMaxAttributesPerElement;
    for (const Shape& shape : kShapes) {
        const std::string small = shape.document(n), large = shape.document(4 * n);
        MarkupSeen forSmall, forLarge;
        std::string error;
        EXPECT_FALSE(watched(forSmall, [&] { return parse(shape, small, error) != nullptr; })) << shape.name;
        EXPECT_FALSE(watched(forLarge, [&] { return parse(shape, large, error) != nullptr; })) << shape.name;
        EXPECT_EQ(forLarge.mostAttributes, forSmall.mostAttributes) << shape.name;
        EXPECT_LE(forSmall.mostAttributes, 3 * kMaxAttributesPerElement) << shape.name;
        EXPECT_LE(forLarge.bytesRead - forSmall.bytesRead, large.size() - small.size()) << shape.name;
    }
}

// Elements each within the bound still cost the square of their attributes
// each: the pairs of attributes within elements are bounded for the whole
// document, and the parse stops where they pass it, however many follow; a
// document of many ordinary elements stays far within it.
TEST(AttributeBound, ThePairsOfAttributesOfAllElementsTogetherAreBounded) {
    const std::size_t n = kMaxAttributesPerElement, pairs = n * (n - 1) / 2;
    const std::size_t fit = kMaxAttributePairsPerDocument / pairs;
    const std::string reason =
        "its elements hold more than " + std::to_string(kMaxAttributePairsPerDocument) + " pairs of attributes in all";
    const auto elements = [](std::size_t count, std::size_t each, bool html) {
        std::string out = html ? "<p>" : "<r>";
        const std::string element = "<e" + attributes(each, !html) + (html ? ">" : "/>");
        for (std::size_t i = 0; i < count; ++i) out += element;
        return out + (html ? "</p>" : "</r>");
    };
    for (const bool html : {false, true}) {
        const auto parsed = [&](const std::string& text, std::string& error, MarkupSeen& seen) {
            return watched(seen, [&] { return (html ? parseHtml(text, error) : parseXml(text, error)) != nullptr; });
        };
        std::string error;
        MarkupSeen within, past, farPast, ordinary;
        EXPECT_TRUE(parsed(elements(fit, n, html), error, within)) << html << ": " << error;
        EXPECT_EQ(within.attributePairs, fit * pairs);
        EXPECT_FALSE(parsed(elements(fit + 1, n, html), error, past)) << html;
        EXPECT_EQ(error, reason);
        const std::string many = elements(8 * fit, n, html);
        EXPECT_FALSE(parsed(many, error, farPast)) << html;
        EXPECT_EQ(farPast.attributePairs, past.attributePairs) << html;
        EXPECT_LT(farPast.bytesRead, many.size() / 4) << html;
        EXPECT_TRUE(parsed(elements(100000, 20, html), error, ordinary)) << html << ": " << error;
    }
}

// The parser looks up the namespace of every element, and of every prefixed
// attribute, among the declarations in scope one by one. Declarations nested
// deep, each element's within its own bound, pass the bound of those in scope
// at one element, and the parse stops there however deep they go.
TEST(AttributeBound, TheNamespaceDeclarationsInScopeAreBounded) {
    const std::size_t each = 1000;
    const auto nested = [&](std::size_t depth) {
        std::string out;
        for (std::size_t level = 0; level < depth; ++level) out += "<e" + declarations(each, level * each) + ">";
        for (std::size_t level = 0; level < depth; ++level) out += "</e>";
        return out;
    };
    const std::size_t fit = kMaxNamespacesInScope / each;
    std::string error;
    EXPECT_TRUE(parseXml(nested(fit), error)) << error;
    MarkupSeen past, farPast;
    EXPECT_FALSE(parsedXml(nested(fit + 1), error, past));
    EXPECT_EQ(error, "more than " + std::to_string(kMaxNamespacesInScope) +
                         " namespace declarations are in scope at one element");
    const std::string deep = nested(10 * fit);
    EXPECT_FALSE(parsedXml(deep, error, farPast));
    EXPECT_EQ(farPast.bytesRead, past.bytesRead);
    EXPECT_LT(farPast.bytesRead, deep.size() / 4);
}

// Elements each under declarations within that bound still cost a lookup
// among all of them each: the lookups of a whole document are bounded, and
// the parse stops where they pass the bound, however many elements follow; a
// document of many ordinary elements under a few declarations stays far
// within it.
TEST(AttributeBound, TheNamespaceLookupsOfAllElementsTogetherAreBounded) {
    const std::size_t scope = kMaxNamespacesInScope;
    const std::string reason = "its names are looked up among more than " +
                               std::to_string(kMaxNamespaceLookupsPerDocument) + " namespace declarations in all";
    const auto document = [](std::size_t declared, std::size_t count, const std::string& element) {
        std::string out = "<r" + declarations(declared) + ">";
        for (std::size_t i = 0; i < count; ++i) out += element;
        return out + "</r>";
    };
    // An element's name is looked up, and so is each prefixed attribute's.
    const struct Case {
        std::string element;
        std::size_t lookups;
    } cases[] = {{"<e/>", 1}, {"<e a='' p0:a='' p1:b=''/>", 3}};
    for (const Case& c : cases) {
        // The root's own lookup, then the elements'.
        const std::size_t fit = (kMaxNamespaceLookupsPerDocument / scope - 1) / c.lookups;
        std::string error;
        MarkupSeen within, past, farPast, ordinary;
        EXPECT_TRUE(parsedXml(document(scope, fit, c.element), error, within)) << c.element << ": " << error;
        EXPECT_EQ(within.namespaceLookups, (1 + fit * c.lookups) * scope) << c.element;
        EXPECT_FALSE(parsedXml(document(scope, fit + 1, c.element), error, past)) << c.element;
        EXPECT_EQ(error, reason);
        const std::string many = document(scope, 8 * fit, c.element);
        EXPECT_FALSE(parsedXml(many, error, farPast)) << c.element;
        EXPECT_EQ(farPast.namespaceLookups, past.namespaceLookups) << c.element;
        EXPECT_LT(farPast.bytesRead, many.size() / 4) << c.element;
        EXPECT_TRUE(parsedXml(document(10, 100000, c.element), error, ordinary)) << c.element << ": " << error;
    }
}

TEST(AttributeBound, TheReaderNamesTheDocumentAndTheReason) {
    xml_test::Readers readers;
    std::ofstream("attributes.xml") << kShapes[1].document(kMaxAttributesPerElement + 1);
    ReaderOptions o = xml_test::options("/r", 3);
    o.FILENAME = "attributes.xml";
    std::string answer, error;
    EXPECT_FALSE(readers.xml.read(o, answer, error));
    EXPECT_EQ(error, "Failed to load DOM from attributes.xml.\n" + kReason + "\n");

    std::ofstream("attributes.html") << kShapes[4].document(kMaxAttributesPerElement + 1);
    o = xml_test::htmlOptions(4, "");
    o.FILENAME = "attributes.html";
    error.clear();
    EXPECT_FALSE(readers.html.read(o, answer, error));
    EXPECT_EQ(error, "HTML: Failed to open URL \"attributes.html\"\n" + kReason);
}
