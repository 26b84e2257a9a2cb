#include "command/SkippedStatements.h"

#include "fontis/CommandDiagnostics.h"
#include "fontisbase/SecretPolicy.h"
#include "fontisbase/ShownText.h"

namespace fontis {

SkippedStatementReport::SkippedStatementReport(Sink sink)
    : SkippedStatementReport(
          ReasonSink([sink = std::move(sink)](const std::string& line, const std::string&) { sink(line); })) {}

SkippedStatementReport::SkippedStatementReport(ReasonSink sink) : m_sink(std::move(sink)) {
    fontis_cmd::detail::CommandThread& thread = fontis_cmd::detail::commandThread();
    m_previous = thread.skippedReport;
    thread.skippedReport = this;
}

SkippedStatementReport::~SkippedStatementReport() { fontis_cmd::detail::commandThread().skippedReport = m_previous; }

}  // namespace fontis

namespace fontis_cmd {

bool reportingSkipped(const detail::CommandThread& thread) {
    return thread.skippedReport != nullptr && thread.reportsMuted == 0;
}

void StatementBeingRun::begin(const char* statement) {
    if (!reportingSkipped(m_thread)) return;
    m_text = statement;
    m_previous = m_thread.statement;
    m_thread.statement = &m_text;
    fontis::detail::PastValue& notes = m_thread.pastValue;
    m_madeCount = notes.madeCount;
    m_madeMark = notes.madeMark;
    if (notes.madeSinceMark()) {
        m_madeName = notes.madeName();
        m_madeKind = notes.madeKind();
    }
    notes.madeMark = notes.madeCount;
    m_active = true;
}

void StatementBeingRun::end() {
    m_thread.statement = m_previous;
    fontis::detail::PastValue& notes = m_thread.pastValue;
    notes.madeMark = m_madeMark;
    notes.madeCount = m_madeMark;
    if (m_madeCount > m_madeMark) notes.noteMade(m_madeName, m_madeKind);
    notes.madeCount = m_madeCount;
}

void reportSkipped(const std::string& why, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.statement == nullptr) return;
    // A statement whose typed segment made a field did change that much.
    const fontis::detail::PastValue& notes = thread.pastValue;
    const std::string outcome = notes.madeSinceMark()
                                    ? "made " + quotedName(std::string(notes.madeName()).c_str()) + ", " +
                                          std::string(notes.madeKind()) + ", and changed nothing else: "
                                    : "changed nothing: ";
    // The statement may come from any sender or source, and set a password.
    thread.skippedReport->say(
        "statement \"" + fontis::shownText(fontis::hideSecrets(*thread.statement), 120) + "\" " + outcome + why, why);
}

void reportMissingField(const char* path, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.skippedReport->passesOverMissing(path ? path : "")) return;
    reportSkipped("field " + quotedName(path) + " does not exist", thread);
}

std::string quotedName(const char* name) { return "\"" + fontis::shownText(name ? name : "", 80) + "\""; }

}  // namespace fontis_cmd
