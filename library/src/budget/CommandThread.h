// The command executor's counters for the running thread, in one place: a function
// that opens a budget scope and a re-entry guard finds both with one look-up of the
// thread's storage (each look-up is a call into the dynamic linker in a shared library).
// They lie with the budget, the lowest of their users; the re-entry guard and the
// report of skipped statements keep theirs here from the command language above.
#pragma once

#include <string>

namespace fontis {
class SkippedStatementReport;
}

namespace fontis_cmd::detail {

// The statement being run, as a report names it, and what its typed segments made
// ("\"arr\", a value of 1 element"; empty when nothing).
struct RunningStatement {
    std::string text;
    std::string made;
};

struct CommandThread {
    int depth = 0;   // re-entries of the executor (command/CommandDepth.h)
    int scopes = 0;  // open command-text scopes (budget/CommandBudget.h)
    // The outermost command text's budget (budget/CommandBudget.h).
    long long created = 0;
    long long broadcasts = 0;
    bool broadcastReported = false;
    // The open fontis::SkippedStatementReport, the statement it would name, and
    // how many scopes mute it (command/SkippedStatements.h).
    fontis::SkippedStatementReport* skippedReport = nullptr;
    const RunningStatement* statement = nullptr;
    int reportsMuted = 0;
};

// The running thread's counters. Out of line on purpose: the compiler would otherwise
// redo the look-up at every use instead of keeping the address.
__attribute__((visibility("hidden"))) CommandThread& commandThread();

}  // namespace fontis_cmd::detail
