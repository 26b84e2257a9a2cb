// Messages from other plug-ins through the host's function dispatcher.
#include "kestra/host_api.h"
#include "pool_test_support.h"

using namespace pool_test;

namespace {

// Fixture whose send returns what the dispatcher leaves in the reply cell; passing a nonzero reply
// lets a test tell a cell the message wrote from one it left alone.
class PoolDispatcherTest : public PoolTest {
protected:
    std::uint64_t send(std::uint64_t code, const char* text, std::uint64_t reply = 0) {
        return h->dispatch(fontis, code, textArg(text), reply);
    }
};

}  // namespace

TEST_F(PoolDispatcherTest, FourLetterCodes) {
    // The cell starts at 0xABCD, so the 0 returned shows DATA wrote it; d3 is declared here with
    // an empty value so the link below has a field to go into.
    EXPECT_EQ(send(kData, "string:d1=5;string:d2=6;string:d3=", 0xABCD), 0u) << "'DATA' clears the reply cell";
    EXPECT_EQ(query(fontis, "d1;d2"), "d1=5;\nd2=6;\n");
    send(kCopy, "d2=d1");
    EXPECT_EQ(query(fontis, "d2"), "d2=5;\n");
    // After the link, writing d3=0 and then d1=9 in one message leaves d3 reading 9, not 0.
    send(kLink, "d3=d1");
    send(kData, "d3=0;d1=9");
    EXPECT_EQ(query(fontis, "d3"), "d3=9;\n");
    EXPECT_EQ(query(fontis, "nowhere"), "") << "an unknown field answers with the terminator only";
    EXPECT_EQ(h->redraws(scene), 0) << "no dispatcher message redraws";
}

// The same verbs can be named by a pointer to their text instead of a packed code; QUERY's reply
// is then a pointer to the answer text.
TEST_F(PoolDispatcherTest, TextCodes) {
    const char* data = "DATA";
    const char* query_code = "QUERY";
    send(textArg(data), "string:t1=x");
    const std::uint64_t reply = send(textArg(query_code), "t1");
    ASSERT_NE(reply, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply), "t1=x;\n");
    send(textArg("COPY"), "t2=t1");
    EXPECT_EQ(query(fontis, "t2"), "");  // t2 does not exist: nothing to copy into
    send(kData, "string:t2=y");
    send(textArg("COPY"), "t2=t1");
    EXPECT_EQ(query(fontis, "t2"), "t2=x;\n");
}

TEST_F(PoolDispatcherTest, UnknownNumericCodesAreNeverReadAsText) {
    declare({"n"});
    // Each of these, read as an address, would crash the process.
    for (std::uint64_t code : {std::uint64_t{0}, std::uint64_t{7}, std::uint64_t{0x41424344},
                               KESTRA_CODE('U', 'D', 'A', 'T'), std::uint64_t{0xFFFFFFFF}}) {
        // Each code, from 0 and small numbers to the largest 32-bit value, must leave the 0x5555
        // cell as it was and write nothing, so n stays empty below.
        EXPECT_EQ(send(code, "n=1", 0x5555), 0x5555u) << code;
    }
    EXPECT_EQ(query(fontis, "n"), "n=;\n");
}

// With a null reply cell the dispatcher still returns 1 and DATA still writes; null text must not
// crash any verb, and QUERY on null text still returns nonzero.
TEST_F(PoolDispatcherTest, NullReplyCellAndNullText) {
    EXPECT_EQ(_api__function_dispatcher(fontis, kData, textArg("string:z=1"), nullptr), 1);
    EXPECT_EQ(_api__function_dispatcher(fontis, kQuery, textArg("z"), nullptr), 1);
    EXPECT_EQ(query(fontis, "z"), "z=1;\n");
    for (std::uint64_t code : {kData, kCopy, kLink}) h->dispatch(fontis, code, 0, 0);
    EXPECT_EQ(h->dispatch(fontis, kQuery, 0, 0) != 0, true);
}

// A 100000-character value is answered in full, so the answer has no fixed-size limit.
TEST_F(PoolDispatcherTest, QueryAnswerOfAnyLengthIsTheSendersToRead) {
    std::string value(100000, 'v');
    send(kData, ("string:big=" + value).c_str());
    EXPECT_EQ(query(fontis, "big"), "big=" + value + ";\n");
}
