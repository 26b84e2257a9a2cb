// The command executor's counters for the running thread, in one place: a function
// that opens a budget scope and a re-entry guard finds both with one look-up of the
// thread's storage (each look-up is a call into the dynamic linker in a shared library).
#pragma once

#include <string>

#include "core/PathPastValue.h"

namespace fontis {
class SkippedStatementReport;
}

namespace fontis_cmd::detail {

struct CommandThread {
    int depth = 0;   // re-entries of the executor (CommandDepth.h)
    int scopes = 0;  // open command-text scopes (CommandBudget.h)
    // The outermost command text's budget (CommandBudget.h).
    long long created = 0;
    long long broadcasts = 0;
    bool broadcastReported = false;
    // The open fontis::SkippedStatementReport, the statement it would name, and
    // how many scopes mute it (SkippedStatements.h).
    fontis::SkippedStatementReport* skippedReport = nullptr;
    const std::string* statement = nullptr;
    int reportsMuted = 0;
    // Where the latest path resolution went on past a value (core/PathPastValue.h).
    fontis::detail::PastValue pastValue;
};

// The running thread's counters. Out of line on purpose: the compiler would otherwise
// redo the look-up at every use instead of keeping the address.
__attribute__((visibility("hidden"))) CommandThread& commandThread();

}  // namespace fontis_cmd::detail
