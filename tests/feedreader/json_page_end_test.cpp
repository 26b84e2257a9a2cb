// A JSON text parsed where it lies when the parser's padding after it stays in
// its memory page, and copied first when the padding would cross into the
// next page: documents that end in the last 64 bytes of a page whose next
// page cannot be read are read whole and right (a parse in place would read
// into that page and fault).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "json/JsonPath.h"
#include "json/JsonReader.h"

using namespace feedreader;

namespace {

// Two pages, the second unreadable.
class GuardedPage {
public:
    GuardedPage() : m_page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        m_memory = static_cast<char*>(p);
        if (mprotect(m_memory + m_page, m_page, PROT_NONE) != 0) {
            munmap(m_memory, 2 * m_page);
            m_memory = nullptr;
        }
    }
    ~GuardedPage() {
        if (m_memory) munmap(m_memory, 2 * m_page);
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    bool usable() const { return m_memory != nullptr; }
    // `text` placed so that it ends `before` bytes before the unreadable page;
    // what follows it up to there is filled with bytes no JSON text ends in.
    std::string_view place(const std::string& text, std::size_t before) {
        char* end = m_memory + m_page;
        std::memset(m_memory, 'x', m_page);
        char* start = end - before - text.size();
        std::memcpy(start, text.data(), text.size());
        return {start, text.size()};
    }

private:
    std::size_t m_page;
    char* m_memory = nullptr;
};

}  // namespace

TEST(JsonPageEnd, DocumentsEndingNearAnUnreadablePageAreReadWhole) {
    GuardedPage page;
    ASSERT_TRUE(page.usable());
    // Strings near the end are what the parser reads past the text in wide
    // loads; numbers and words ending the text too.
    const struct Case {
        std::string text, want;
    } cases[] = {
        {R"({"k":"v"})", R"({"k":"v"})"},
        {R"(["a\"b","\u00e9"])", "[\"a\\\"b\",\"\xC3\xA9\"]"},
        {R"({"items":[{"id":"a","v":1},{"id":"b","v":2}],"title":"the last string of the document"})",
         R"({"items":[{"id":"a","v":1},{"id":"b","v":2}],"title":"the last string of the document"})"},
        {"[1,2.5,-3]", "[1,2.5,-3]"},
        {"[true,false,null]", "[true,false,null]"},
        {"\"alone\"", "alone"},
        {"12345", "12345"},
        // A number no machine number holds sends it to the second parser.
        {"[123456789012345678901234567890]", "[123456789012345678901234567890]"},
    };
    for (const Case& c : cases) {
        for (std::size_t before = 0; before <= 64; ++before) {
            const std::string_view text = page.place(c.text, before);
            JsonDocument doc;
            std::string error;
            ASSERT_TRUE(parseDocument(text, doc, error)) << c.text << " " << before << " bytes before: " << error;
            EXPECT_EQ(valueText(doc, doc.root()), c.want) << before << " bytes before";
        }
    }
}

TEST(JsonPageEnd, AMalformedDocumentThereFailsWithItsReason) {
    GuardedPage page;
    ASSERT_TRUE(page.usable());
    for (const std::string text : {"{\"k\":\"unclosed", "[1,2", "{\"k\":tru"}) {
        for (std::size_t before = 0; before <= 64; ++before) {
            JsonDocument doc;
            std::string error;
            EXPECT_FALSE(parseDocument(page.place(text, before), doc, error)) << text << " " << before;
            EXPECT_EQ(error.rfind("Error parsing JSON: ", 0), 0u) << error;
        }
    }
}
