#include "command/SkippedStatements.h"

#include <string_view>
#include <utility>

#include "fontis/CommandDiagnostics.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/FeedArray.h"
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

// The element a step "name[i]" picks in `holder`'s child `name`: an array's
// element at a whole-number index, a keyed table's object under the key. Null
// when the step picks no single element that exists.
DataNode* elementOf(DataNode* holder, std::string_view step, int instance) {
    const std::size_t open = step.find('[');
    if (open == 0 || step.back() != ']') return nullptr;
    const std::string name(step.substr(0, open));
    const std::string index(step.substr(open + 1, step.size() - open - 2));
    auto* array = dynamic_cast<FeedArray*>(holder->getField(name.c_str(), instance, 0));
    if (!array || index.empty()) return nullptr;
    if (auto* table = dynamic_cast<DataHashTable*>(array)) return table->getObject(index.c_str());
    if (index.find_first_not_of("0123456789") != std::string::npos || index.size() > 9) return nullptr;
    return array->getObject(std::stoi(index));
}

// The object on the field's way that lacks the member the path names next,
// and that member: one whose type is not defined (it has no members), or one
// of a type that declares no such member. A null object otherwise. Plain steps
// are followed, and steps into one element of an array or keyed table; one
// with a type, a range, a broadcast or a step up could make or pick what the
// statement did not.
std::pair<FeedObject*, std::string> holderLacking(DataNode* at, std::string_view field, int instance) {
    while (at) {
        const std::size_t slash = field.find('/');
        const std::string_view step = field.substr(0, slash);
        const std::string member(step.substr(0, step.find('[')));
        if (FeedObject* object = missingItsType(at)) return {object, member};
        if (member.empty() || member.find_first_of(":*") != std::string::npos || member[0] == '.') break;
        auto* object = dynamic_cast<FeedObject*>(at);
        if (object && object->getObjectType() && !object->findChild(std::string_view(member))) return {object, member};
        if (slash == std::string_view::npos) break;
        at = member.size() == step.size() ? dynamic_cast<DataNode*>(at->getField(member.c_str(), instance, 0))
                                          : elementOf(at, step, instance);
        field.remove_prefix(slash + 1);
    }
    return {nullptr, {}};
}

}  // namespace

void reportMissingField(DataNode* node, const char* path, int instance, detail::CommandThread& thread) {
    if (!reportingSkipped(thread) || thread.skippedReport->passesOverMissing(path ? path : "")) return;
    reportSkipped(fontis::missingFieldReason(node, path, instance), thread);
}

}  // namespace fontis_cmd

std::string fontis::missingFieldReason(DataNode* node, const char* path, int instance) {
    using fontis_cmd::quotedName;
    const std::string field(fontis_cmd::withoutRange(path ? path : ""));
    const auto [object, member] = fontis_cmd::holderLacking(node, field, instance);
    if (!object) return "field " + quotedName(field.c_str()) + " does not exist";
    const std::string holder = quotedName(object->getFullPath());
    if (const FeedObjectType* type = object->getObjectType())
        return holder + " of type " + fontis::shownText(type->getName(), 80) + " holds no " +
               quotedName(member.c_str());
    const std::string type = object->getMissingTypeName();
    return holder + " holds no " + quotedName(member.c_str()) + ": its type " + quotedName(type.c_str()) +
           " is not defined in the FT configuration files (" + FeedObject::describeDefinitionFiles() + ")";
}
