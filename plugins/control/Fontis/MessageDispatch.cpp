#include "MessageDispatch.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DatagramWrites.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/Fontis.h"
#include "fontis_shared/SaidOnce.h"
#include "fontisbase/HostCommandText.h"
#include "fontisbase/SecretPolicy.h"
#include "fontisbase/ShownText.h"
#include "kestra/wrappers/host.h"

namespace fontis_pool {

namespace {

// Longest stretch of a datagram the console shows.
constexpr std::size_t kShownBytes = 2000;

bool hasPrefix(const std::string& text) {
    return text.compare(0, 2, "0 ") == 0 || text.compare(0, 2, "C ") == 0 || text.compare(0, 2, "L ") == 0;
}

// Why an assignment text does not parse, empty when it does; a text whose
// first statement has no "=" and begins as a host command, a copy or a link
// would but for its blank is told how those begin.
std::string faultOf(const std::string& text) {
    if (hasPrefix(text)) return {};
    std::string fault = fontis::assignmentTextFault(text);
    if (fault.empty() || text.size() < 2 || text.substr(0, text.find(';')).find('=') != std::string::npos) return fault;
    if (text[0] == '0') fault += " (a host command begins with \"0 \", a zero and a blank)";
    if (text[0] == 'C') fault += " (a copy begins with \"C \" and a blank)";
    if (text[0] == 'L') fault += " (a link begins with \"L \" and a blank)";
    return fault;
}

// One datagram, and the console told what became of it, each line after the
// channel's label. A datagram that does not parse is said once, with what it
// wrote all the same (the language runs it as it stands), and then, while
// datagram after datagram does not parse, no more are said until one parses:
// that one is preceded by how many were left unsaid. With `debug` the
// datagram itself is shown first, every one that does not parse is said, and
// after it every statement that changed nothing, and why. Any sender can set
// a password this way, and the console is kept in logs: every line shows the
// datagram's secrets hidden, a host command's by the reading the host runs it
// by.
void dispatchShown(const char* label, const std::string& one, Fontis* pool, bool debug, fontis::SaidOnce& faults) {
    const auto print = [label](const std::string& line) { std::printf("%s: %s\n", label, line.c_str()); };
    const auto say = [&print](const std::string& line) { print(fontis::hideSecrets(line)); };
    const std::string fault = faultOf(one);
    bool said = false;
    if (fault.empty()) {
        if (const std::size_t unsaid = faults.clear(); unsaid > 0) {
            print(std::to_string(unsaid) + (unsaid == 1 ? " more datagram" : " more datagrams") +
                  " did not parse (not shown)");
            said = true;
        }
    }
    if (debug)
        print(fontis::shownText(hasPrefix(one) && one[0] == '0' ? fontis::shownHostCommand(one, kShownBytes)
                                                                : fontis::hiddenFirst(one, kShownBytes),
                                std::string::npos));
    // Every fault counts as the same trouble: a sender that sends nothing but
    // faults says so once, whatever each of them is.
    const bool sayFault = !fault.empty() && (debug || faults.sayNow({}));
    if (!sayFault && !debug) {
        dispatchMessage(one.c_str(), pool);
        if (said) std::fflush(stdout);
        return;
    }
    std::optional<DatagramWrites> writes;
    if (sayFault) writes.emplace(pool, one);
    // The statements that changed nothing are said after the fault, which
    // can only be worded once the text has run. A statement without "=" is
    // what the fault has said already.
    std::vector<std::string> skipped;
    {
        std::optional<fontis::SkippedStatementReport> report;
        if (debug)
            report.emplace(
                fontis::SkippedStatementReport::ReasonSink([&](const std::string& line, const std::string& why) {
                    if (fault.empty() || why != fontis::kNoEqualsReason) skipped.push_back(line);
                }));
        dispatchMessage(one.c_str(), pool);
    }
    if (sayFault)
        say("datagram does not parse: " + fault + "; " + writes->outcome() +
            (debug ? std::string() : std::string(" (until a datagram parses, those that do not are only counted)")));
    for (const std::string& line : skipped) say(line);
    std::fflush(stdout);
}

// The faults of each channel's datagrams in a row; the listeners are the
// process's, and so is what they have said.
fontis::SaidOnce& udpFaults() {
    static fontis::SaidOnce faults;
    return faults;
}
fontis::SaidOnce& multicastFaults() {
    static fontis::SaidOnce faults;
    return faults;
}

}  // namespace

void dispatchMessage(const char* text, Fontis* pool) {
    if (!text) return;
    if (std::strncmp(text, "0 ", 2) == 0) {
        const char* answer = nullptr;
        HOST::send_command(text, &answer);
        return;
    }
    if (!pool) return;
    if (std::strncmp(text, "C ", 2) == 0)
        pool->parseCopyCommand(text + 2);
    else if (std::strncmp(text, "L ", 2) == 0)
        pool->parseLinkCommand(text + 2);
    else
        pool->parseCommand(text, 0);
}

void dispatchDatagrams(const char* text, const std::vector<fontis::DataSocket::Datagram>& datagrams, Fontis* pool,
                       bool debug) {
    if (!text) return;
    // Each datagram is one message: a value left open in one ("x={") must not
    // swallow the datagrams after it.
    std::string one;
    for (const auto& d : datagrams) {
        one.assign(text + d.offset, d.length);
        dispatchShown("Fontis UDP", one, pool, debug, udpFaults());
    }
}

void dispatchMulticast(const char* text, Fontis* pool, bool debug) {
    if (!text) return;
    dispatchShown("Fontis Multicast", text, pool, debug, multicastFaults());
}

}  // namespace fontis_pool
