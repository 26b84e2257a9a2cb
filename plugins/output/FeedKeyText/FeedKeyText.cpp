/*
 * Turns key events, delivered as field values, into editing of the text parameter of the
 * container's geometry. Each value is parsed into a focus, defocus, clear or key event. Key
 * presses either update the shift/ctrl state or edit m_edit, which is reloaded from the geometry
 * before every edit and written back after it. Four DataExpression actions (focus, defocus, enter
 * and data change) are parsed from the parameters. Each action runs either as a host command or
 * through execute, depending on its mode, and can query DATA and CHAR back through queryVariable.
 */
#include "FeedKeyText.h"

#include <cstring>
#include <string_view>

#include "KeyEditing.h"
#include "fontis/HostCommandGuard.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedkeytext::FeedKeyTextParams;
using feedkeytext::KeyEvent;
using feedkeytext::KeyRole;

// clang-format off
const FeedKeyText::ShowRule FeedKeyText::kShowRules[2] = {
    {Id::onFocusAction, [](const FeedKeyTextParams& p) { return p.onFocusMode == 1 || p.onFocusMode == 2; }},
    {Id::onDefocusAction, [](const FeedKeyTextParams& p) { return p.onDefocusMode == 1 || p.onDefocusMode == 2; }},
};
// clang-format on

FeedKeyText::FeedKeyText() = default;
FeedKeyText::~FeedKeyText() = default;

void FeedKeyText::onFunctionInit() {
    // onDataChange does nothing until this binding exists; onCleanup releases it again.
    m_binding = std::make_unique<PLUGIN_PARAMETER>("Text", "text");
    for (DataExpression* e : {&m_focusAction, &m_defocusAction, &m_enterAction, &m_changeAction}) {
        e->registerVariableQuery(this);
        e->tellAs(this);  // its lines name this plug-in and its container
    }
    m_shiftDown = false;
    // Registers the KEY variable for the current ClickToActivate setting.
    onParam(Id::ClickToActivate);
    onGuiStatus();
    // The first value is pulled once at start, or on every start when refresh-always is on.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedKeyText::onLoad() {
    // Reparses all four actions from the freshly loaded parameter texts.
    onParam(Id::onFocusAction);
    onParam(Id::onDefocusAction);
    onParam(Id::onEnterAction);
    onParam(Id::onDataChangeAction);
}

void FeedKeyText::onCleanup() { m_binding.reset(); }

void FeedKeyText::registerOnKeyVariable() {
    const FeedKeyTextParams* p = params();
    if (p == nullptr) return;
    std::string name = "KEY";
    // With ClickToActivate on, the container id is appended (container 17 gives "KEY17"), so the
    // variable name differs per container; otherwise it is plain "KEY".
    if (p->ClickToActivate != 0) name += std::to_string(static_cast<long long>(getCurrentContainer()));
    registerHandler(name.c_str(), nullptr, 0);
}

void FeedKeyText::onParam(Id id) {
    const FeedKeyTextParams* p = params();
    if (p == nullptr) return;
    switch (id) {
        case Id::ClickToActivate:
            registerOnKeyVariable();
            break;
        case Id::onFocusMode:
        case Id::onDefocusMode:
            onGuiStatus();
            break;
        case Id::onFocusAction:
            prepare(m_focusAction, p->onFocusAction);
            break;
        case Id::onDefocusAction:
            prepare(m_defocusAction, p->onDefocusAction);
            break;
        case Id::onEnterAction:
            prepare(m_enterAction, p->onEnterAction);
            break;
        case Id::onDataChangeAction:
            prepare(m_changeAction, p->onDataChangeAction);
            break;
        default:
            break;
    }
}

char* FeedKeyText::queryVariable(const char* name) {
    if (name == nullptr) return nullptr;
    // Returns m_edit's own buffer; the pointer is valid only until the text changes.
    if (std::strcmp(name, "DATA") == 0) return m_edit.data();
    if (std::strcmp(name, "CHAR") == 0) {
        // CHAR is the last character of the text, placed in m_lastChar; for an empty text the
        // first character is '\0'.
        m_lastChar[0] = m_edit.empty() ? '\0' : m_edit.back();
        return m_lastChar;
    }
    // Any other name is resolved as a macro.
    return parseMacro(name);
}

void FeedKeyText::prepare(DataExpression& expression, const char* text) {
    // Binds the expression to the current fontis and field, then parses the text; a null text is
    // parsed as "".
    expression.setHostField(getFontis(), getField());
    expression.parse(text != nullptr ? text : "");
}

void FeedKeyText::sendHostCommand(DataExpression& expression) {
    std::string command;
    // Values from the pool or the keyboard stay inside the author's command:
    // none may end it, start another or open a quoted stretch.
    for (const DataExpression::Piece& piece : expression.evaluatePieces(0)) {
        // Pieces written by the action's author are exempt from the check; only substituted values
        // are checked.
        if (!piece.author) {
            if (const char* problem = fontis::hostCommandValueProblem(piece.text)) {
                _kestraprintf("FeedKeyText: action not sent: %s\n", problem);
                return;
            }
        }
        command += piece.text;
    }
    // Nothing to send: an empty result, or blanks only (an empty field reads " ").
    if (command.find_first_not_of(" \t") == std::string::npos) return;
    const char* answer = nullptr;
    _api__kestra_send_command(command.c_str(), &answer);
}

void FeedKeyText::runAction(DataExpression& expression, const char* text, int mode, bool reparse) {
    // Modes other than host action and pool action do nothing.
    if (mode != feedkeytext::kHostAction && mode != feedkeytext::kPoolAction) return;
    // A reparse picks up parameter text and values that changed since the last parse; the enter
    // action in pool mode runs without one.
    if (reparse) prepare(expression, text);
    if (mode == feedkeytext::kHostAction)
        sendHostCommand(expression);
    else
        expression.execute(0);
}

void FeedKeyText::defocus() {
    const FeedKeyTextParams* p = params();
    // Reached only from onDataChange, which has already returned on a null parameter block; the
    // action runs before the focus flag is cleared.
    runAction(m_defocusAction, p->onDefocusAction, p->onDefocusMode);
    m_focused = false;
}

bool FeedKeyText::readText(const GEOMETRY& geometry) {
    // No text to read (no text geometry): typing starts from the empty text.
    const char* text = geometry.get_params(*m_binding) != 0 ? m_binding->as_text() : nullptr;
    m_edit.assign(text != nullptr ? text : "");
    // Reports whether the geometry supplied a text; m_edit is reset in either case.
    return text != nullptr;
}

void FeedKeyText::onDataChange(const char* /*name*/, const char* value) {
    const FeedKeyTextParams* p = params();
    if (p == nullptr || !m_binding) return;
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    GEOMETRY geometry;
    container.get_geometry(geometry);

    // Non-key events are handled whether or not the text is focused; with ClickToActivate on, key
    // presses need focus.
    const KeyEvent event = feedkeytext::parseKeyEvent(value != nullptr ? value : "");
    if (event.kind != KeyEvent::Kind::Key) {
        takeControlEvent(event.kind, geometry);
        return;
    }
    if (p->ClickToActivate != 0 && !m_focused) return;

    char typed = 0;
    const KeyRole role = feedkeytext::roleOf(event.code, m_shiftDown, &typed);
    // Modifier and ignored keys only update state. Of the other keys, only presses edit the text;
    // releases are dropped.
    if (takeModifier(role, event.down != 0) || event.down == 0) return;

    // The text is reread on every press, so changes made to the geometry elsewhere are kept.
    readText(geometry);
    // editText returns true for backspace, characters and every non-Enter role; for Enter it
    // returns true only in new-line mode.
    if (editText(role, typed)) runAction(m_changeAction, p->onDataChangeAction, p->onDataChangeMode);

    *m_binding = m_edit.c_str();
    // The text is written back even when the key changed nothing, and the scene is then redrawn.
    geometry.set_params(*m_binding);
    _api__scene_redraw();
}

void FeedKeyText::takeControlEvent(KeyEvent::Kind kind, GEOMETRY& geometry) {
    const FeedKeyTextParams* p = params();
    switch (kind) {
        case KeyEvent::Kind::Focus:
            runAction(m_focusAction, p->onFocusAction, p->onFocusMode);
            m_focused = true;
            return;
        case KeyEvent::Kind::Defocus:
            defocus();
            return;
        case KeyEvent::Kind::Clear:
            // The current parameter is read into the binding before its text is emptied and
            // written back.
            geometry.get_params(*m_binding);
            *m_binding = "";
            geometry.set_params(*m_binding);
            return;
        case KeyEvent::Kind::None:
        case KeyEvent::Kind::Key:
            return;
    }
}

bool FeedKeyText::takeModifier(KeyRole role, bool down) {
    switch (role) {
        case KeyRole::Ignored:
            return true;
        case KeyRole::Shift:
            // The shift state decides which character roleOf gives for later keys.
            m_shiftDown = down;
            return true;
        case KeyRole::Ctrl:
            m_ctrlDown = down;
            return true;
        default:
            return false;
    }
}

bool FeedKeyText::editText(KeyRole role, char typed) {
    switch (role) {
        case KeyRole::Backspace:
            feedkeytext::removeLastCharacter(m_edit);
            return true;
        case KeyRole::Character:
            feedkeytext::appendCharacter(m_edit, typed);
            return true;
        case KeyRole::Enter:
            return pressEnter();
        default:
            // Roles with no editing of their own still count as a change for the change action.
            return true;
    }
}

bool FeedKeyText::pressEnter() {
    const FeedKeyTextParams* p = params();
    bool changeAction = false;
    // Host-action mode runs a freshly parsed action and then appends a line end. Pool-action mode
    // runs the action without reparsing and appends nothing. New-line mode calls appendCharacter
    // twice with '\n' and reports a change.
    switch (p->onEnterMode) {
        case feedkeytext::kHostAction:
            // The command sees the text typed so far; the line end follows it.
            runAction(m_enterAction, p->onEnterAction, p->onEnterMode);
            feedkeytext::appendCharacter(m_edit, '\n');
            break;
        case feedkeytext::kPoolAction:
            runAction(m_enterAction, p->onEnterAction, p->onEnterMode, false);
            break;
        case feedkeytext::kNewLine:
            feedkeytext::appendCharacter(m_edit, '\n');
            feedkeytext::appendCharacter(m_edit, '\n');
            changeAction = true;
            break;
        default:
            break;
    }
    // When onEnterDefocus is set, the text is defocused after any mode's enter handling.
    if (p->onEnterDefocus != 0) defocus();
    // Only new-line mode returns true, which makes onDataChange run the change action.
    return changeAction;
}

KESTRA_HANDLER_PLUGIN(FeedKeyText)
