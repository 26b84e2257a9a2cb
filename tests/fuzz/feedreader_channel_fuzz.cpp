// What the worker reads from the reader's helper process, over arbitrary
// bytes taken in pieces whose sizes the first byte chooses: whatever the
// bytes, every log line and every text of a result stays within its bound,
// and a result is only whole once every byte it announced came. The same
// bytes as an ODBC set-up file: what is left of it turns no log on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "plugin/DriverSetup.h"
#include "run/ReadChannel.h"

namespace {

bool turnsALogOn(std::string_view ini) {
    for (std::size_t at = 0; at < ini.size();) {
        std::size_t end = ini.find('\n', at);
        if (end == std::string_view::npos) end = ini.size();
        std::string line(ini.substr(at, end - at));
        at = end + 1;
        line.erase(0, line.find_first_not_of(" \t\r"));
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        name.erase(name.find_last_not_of(" \t\r") + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == "commlog" || name == "debug" || name == "trace" || name == "tracefile") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    using feedreader::channel::Reader;
    Reader reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        Reader::Step step = reader.take(bytes.substr(at, piece));
        for (; step == Reader::Step::LogLine; step = reader.take({}))
            if (reader.logLine().size() > feedreader::channel::kMaxLogLineBytes) __builtin_trap();
        if (step == Reader::Step::SharedAnswer) {
            // The memory file holds zeros here.
            std::string& answer = reader.result().answer;
            std::fill(answer.begin(), answer.end(), '\0');
            step = reader.sharedAnswerCopied();
        }
        if (step == Reader::Step::Done) {
            const feedreader::ReadResult& r = reader.result();
            if (r.answer.size() > feedreader::channel::kMaxAnswerBytes ||
                r.error.size() > feedreader::channel::kMaxErrorBytes ||
                r.notice.size() > feedreader::channel::kMaxErrorBytes)
                __builtin_trap();
            break;
        }
        if (step == Reader::Step::TooLarge || step == Reader::Step::Unreadable) break;
    }
    if (turnsALogOn(feedreader::withoutLogSettings(bytes, "/logs"))) __builtin_trap();
    return 0;
}
