/*
 * On each change of its field, builds a host SCRIPT INVOKE command for the current container or
 * the local scene and sends it. The argument is either the new value or, when the expression
 * argument kind is chosen, the expression parsed again and evaluated at that moment. The
 * expression is also parsed on init and whenever its type or text parameter changes. When Use
 * Return Value is set, the send returns nonzero and the host gives back text, the answer is copied
 * into the Output Field, local or global. m_busy stays set during that write, so a change it
 * causes in this handler's own field is ignored instead of sending the command again.
 */
#include "FeedKestra3Script.h"

#include <string>

#include "ScriptCommand.h"
#include "fontis/DataNode.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/host.h"

using feedscript::FeedKestra3ScriptParams;

// Expression shows only with the expression argument kind (ExprType 1, the second entry of
// kArgumentKinds); the output field and scope show only with Use Return Value on.
const FeedKestra3Script::ShowRule FeedKestra3Script::kShowRules[3] = {
    {Id::Expression, [](const FeedKestra3ScriptParams& p) { return p.ExprType == 1; }},
    {Id::OutField, [](const FeedKestra3ScriptParams& p) { return p.UseRetVal != 0; }},
    {Id::OutScope, [](const FeedKestra3ScriptParams& p) { return p.UseRetVal != 0; }},
};

void FeedKestra3Script::onFunctionInit() {
    m_expression.registerVariableQuery(this);
    // Calling onParam with ExprType parses the expression right away when that kind is chosen,
    // just as a change of that parameter would.
    onParam(Id::ExprType);
    refreshOnStart();
}

void FeedKestra3Script::onParam(Id id) {
    if (id == Id::ExprType || id == Id::Expression) {
        const FeedKestra3ScriptParams* p = params();
        if (p != nullptr && p->ExprType == 1) parseExpression();
    }
}

void FeedKestra3Script::parseExpression() {
    const FeedKestra3ScriptParams* p = params();
    m_expression.setHostField(getFontis(), getField());
    m_expression.parse(p != nullptr && p->Expression != nullptr ? p->Expression : "");
}

void FeedKestra3Script::onDataChange(const char* /*name*/, const char* value) {
    const FeedKestra3ScriptParams* p = params();
    if (m_busy || p == nullptr || !CONTAINER(getCurrentContainer()).valid()) return;
    // ScriptType 1 is Scene; any other value targets the current container, whose id is checked
    // again since it may be gone.
    const kestra_id target = p->ScriptType == 1 ? getLocalScene() : getCurrentContainer();
    // An id that is negative as int32 names no object, so nothing is sent.
    if (static_cast<int32_t>(target) < 0 || !_api__object_valid(target)) return;

    std::string argument;
    if (p->ExprType == 1) {
        // Parsed again on each change, so setHostField binds the pool and field current at this
        // moment.
        parseExpression();
        const char* evaluated = m_expression.evaluate(0);
        argument = evaluated != nullptr ? evaluated : "";
    } else {
        argument = value != nullptr ? value : "";
    }
    const auto command = feedscript::scriptCommand(static_cast<int>(target), p->FunctionName ? p->FunctionName : "",
                                                   argument, p->WrapExpression != 0);
    // scriptCommand refuses a name or argument that could break the command, or a command over
    // kMaxCommand; then nothing is sent.
    if (!command) return;
    const char* answer = nullptr;
    const int32_t result = HOST::send_command(command->c_str(), &answer);
    if (p->UseRetVal != 0 && result != 0 && answer != nullptr) writeAnswer(answer);
}

void FeedKestra3Script::writeAnswer(const char* answer) {
    const FeedKestra3ScriptParams* p = params();
    // An empty Output Field name means the answer goes nowhere.
    if (p->OutField == nullptr || *p->OutField == '\0') return;
    DataNode* node = nullptr;
    // OutScope 1 (Global) writes under the pool root; Local writes beside this field under its
    // parent, and only when that parent has a non-empty full path, otherwise nothing is written.
    if (p->OutScope == 1) {
        node = getFontis();
    } else if (DataField* own = getField(); own != nullptr && own->getParent() != nullptr) {
        const char* path = own->getParent()->getFullPath();
        if (path != nullptr && *path != '\0') node = own->getParent();
    }
    DataField* out = node != nullptr ? findOrCreateValue(node, p->OutField) : nullptr;
    if (out == nullptr) return;
    // The answer has to be copied: the host's answer text lives until its next command.
    const std::string text(answer);
    // m_busy makes onDataChange return at once if this write reaches this handler's own field,
    // which would otherwise invoke the script again.
    m_busy = true;
    out->setData(text.c_str());
    m_busy = false;
}

KESTRA_HANDLER_PLUGIN(FeedKestra3Script)
