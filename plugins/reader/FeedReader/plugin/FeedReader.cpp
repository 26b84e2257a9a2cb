#include "plugin/FeedReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "common/AnswerTarget.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/DataField.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis_shared/PoolText.h"
#include "fontis_shared/PresetList.h"
#include "fontisbase/ShownText.h"
#include "json/JsonReader.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "plugin/ReaderWorker.h"

using feedreader::FeedReaderParams;

namespace {

double nowMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string text(const char* p) { return p ? std::string(p) : std::string(); }

// A console message shows at most this much of its text (a query alone may
// take 4096 bytes).
constexpr std::size_t kShownFailureBytes = 8192;

// Answers in a row whose read outlasted the automatic load's period before
// the reader says its period is shorter than its reads.
constexpr int kLongReadsTold = 3;

// Copies at most 511 bytes, cut on a character boundary, into a text
// parameter's host buffer.
void copyIntoParameter(char* to, const std::string& from) { fontis::copyIntoParameter(to, 511, from.c_str()); }

}  // namespace

// The worker holds only weak pointers to this, so an answer for a deleted
// instance finds it expired and is dropped.
class FeedReader::ClientProxy : public feedreader::FeedReaderClient {
public:
    explicit ClientProxy(FeedReader& owner) : m_owner(owner) {}
    void receiveNotice(const std::string& notice) override { m_notice = notice; }
    void receiveAnswer(bool ok, const std::string& answer, const std::string& error) override {
        m_owner.onWorkerAnswer(ok, answer, error, std::exchange(m_notice, {}));
    }

private:
    FeedReader& m_owner;
    std::string m_notice;  // of the answer being delivered
};

// clang-format off
const FeedReader::ShowRule FeedReader::kShowRules[27] = {
    {Id::filename, [](const FeedReaderParams& p) { return p.queryMode == 0 || p.queryMode == 2 || p.queryMode == 3 || p.queryMode == 4; }},
    {Id::sheet, [](const FeedReaderParams& p) { return p.queryMode == 0 || p.queryMode == 4; }},
    {Id::range, [](const FeedReaderParams& p) { return p.queryMode == 0; }},
    {Id::connStr, [](const FeedReaderParams& p) { return p.queryMode == 1; }},
    {Id::query, [](const FeedReaderParams& p) { return p.queryMode == 1; }},
    {Id::useAuth, [](const FeedReaderParams& p) { return p.queryMode == 2; }},
    {Id::avoidCache, [](const FeedReaderParams& p) { return p.queryMode == 2; }},
    {Id::userName, [](const FeedReaderParams& p) { return p.queryMode == 2 && p.useAuth != 0; }},
    {Id::password, [](const FeedReaderParams& p) { return p.queryMode == 2 && p.useAuth != 0; }},
    {Id::xpath, [](const FeedReaderParams& p) { return p.queryMode == 2 || p.queryMode == 3; }},
    {Id::namespaces, [](const FeedReaderParams& p) { return p.queryMode == 2; }},
    {Id::inputFormat, [](const FeedReaderParams& p) { return p.queryMode == 2; }},
    {Id::outputFormat, [](const FeedReaderParams& p) { return p.queryMode == 2; }},
    {Id::key, [](const FeedReaderParams& p) { return !(p.queryMode == 2 && (p.mode == 3 || p.mode == 4)); }},
    {Id::table, [](const FeedReaderParams& p) { return p.mode != 4; }},
    {Id::shmvar, [](const FeedReaderParams& p) { return p.mode == 4; }},
    {Id::shmtype, [](const FeedReaderParams& p) { return p.mode == 4; }},
    {Id::delimiter, [](const FeedReaderParams& p) { return p.mode == 4; }},
    {Id::rowsDelimiter, [](const FeedReaderParams& p) { return p.mode == 4; }},
    {Id::autoLoadInterval, [](const FeedReaderParams& p) { return p.autoLoad != 0; }},
    {Id::enableProxy, [](const FeedReaderParams& p) { return p.queryMode == 3; }},
    {Id::proxyMode, [](const FeedReaderParams& p) { return p.queryMode == 3 && p.enableProxy != 0; }},
    {Id::proxyUrl, [](const FeedReaderParams& p) { return p.queryMode == 3 && p.enableProxy != 0 && p.proxyMode == 2; }},
    {Id::proxyUser, [](const FeedReaderParams& p) { return p.queryMode == 3 && p.enableProxy != 0 && p.proxyMode == 2; }},
    {Id::proxyPwd, [](const FeedReaderParams& p) { return p.queryMode == 3 && p.enableProxy != 0 && p.proxyMode == 2; }},
    {Id::useCustomHeaders, [](const FeedReaderParams& p) { return p.queryMode == 2 || p.queryMode == 3; }},
    {Id::customHeaders, [](const FeedReaderParams& p) { return (p.queryMode == 2 || p.queryMode == 3) && p.useCustomHeaders != 0; }},
};
// clang-format on

FeedReader::FeedReader() : m_proxy(std::make_shared<ClientProxy>(*this)), m_postAction(*this) {}

FeedReader::~FeedReader() {
    // Answers still queued for this instance find the proxy expired.
    m_proxy.reset();
}

const char* FeedReader::getPluginInfoText() {
    static const std::string info = std::string("FeedReader plugin version: 1.0.1 \n\n\n") +
                                    "JSON mode implemented using " + feedreader::kJsonLibraryName +
                                    ":\n"
                                    "simdjson, copyright (c) 2019-2020 Daniel Lemire and Geoff Langdale, "
                                    "licensed under the Apache License 2.0 "
                                    "(https://www.apache.org/licenses/LICENSE-2.0).\n";
    return info.c_str();
}

void FeedReader::onLoad() {
    onParam(Id::postAction);
    FeedReaderParams* p = params();
    if (p && p->rowsDelimiter && p->rowsDelimiter[0] == '\0') copyIntoParameter(p->rowsDelimiter, text(p->delimiter));
}

void FeedReader::onFunctionInit() {
    m_worker = feedreader::FeedReaderThread::getInstance();
    onLoad();
    const FeedReaderParams* p = params();
    if (p && p->mode == feedreader::kSharedMemory) bindSharedMemory();
}

void FeedReader::bindSharedMemory() {
    const FeedReaderParams* p = params();
    if (!p) return;
    m_shm.bindScope(p->shmtype);
    m_shm.setKey(p->shmvar);
}

void FeedReader::onParam(Id id) {
    const FeedReaderParams* p = params();
    if (!p) return;
    switch (id) {
        case Id::postAction:
            m_postAction.parse(p->postAction);
            break;
        // Switching the output to shared memory binds the variable too, so the
        // next answer has somewhere to go.
        case Id::mode:
            if (p->mode == feedreader::kSharedMemory) bindSharedMemory();
            break;
        case Id::shmtype:
        case Id::shmvar:
            bindSharedMemory();
            break;
        case Id::autoLoad:
        case Id::autoLoadInterval:
            m_lastAutoLoadMs.reset();
            m_longReads = 0;
            m_shortPeriodShown = false;
            break;
        default:
            break;
    }
}

void FeedReader::onButton(Id id) {
    if (id == Id::load) sendCommand();
}

void FeedReader::setFileAndSheet(const char* words) {
    FeedReaderParams* p = params();
    if (!p || !words) return;
    std::istringstream in(words);
    std::string word, value;
    while (in >> word) {
        if (word == "FILENAME" || word == "SHEET") {
            feedreader::readCommandValue(in, value);
            if (in.fail()) break;
            copyIntoParameter(word == "FILENAME" ? p->filename : p->sheet, value);
        }
    }
    evSendGuiRefresh();
}

feedreader::CommandInputs FeedReader::commandInputs() const {
    feedreader::CommandInputs in;
    const FeedReaderParams* p = params();
    if (!p) return in;
    in.queryMode = p->queryMode;
    in.filename = text(p->filename);
    in.sheet = text(p->sheet);
    in.connStr = text(p->connStr);
    in.useAuth = p->useAuth != 0;
    in.userName = text(p->userName);
    in.password = text(p->password);
    in.avoidCache = p->avoidCache != 0;
    in.query = text(p->query);
    in.xpath = text(p->xpath);
    in.namespaces = text(p->namespaces);
    in.key = text(p->key);
    in.fromRow = text(p->fromRow);
    in.numRows = text(p->numRows);
    in.range = text(p->range);
    in.table = text(p->table);
    in.mode = p->mode;
    in.delimiter = text(p->delimiter);
    in.rowsDelimiter = text(p->rowsDelimiter);
    in.inputFormat = p->inputFormat;
    in.outputFormat = p->outputFormat;
    in.varsPrefix = text(p->varsPrefix);
    in.logLevel = p->logLevel;
    in.enableProxy = p->enableProxy != 0;
    in.proxyMode = p->proxyMode;
    in.proxyUrl = text(p->proxyUrl);
    in.proxyUser = text(p->proxyUser);
    in.proxyPwd = text(p->proxyPwd);
    in.useCustomHeaders = p->useCustomHeaders != 0;
    in.customHeaders = text(p->customHeaders);
    in.hostFontEncoding = _api__global_get_font_encoding();
    return in;
}

void FeedReader::sendCommand(Asked asked) {
    if (!m_worker || !params()) return;
    const feedreader::CommandInputs in = commandInputs();
    if (const std::string refused = feedreader::refusedRequest(in); !refused.empty()) {
        onAnswer(false, {}, refused);
        return;
    }
    std::string command = feedreader::buildCommandText(in);
    if (m_requestOut) {
        // The request still waiting reads with the newest parameters; one
        // that runs already read the older ones, so a press reads once more.
        if (m_worker->refreshCommand(m_proxy, std::move(command))) return;
        (asked == Asked::Press ? m_loadAgain : m_dueWhileRunning) = true;
        return;
    }
    if (m_worker->pushCommand(m_proxy, std::move(command))) {
        m_requestOut = true;
        m_dropShown = false;
        return;
    }
    // Every reader of the process shares the worker's queue: while it stays
    // full, each reader says once that its requests go.
    if (m_dropShown) return;
    m_dropShown = true;
    say(std::to_string(feedreader::CircBuffer<feedreader::FeedReaderCommand>::kSlots) +
        " requests are waiting already; this one is dropped.");
}

void FeedReader::perFrame() {
    if (m_worker) m_worker->deliverAnswer();
    autoLoad();
}

void FeedReader::autoLoad() {
    const FeedReaderParams* p = params();
    if (!p || p->autoLoad == 0 || !(p->autoLoadInterval > 0.001f)) return;
    const double now = nowMilliseconds();
    const double period = static_cast<double>(p->autoLoadInterval * 1000.0f);
    if (m_lastAutoLoadMs && now - *m_lastAutoLoadMs <= period) return;
    sendCommand(Asked::Period);
    m_lastAutoLoadMs = now;
}

void FeedReader::reportShortPeriod() {
    if (m_shortPeriodShown) return;
    m_shortPeriodShown = true;
    const FeedReaderParams* p = params();
    char period[32];
    std::snprintf(period, sizeof period, "%g", p ? static_cast<double>(p->autoLoadInterval) : 0.0);
    say(std::string("the automatic load period of ") + period +
        " s is shorter than its reads: a load that comes due while the last read runs is skipped.");
}

void FeedReader::onWorkerAnswer(bool ok, const std::string& answer, const std::string& error,
                                const std::string& notice) {
    m_requestOut = false;
    // A read that outlasts the period once may have met a passing delay; three
    // in a row say the period is too short. A period that comes due while the
    // request only waits for other readers' reads is no fault of its own.
    m_longReads = std::exchange(m_dueWhileRunning, false) ? m_longReads + 1 : 0;
    if (m_longReads >= kLongReadsTold) reportShortPeriod();
    onAnswer(ok, answer, error, notice);
    if (std::exchange(m_loadAgain, false)) sendCommand();
}

void FeedReader::reportOnConsole(bool ok, const std::string& error) {
    if (ok) {
        m_failureSaid.clear();
        return;
    }
    // An automatic load repeats a failure every period: the same text again
    // is not printed again until a read succeeds or the reason changes.
    if (!m_failureSaid.sayNow(error)) return;
    // A read that ends early without a reason (rows past the last) says nothing.
    if (!error.empty()) say("the read failed: " + error);
}

void FeedReader::reportNotice(const std::string& notice) {
    if (notice == m_lastNotice) return;
    m_lastNotice = notice;
    if (!notice.empty()) say(notice + ".");
}

void FeedReader::parseAnswer(Fontis& pool, const std::string& answer, const std::string& countName) {
    std::string first, reason;
    std::size_t skipped = 0;
    {
        fontis::SkippedStatementReport report([&](const std::string& line, const std::string& why) {
            if (skipped++ > 0) return;
            first = line;
            reason = why.empty() ? line : why;
        });
        // The count is written whether or not the scene shows it.
        report.passOverMissing(countName);
        pool.parseCommand(answer.c_str(), 0);
    }
    if (reason == m_lastSkipReason) return;
    m_lastSkipReason = reason;
    if (reason.empty()) return;
    // The report line shows its outside text escaped already.
    std::string line = label() + ": the answer's " + first;
    if (skipped == 2) line += " (and 1 more statement that changed nothing)";
    if (skipped > 2) line += " (and " + std::to_string(skipped - 1) + " more statements that changed nothing)";
    std::fprintf(stderr, "%s\n", line.c_str());
}

void FeedReader::reportShortField(Fontis& pool, const std::string& answer, const std::string& countName) {
    const FeedReaderParams* p = params();
    std::string shortField;
    std::string message;
    // The shapes that write the records as the elements 0, 1, ... of the field.
    if (p && (p->mode == feedreader::kArray || p->mode == feedreader::kFieldArray)) {
        const std::string table = text(p->table);
        const std::optional<long long> records = feedreader::answerRecordCount(answer, countName);
        DataField* field = records && fontis::isPoolPathName(table) ? pool.getField(table.c_str(), 0, 0) : nullptr;
        const bool holdsElements =
            field && (field->isOfType(DataValue::getClassType()) || field->isOfType(FeedArray::getClassType()));
        if (holdsElements && *records > field->getSize()) {
            const int size = field->getSize();
            shortField = table + "[" + std::to_string(size) + "]";
            const long long dropped = *records - size;
            message = std::to_string(*records) + " records, the field \"" + table + "\" holds " + std::to_string(size) +
                      ": the " + std::to_string(dropped) + " past it " + (dropped == 1 ? "is" : "are") +
                      " not written (give the field room for every record, \"" + table + "[" +
                      std::to_string(*records) + "]\").";
        }
    }
    if (shortField == m_lastShortField) return;
    m_lastShortField = shortField;
    if (!message.empty()) say(message);
}

std::string FeedReader::label() const {
    return std::string("FeedReader on container \"") + fontis::shownText(getContainerName(), 80) + "\"";
}

void FeedReader::say(const std::string& message) const {
    std::string text = message.substr(0, kShownFailureBytes);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // One console line: a reason holds outside text (a file name, a URL, a
    // server's words), whose line breaks could otherwise fake lines of their own.
    const std::string out = label() + ": " + fontis::consoleText(text) + "\n";
    std::fputs(out.c_str(), stderr);
}

void FeedReader::onAnswer(bool ok, const std::string& answer, const std::string& error, const std::string& notice) {
    const FeedReaderParams* p = params();
    if (!p) return;
    reportOnConsole(ok, error);
    reportNotice(notice);
    const std::string prefix = text(p->varsPrefix);
    const std::string countName = prefix + "READER_NUM_RECORDS";
    const std::string failed = countName + "=0;";
    // The pool of the instance that asked, whichever instance's frame delivers.
    Fontis* pool = getFontis();
    if (p->show_data != 0 && pool) {
        const std::string name = prefix + "READER_CONSOLE";
        if (fontis::isPoolPathName(name)) {
            if (DataField* console = findOrCreateValue(pool, name.c_str()))
                console->setData((ok ? answer : failed + error).c_str());
        }
    }
    if (p->mode != feedreader::kSharedMemory) {
        if (pool) {
            if (ok) {
                parseAnswer(*pool, answer, countName);
                reportShortField(*pool, answer, countName);
                if (const std::string member = m_shortMember.check(*pool, answer); !member.empty()) say(member);
            } else if (fontis::isPoolPathName(countName))
                pool->parseCommand(failed.c_str(), 0);
        }
    } else if (ok) {
        // A failed read leaves the variable as it was: a partial answer would
        // read as valid data.
        m_shm.setValue(answer.c_str());
    }
    m_postAction.run(0);
}

KESTRA_HANDLER_PLUGIN(FeedReader)
