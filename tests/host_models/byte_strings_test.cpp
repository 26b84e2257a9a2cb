// Byte strings and lists of byte strings: growth, terminators, join and the
// host's split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestra/wrappers/wrappers.h"

namespace {

// Converts each element's text to std::string so a whole list can be compared with a vector
// literal. An element with size 0 still yields "".
std::vector<std::string> texts(const ARRAY<ARRAY<char>>& list) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < list.size(); ++i) out.emplace_back(list[i].text());
    return out;
}

TEST(ByteString, AssignAndAppendCountTheTerminator) {
    // A default string has size 0 but still reads as "".
    ARRAY<char> s;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_STREQ(s.text(), "");
    EXPECT_EQ(s.text_length(), 0u);
    s = "abc";
    // The size counts the terminator: "abc" occupies 4 bytes. Appending "de" makes 6 bytes, and
    // the capacity becomes 9 here.
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.capacity(), 4u);
    s += "de";
    EXPECT_STREQ(s.text(), "abcde");
    EXPECT_EQ(s.size(), 6u);
    EXPECT_EQ(s.capacity(), 9u);
    EXPECT_EQ(s.text_length(), 5u);
    s = nullptr;  // a null text is the empty text
    EXPECT_EQ(s.size(), 1u);
    EXPECT_STREQ(s.text(), "");

    // Appending one empty string to another leaves a bare terminator, so the size is 1.
    ARRAY<char> empty, other;
    empty += other;
    EXPECT_EQ(empty.size(), 1u);
    EXPECT_STREQ(empty.text(), "");
    ARRAY<char> self("ab");
    // Appending a string to itself must give the doubled text.
    self += self;
    EXPECT_STREQ(self.text(), "abab");
}

TEST(ByteString, ReserveResizeAndCopy) {
    ARRAY<char> s("hello");
    // The capacity stays 6 ("hello" plus its terminator) because 3 is below it.
    s.reserve(3);  // never shrinks
    EXPECT_EQ(s.capacity(), 6u);
    s.reserve(32);
    EXPECT_EQ(s.capacity(), 32u);
    EXPECT_STREQ(s.text(), "hello");
    ARRAY<char> copy(s);
    copy[0] = 'j';
    EXPECT_STREQ(copy.text(), "jello");
    EXPECT_STREQ(s.text(), "hello");
    EXPECT_EQ(*copy.at(1), 'e');
    ARRAY<char> bytes;
    // append(ptr, n) copies n raw bytes, including the embedded zero, and adds no terminator, so
    // the size is 3, not 4.
    bytes.append("a\0b", 3);
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_EQ(std::string(bytes.data(), 3), std::string("a\0b", 3));
}

TEST(ByteStringList, JoinAndSplit) {
    ARRAY<ARRAY<char>> list;
    ARRAY<char> joined("x");
    list.join(joined);
    // Joining an empty list empties the target completely, to size 0 rather than a bare
    // terminator.
    EXPECT_EQ(joined.size(), 0u);  // an empty list joins to nothing
    for (const char* t : {"a", "b c", ""}) list.append(ARRAY<char>(t));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_GE(list.capacity(), 3u);
    list.join(joined);
    // Each element is wrapped in braces and followed by one space, so an empty element becomes "{}
    // ".
    EXPECT_STREQ(joined.text(), "{a} {b c} {} ");

    ARRAY<ARRAY<char>> back;
    // split replaces the old contents, so "stale" does not survive.
    back.append(ARRAY<char>("stale"));
    EXPECT_TRUE(back.split(joined.text()));
    EXPECT_EQ(texts(back), (std::vector<std::string>{"a", "b c", ""}));
    // Words split on spaces and newlines. Braces nest and group, and double quotes group.
    EXPECT_TRUE(back.split("plain {nested {x} y} \"quoted text\"\nlast"));
    EXPECT_EQ(texts(back), (std::vector<std::string>{"plain", "nested {x} y", "quoted text", "last"}));
    // An unbalanced brace still returns true but leaves the list empty.
    EXPECT_TRUE(back.split("{unbalanced"));
    EXPECT_EQ(back.size(), 0u);
}

TEST(ByteStringList, ResizeAssignAndClear) {
    ARRAY<ARRAY<char>> list;
    list.resize(2);
    EXPECT_EQ(list[0].size(), 0u);
    list[1] = "two";
    ARRAY<ARRAY<char>> copy;
    // Assignment copies each element, so later changes to list do not reach copy.
    copy = list;
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"", "two"}));
    list.resize(1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"", "two"}));
    list.clear();
    // clear also releases the storage, so the capacity drops to 0.
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
}

}  // namespace
