/*
 * Checks splitFieldsByText, which cuts a writable string in place at each occurrence of a
 * separator text and stores pointers to the parts, and replaceChar, which swaps one character for
 * another throughout a string.
 */
#include "fontis_shared/ReplaceChar.h"
#include "fontis_shared/SplitFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::string text;
    const char* separator;
    int maxParts;
    std::vector<const char*> parts;  // nullptr = empty part
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, CutsAtSeparator) {
    const SplitCase& c = GetParam();
    std::string text = c.text;
    // Every slot starts as nullptr, so the checks can tell an empty part that was left null from
    // one that points to an empty string.
    std::vector<char*> parts(static_cast<std::size_t>(c.maxParts) + 1, nullptr);
    const int count = fontis::splitFieldsByText(text.data(), parts.data(), c.maxParts, c.separator);
    ASSERT_EQ(count, static_cast<int>(c.parts.size()));
    for (int i = 0; i < count; ++i) {
        if (c.parts[i] == nullptr) {
            EXPECT_EQ(parts[i], nullptr) << "part " << i;
        } else {
            ASSERT_NE(parts[i], nullptr) << "part " << i;
            EXPECT_STREQ(parts[i], c.parts[i]) << "part " << i;
        }
    }
}

// Traced rows: in "a::::c" the empty middle part is nullptr, and a leading "::" makes the first
// part nullptr. A trailing "::" adds no part. maxParts 2 stops after "a" and "b". An empty or null
// separator leaves the text whole. maxParts 0 gives a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTable,
    ::testing::Values(SplitCase{"a::b::c", "::", 64, {"a", "b", "c"}},
                      SplitCase{"a::::c", "::", 64, {"a", nullptr, "c"}}, SplitCase{"a::b::", "::", 64, {"a", "b"}},
                      SplitCase{"::a", "::", 64, {nullptr, "a"}}, SplitCase{"a::b::c", "::", 2, {"a", "b"}},
                      SplitCase{"abc", "::", 64, {"abc"}}, SplitCase{"", "::", 64, {}},
                      SplitCase{"a::b", "", 64, {"a::b"}}, SplitCase{"a::b", nullptr, 64, {"a::b"}},
                      SplitCase{"x\r\n\r\ny", "\r\n", 64, {"x", nullptr, "y"}}, SplitCase{"a;b", ";", 0, {}}));

TEST(ReplaceChar, ReplacesEveryOccurrence) {
    std::string path = "c:/images/logo.png";
    fontis::replaceChar(path.data(), '/', '\\');
    EXPECT_EQ(path, "c:\\images\\logo.png");
    fontis::replaceChar(nullptr, 'a', 'b');  // no crash
    std::string same = "abc";
    // Asking to replace '\0' changes nothing: the terminator is not touched.
    fontis::replaceChar(same.data(), '\0', 'x');
    EXPECT_EQ(same, "abc");
}

}  // namespace
