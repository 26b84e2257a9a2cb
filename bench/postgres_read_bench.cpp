// A PostgreSQL reader's one-row read beside libpq's own connect-and-query,
// both in every iteration against the same server (load on the machine falls
// on both): the reader's whole read (SQLHandler::read: the driver's
// connection, the role check, the check of the query and what it calls, the
// query, the answer) and PQconnectdb, PQexec of the same query and PQfinish.
// The server is the one the tests start (tests/feedreader_sql/
// postgres_fixture.sh), in a temporary folder, removed at the end; both log
// in as its readers' role, with its password.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "common/CommandText.h"
#include "common/ReaderLog.h"
#include "sql/SqlReader.h"

namespace {

constexpr const char* kQuery = "SELECT \"Name\" FROM scores ORDER BY 1 LIMIT 1";
// The fixture writes its settings there from a folder of its own.
const std::string kState = std::filesystem::absolute("postgres_read_bench.state").string();

std::map<std::string, std::string>& server() {
    static std::map<std::string, std::string> values;
    return values;
}

bool startServer() {
    const std::string script = std::string(FONTIS_SOURCE_DIR) + "/tests/feedreader_sql/postgres_fixture.sh";
    if (std::system(("bash " + script + " start " + kState + " >/dev/null").c_str()) != 0) return false;
    std::ifstream in(kState);
    for (std::string line; std::getline(in, line);)
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            server()[line.substr(0, eq)] = line.substr(eq + 1);
    return !server()["PORT"].empty();
}

void stopServer() {
    const std::string script = std::string(FONTIS_SOURCE_DIR) + "/tests/feedreader_sql/postgres_fixture.sh";
    std::system(("bash " + script + " stop " + kState).c_str());
}

feedreader::ReaderOptions readerOptions() {
    auto& s = server();
    feedreader::ReaderOptions o;
    o.MODE = "SQL";
    o.CONNSTR = "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + s["PORT"] + ";Database=" + s["DATABASE"] +
                ";Uid=" + s["USER"] + ";Pwd=" + s["PASSWORD"] + ";";
    o.QUERY = kQuery;
    o.KEY = "Name";
    o.TABLE = "T";
    o.TGT_MODE = 4;
    o.NUM_ROWS = feedreader::kAllRows;
    o.FIELDS_DELIMITER = "|";
    o.ROWS_DELIMITER = ";";
    return o;
}

std::string libpqConnection() {
    auto& s = server();
    return "host=127.0.0.1 port=" + s["PORT"] + " dbname=" + s["DATABASE"] + " user=" + s["USER"] +
           " password=" + s["PASSWORD"];
}

// One connect-and-query as libpq makes it; the answer's one value.
std::string libpqRead(const std::string& connection) {
    PGconn* c = PQconnectdb(connection.c_str());
    std::string value;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, kQuery);
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) value = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(c);
    return value;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ReadBesideConnectAndQuery(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    feedreader::ReaderLogger log(".", {});
    log.setLevel(feedreader::kFatal);
    feedreader::SQLHandler handler(log);
    const feedreader::ReaderOptions o = readerOptions();
    const std::string connection = libpqConnection();
    std::vector<double> reader, libpq;
    for (auto _ : state) {
        std::string answer, error;
        const auto t0 = Clock::now();
        const bool read = handler.read(o, answer, error);
        const auto t1 = Clock::now();
        const std::string value = libpqRead(connection);
        const auto t2 = Clock::now();
        if (!read || answer != "A" || value != "A") {
            state.SkipWithError(("the reads differ: " + answer + " / " + value + "\n" + error).c_str());
            return;
        }
        reader.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        libpq.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["reader_ms"] = median(reader);
    state.counters["libpq_ms"] = median(libpq);
    state.counters["ratio"] = median(libpq) > 0 ? median(reader) / median(libpq) : 0;
    state.counters["ratio_fastest"] =
        *std::min_element(reader.begin(), reader.end()) / std::max(*std::min_element(libpq.begin(), libpq.end()), 1e-9);
}

BENCHMARK(BM_ReadBesideConnectAndQuery)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!startServer()) {
        std::fprintf(stderr, "the PostgreSQL server did not start\n");
        return 1;
    }
    bench::SummaryReporter reporter;
    const int result = bench::runAll(argc, argv, reporter);
    stopServer();
    if (result != 0) return 1;
    if (const auto* f = reporter.find("BM_ReadBesideConnectAndQuery")) {
        std::printf(
            "one-row read, medians: reader %.1f ms, libpq connect-and-query %.1f ms: %.2fx (fastest of each: "
            "%.2fx; goal: at most 2x)\n",
            f->counters.at("reader_ms"), f->counters.at("libpq_ms"), f->counters.at("ratio"),
            f->counters.at("ratio_fastest"));
    }
    return 0;
}
