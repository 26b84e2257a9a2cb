#include "command/SkippedStatements.h"

#include <string_view>
#include <utility>

#include "fontis/CommandDiagnostics.h"
#include "fontis/DataNode.h"
#include "fontis/FeedObject.h"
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

namespace {

// The most of a statement a report shows.
constexpr std::size_t kShownStatementBytes = 120;

}  // namespace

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
    // The statement may come from any sender or source, and set a password;
    // it may be megabytes long, and only its start is shown.
    const std::string shown = fontis::hiddenFirst(thread.statement->text, kShownStatementBytes);
    thread.skippedReport->say("statement \"" + fontis::shownText(shown, std::string::npos) + "\" " + outcome + why,
                              why);
}

namespace {

// The path without the range the statement writes ("scroe[0-1]" -> "scroe"),
// found from its end as the statement's range is.
std::string_view withoutRange(std::string_view path) {
    if (path.empty() || path.back() != ']') return path;
    const std::size_t open = path.rfind('[');
    return open == std::string_view::npos ? path : path.substr(0, open);
}

// An object without a type because the type it was given is not defined.
FeedObject* missingItsType(DataField* f) {
    auto* object = dynamic_cast<FeedObject*>(f);
    return object && !object->getObjectType() && !object->getMissingTypeName().empty() ? object : nullptr;
}

// The object that lacks a member on the field's way because its type is not
// defined, and that member; a null object otherwise. Only plain steps are
// followed: one with a type, an index, a broadcast or a step up could make or
// pick what the statement did not.
std::pair<FeedObject*, std::string> untypedHolder(DataNode* at, std::string_view field, int instance) {
    while (at) {
        const std::size_t slash = field.find('/');
        const std::string step(field.substr(0, slash));
        if (FeedObject* object = missingItsType(at)) return {object, step};
        if (slash == std::string_view::npos || step.empty() || step.find_first_of(":*[") != std::string::npos ||
            step[0] == '.')
            break;
        at = dynamic_cast<DataNode*>(at->getField(step.c_str(), instance, 0));
        field.remove_prefix(slash + 1);
    }
    return {nullptr, {}};
}

}  // namespace

void reportMissingField(DataNode* node, const char* path, int instance, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.skippedReport->passesOverMissing(path ? path : "")) return;
    const std::string field(withoutRange(path ? path : ""));
    if (const auto [object, member] = untypedHolder(node, field, instance); object) {
        const std::string type = object->getMissingTypeName();
        reportSkipped(quotedName(object->getFullPath()) + " holds no " + quotedName(member.c_str()) + ": its type " +
                          quotedName(type.c_str()) + " is not defined in the FT configuration files (" +
                          FeedObject::describeDefinitionFiles() + ")",
                      thread);
        return;
    }
    reportSkipped("field " + quotedName(field.c_str()) + " does not exist", thread);
}

std::string quotedName(const char* name) { return "\"" + fontis::shownText(name ? name : "", 80) + "\""; }

}  // namespace fontis_cmd
