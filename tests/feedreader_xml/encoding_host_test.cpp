// The real FeedReader module in the stand-in host: XML values reach shared
// memory in the encoding the host's font encoding selects (ISO-8859-1 for the
// default 0, UTF-8 otherwise), as SQL cells do. (The host offers no HTML
// query type; the HTML reader's encoding is tested on the reader itself.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ReaderHost.h"

using kestra::host::Id;

namespace {

class ReaderEncoding : public reader_test::ReaderHostTest {
protected:
    void SetUp() override {
        ReaderHostTest::SetUp();
        std::ofstream("hoehe.xml") << "<r><v>H\u00f6he</v><v>\u20ac</v></r>";
    }
    void TearDown() override {
        h->set_font_encoding(0);
        ReaderHostTest::TearDown();
    }
};

}  // namespace

TEST_F(ReaderEncoding, ValuesInSharedMemoryFollowTheHostsFontEncoding) {
    const struct Case {
        int fontEncoding;
        const char* expected;
    } cases[] = {
        // ISO-8859-1; a character beyond it becomes '?'.
        {0, "H\366he|?"},
        {1, "H\u00f6he|\u20ac"},
        {4, "H\u00f6he|\u20ac"},
    };
    const Id scene = h->create_scene("Show/Encoding");
    for (const Case& c : cases) {
        SCOPED_TRACE("font encoding " + std::to_string(c.fontEncoding));
        h->set_font_encoding(c.fontEncoding);
        const Id f = addReader(scene, {{"queryMode", "2"},
                                       {"filename", "hoehe.xml"},
                                       {"xpath", "/r/v"},
                                       {"mode", "4"},
                                       {"shmtype", "1"},
                                       {"shmvar", "ENC"}});
        h->write_shared_memory(h->global_shared_memory(), "ENC", "unset");
        h->run_frames(1);
        ASSERT_TRUE(h->press_button(f, "load"));
        EXPECT_TRUE(framesUntil([&] { return h->shared_memory_text(h->global_shared_memory(), "ENC") != "unset"; }));
        EXPECT_EQ(h->shared_memory_text(h->global_shared_memory(), "ENC"), c.expected);
    }
}
