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
    m_statement.text = statement;
    m_previous = m_thread.statement;
    m_thread.statement = &m_statement;
    m_active = true;
}

void StatementBeingRun::made(const std::string& name, const std::string& kind) {
    if (m_active) m_statement.made = quotedName(name.c_str()) + ", " + kind;
}

void reportSkipped(const std::string& why, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.statement == nullptr) return;
    // A statement whose typed segment made a field did change that much.
    const std::string& made = thread.statement->made;
    const std::string outcome = made.empty() ? "changed nothing: " : "made " + made + ", and changed nothing else: ";
    // The statement may come from any sender or source, and set a password.
    thread.skippedReport->say(
        "statement \"" + fontis::shownText(fontis::hideSecrets(thread.statement->text), 120) + "\" " + outcome + why,
        why);
}

void reportMissingField(const char* path, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.skippedReport->passesOverMissing(path ? path : "")) return;
    reportSkipped("field " + quotedName(path) + " does not exist", thread);
}

std::string quotedName(const char* name) { return "\"" + fontis::shownText(name ? name : "", 80) + "\""; }

}  // namespace fontis_cmd
