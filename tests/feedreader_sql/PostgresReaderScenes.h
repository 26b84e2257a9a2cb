// PostgreSQL readers of the fixture's database in scenes run by kestra-host,
// as the readers' role: each reader loads once and shows its answer (or its
// failure) in its console; and what the tests watch on the server.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureSession.h"
#include "ReaderScene.h"
#include "ReaderSceneRun.h"

namespace postgres_scenes {

// The console line a reader NAME showed; "" when it showed none.
inline std::string consoleLine(const std::string& output, const std::string& name) {
    const std::size_t start = output.find(name + "/Console: geometry TEXT.text: \"\" -> \"");
    if (start == std::string::npos) return {};
    return output.substr(start, output.find('\n', start) - start);
}

// A text as the console shows it (quotes escaped).
inline std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out;
}

// What the console of a reader NAME shows first: its answer in shared
// memory mode, or its failure.
inline std::string answerStart(const std::string& name, const std::string& answer) {
    return name + "/Console: geometry TEXT.text: \"\" -> \"" + answer;
}
inline std::string failureStart(const std::string& name) {
    return answerStart(name, name + "_READER_NUM_RECORDS=0;Failed to open recordset with query ");
}

// Readers of `connection` (one per query, by name), run in scenes of ten
// (the reader's worker keeps ten reads waiting) until each showed what
// `shown` gives for it. Returns the programs' output.
struct Reader {
    std::string name, query, shown;
};
inline std::string runReaders(const std::string& scene, const std::vector<Reader>& readers,
                              const std::string& connection = postgres_fixture::connection()) {
    namespace fs = std::filesystem;
    std::string output;
    for (std::size_t first = 0; first < readers.size(); first += 10) {
        std::vector<std::string> containers, shown;
        for (std::size_t i = first; i < std::min(first + 10, readers.size()); ++i) {
            const Reader& r = readers[i];
            containers.push_back(reader_scene::readerContainer(
                r.name, reader_scene::sqlParams(connection, r.query) + R"(, "mode": 4, "logLevel": 0)"));
            shown.push_back(r.shown);
        }
        const std::string file = scene + std::to_string(first) + ".json";
        std::ofstream(fs::current_path() / file) << reader_scene::sceneText("Test/" + scene, containers);
        output += reader_scene::runUntilShown(fs::current_path().string(), file, shown);
    }
    return output;
}

// The server's WAL position, in bytes.
inline long long walBytes(postgres_fixture::Session& session) {
    return session.number("SELECT pg_wal_lsn_diff(pg_current_wal_insert_lsn(), '0/0')::bigint");
}

// A query the reader refuses, and the reason its console shows last.
struct Refusal {
    std::string name, query, reason;
};
inline std::vector<Reader> refusedReaders(const std::vector<Refusal>& refusals) {
    std::vector<Reader> readers;
    // Each waits for its first answer, whatever it is: expectRefused says
    // what it should have been.
    for (const Refusal& r : refusals) readers.push_back({r.name, r.query, answerStart(r.name, "")});
    return readers;
}
inline void expectRefused(const std::string& output, const std::vector<Refusal>& refusals) {
    for (const Refusal& r : refusals)
        EXPECT_NE(consoleLine(output, r.name).find("\\n" + shown(r.reason) + "\\n\""), std::string::npos)
            << r.name << ": " << r.reason << "\n"
            << output;
}

// What a refused query would change on the server: the WAL, and another
// session of the readers' role, which the role may end.
class ServerWatch {
public:
    ServerWatch()
        : m_other(postgres_fixture::state()["USER"], postgres_fixture::state()["PASSWORD"]),
          m_otherPid(std::to_string(m_other.number("SELECT pg_backend_pid()"))),
          m_walBefore(walBytes(m_server)) {}
    postgres_fixture::Session& server() { return m_server; }
    const std::string& otherPid() const { return m_otherPid; }
    // The other session lives, and the WAL grew by less than a message the
    // tests' functions write (16 MB).
    void expectUntouched() {
        EXPECT_NE(m_otherPid, "-1");
        EXPECT_EQ(m_other.number("SELECT 1"), 1) << "the role's other session was ended";
        EXPECT_LT(walBytes(m_server) - m_walBefore, 8LL << 20) << "a message was written";
    }

private:
    postgres_fixture::Session m_server, m_other;
    std::string m_otherPid;
    long long m_walBefore;
};

}  // namespace postgres_scenes
