// What the worker reads from the reader's helper process, which works on
// outside data and is read as outside text: messages in pieces of any size,
// a log line cut at its bound with its secrets hidden, an answer past its
// bound refused before any of it is taken, and what is no message refused. And the helper's driver set-up: the system's
// without the items that turn a log or a trace on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/DriverSetup.h"
#include "run/ReadChannel.h"

using feedreader::channel::Reader;

namespace {

// The bytes of a result message as the helper writes it, with the request
// counters 7 and 3 (an answer in the memory file, when `shared`, follows no
// more).
std::string resultBytes(bool ok, const std::string& answer, const std::string& error, const std::string& notice,
                        bool shared = false) {
    std::string out(1, feedreader::channel::kResult);
    out += ok ? '\1' : '\0';
    out += shared ? '\1' : '\0';
    const auto put = [&](auto value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(static_cast<std::uint64_t>(answer.size()));
    put(static_cast<std::uint32_t>(error.size()));
    put(static_cast<std::uint32_t>(notice.size()));
    put(std::uint64_t{7});
    put(std::uint32_t{3});
    return out + (shared ? std::string() : answer) + error + notice;
}

}  // namespace

TEST(ReadChannel, MessagesReadTheSameInPiecesOfAnySize) {
    const std::string bytes = feedreader::channel::logMessage(4, "JSON: feed.json\n") +
                              feedreader::channel::logMessage(2, std::string(70000, 'w')) +
                              resultBytes(true, std::string(300000, 'a'), "", "the notice");
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, bytes.size()}) {
        SCOPED_TRACE(piece);
        Reader reader;
        std::vector<std::string> lines;
        Reader::Step step = Reader::Step::More;
        for (std::size_t at = 0; at < bytes.size() && step != Reader::Step::Done; at += piece) {
            for (step = reader.take(std::string_view(bytes).substr(at, piece)); step == Reader::Step::LogLine;
                 step = reader.take({}))
                lines.push_back(std::to_string(reader.logLevel()) + ":" + reader.logLine().substr(0, 20));
        }
        ASSERT_EQ(step, Reader::Step::Done);
        EXPECT_EQ(lines, (std::vector<std::string>{"4:JSON: feed.json\n", "2:" + std::string(20, 'w')}));
        EXPECT_TRUE(reader.result().ok);
        EXPECT_EQ(reader.result().answer, std::string(300000, 'a'));
        EXPECT_EQ(reader.result().error, "");
        EXPECT_EQ(reader.result().notice, "the notice");
        EXPECT_EQ(reader.counters().json, 7u);
        EXPECT_EQ(reader.counters().xml, 3u);
    }
}

// A log line past its bound is cut there; a password that the cut ends is
// hidden, though the '@' after it lies past the cut, and the line stays
// within the bound.
TEST(ReadChannel, ALogLineCutAtItsBoundHidesTheSecretTheCutEnds) {
    const std::size_t bound = feedreader::channel::kMaxLogLineBytes;
    const std::string head = std::string(bound - 20, 'w') + " http://ann:";
    const std::string line = head + std::string(100, 's') + "@h/x\n";
    Reader reader;
    ASSERT_EQ(reader.take(feedreader::channel::logMessage(3, line)), Reader::Step::LogLine);
    EXPECT_EQ(reader.logLine(), head + "***");
}

// A large answer lies in the memory file: the worker copies it from there,
// and the error and the notice follow it on the socket.
TEST(ReadChannel, AnAnswerInTheMemoryFileIsCopiedThenTheRestIsRead) {
    const std::string answer(100000, 'a');
    const std::string bytes = resultBytes(true, answer, "err", "note", true);
    for (std::size_t split : {bytes.size(), bytes.size() - 2}) {
        SCOPED_TRACE(split);
        Reader reader;
        ASSERT_EQ(reader.take(bytes.substr(0, split)), Reader::Step::SharedAnswer);
        ASSERT_EQ(reader.result().answer.size(), answer.size());
        std::memcpy(reader.result().answer.data(), answer.data(), answer.size());
        const Reader::Step step = reader.sharedAnswerCopied();
        EXPECT_EQ(split == bytes.size() ? step : reader.take(bytes.substr(split)), Reader::Step::Done);
        EXPECT_EQ(reader.result().answer, answer);
        EXPECT_EQ(reader.result().error, "err");
        EXPECT_EQ(reader.result().notice, "note");
    }
}

TEST(ReadChannel, WhatIsNoMessageOrPassesItsBoundIsRefused) {
    const std::string head = resultBytes(false, "", "", "");
    const auto withSizes = [&](std::uint64_t answer, std::uint32_t error) {
        std::string out = head;
        std::memcpy(out.data() + 3, &answer, sizeof answer);
        std::memcpy(out.data() + 11, &error, sizeof error);
        return out;
    };
    const struct {
        const char* what;
        std::string bytes;
        Reader::Step step;
    } cases[] = {
        // Refused on its length alone, before any of the answer is taken.
        {"answer past its bound", withSizes(feedreader::channel::kMaxAnswerBytes + 1, 0), Reader::Step::TooLarge},
        {"error past its bound", withSizes(0, feedreader::channel::kMaxErrorBytes + 1), Reader::Step::Unreadable},
        {"unknown kind", "X123456789", Reader::Step::Unreadable},
        {"log line past its bound", std::string("L\2\xff\xff\xff\x7f", 6), Reader::Step::Unreadable},
        {"bytes after the result", head + "L", Reader::Step::Unreadable},
        {"ok that is no flag", std::string(1, 'R') + '\7' + head.substr(2), Reader::Step::Unreadable},
        {"place that is no flag", head.substr(0, 2) + '\7' + head.substr(3), Reader::Step::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader;
        EXPECT_EQ(reader.take(c.bytes), c.step);
    }
}

TEST(DriverSetup, TheSystemsSetUpWithoutItsLogAndTraceItems) {
    const std::string system =
        "[ODBC]\nTrace=Yes\nTraceFile = /tmp/sql.log\n\n"
        "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver\nDriver=psqlodbcw.so\nDebug=0\n"
        "CommLog=1\n  commlog = 1\nLOGDIR=/tmp\n; CommLog=1 in a comment stays\nUsageCount=1\n\n"
        "[SQLite3]\nDriver=libsqlite3odbc.so\r\ntracefile=/tmp/t.log\r\n";
    EXPECT_EQ(feedreader::withoutLogSettings(system, "/logs"),
              "[ODBC]\n\n"
              "[PostgreSQL Unicode]\nLogdir=/logs\nDescription=PostgreSQL ODBC driver\nDriver=psqlodbcw.so\n"
              "; CommLog=1 in a comment stays\nUsageCount=1\n\n"
              "[SQLite3]\nLogdir=/logs\nDriver=libsqlite3odbc.so\r\n");
    EXPECT_EQ(feedreader::withoutLogSettings("[Source]\nDriver=SQLite3\nTraceFile=/x\n"), "[Source]\nDriver=SQLite3\n");
}
