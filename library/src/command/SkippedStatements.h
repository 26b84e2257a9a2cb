// The executor's side of fontis::SkippedStatementReport: the statement being run
// and the reasons it changed nothing.
#pragma once

#include <string>

#include "budget/CommandThread.h"
#include "text/QuotedName.h"

class DataNode;

namespace fontis_cmd {

// Keeps a copy of the statement being run while a report is open (the executor
// cuts the statement up in place), so that reasons found deeper name it, and what
// its typed segments made.
class StatementBeingRun {
public:
    StatementBeingRun(detail::CommandThread& thread, const char* statement) : m_thread(thread) {
        if (thread.skippedReport) begin(statement);
    }
    ~StatementBeingRun() {
        if (m_active) m_thread.statement = m_previous;
    }
    StatementBeingRun(const StatementBeingRun&) = delete;
    StatementBeingRun& operator=(const StatementBeingRun&) = delete;

    // The statement made the field `name`, which is `kind` ("a value of 1 element").
    void made(const std::string& name, const std::string& kind);

private:
    void begin(const char* statement);  // keeps the copy when a report would be delivered

    detail::CommandThread& m_thread;
    detail::RunningStatement m_statement;
    const detail::RunningStatement* m_previous = nullptr;
    bool m_active = false;
};

// Statements run for another (a follower repeating its source's) are not reported.
class MutedReports {
public:
    explicit MutedReports(detail::CommandThread& thread) : m_thread(thread) { ++m_thread.reportsMuted; }
    ~MutedReports() { --m_thread.reportsMuted; }
    MutedReports(const MutedReports&) = delete;
    MutedReports& operator=(const MutedReports&) = delete;

private:
    detail::CommandThread& m_thread;
};

// While a plug-in's handler is told of a change, the statements it runs are its
// own: the open report (of the text that made the change) is set aside, and
// a report the handler opens itself hears them.
class ReportSetAside {
public:
    explicit ReportSetAside(detail::CommandThread& thread)
        : m_thread(thread),
          m_report(thread.skippedReport),
          m_statement(thread.statement),
          m_muted(thread.reportsMuted) {
        thread.skippedReport = nullptr;
        thread.statement = nullptr;
        thread.reportsMuted = 0;
    }
    ~ReportSetAside() {
        m_thread.skippedReport = m_report;
        m_thread.statement = m_statement;
        m_thread.reportsMuted = m_muted;
    }
    ReportSetAside(const ReportSetAside&) = delete;
    ReportSetAside& operator=(const ReportSetAside&) = delete;

private:
    detail::CommandThread& m_thread;
    fontis::SkippedStatementReport* const m_report;
    const detail::RunningStatement* const m_statement;
    const int m_muted;
};

// True when a report would be delivered: worth building the reason's text.
bool reportingSkipped(const detail::CommandThread& thread = detail::commandThread());
// The statement being run changed nothing, for this reason.
void reportSkipped(const std::string& why, detail::CommandThread& thread = detail::commandThread());
// The statement being run found no field at `path` below `node`, unless the
// report passes over that path. The field is named without the range the
// statement writes; when it was to be a member of an object whose type is not
// defined, the type is named instead.
void reportMissingField(DataNode* node, const char* path, int instance,
                        detail::CommandThread& thread = detail::commandThread());
// A name from the text, quoted and escaped for the reason.
using fontis_text::quotedName;

}  // namespace fontis_cmd
