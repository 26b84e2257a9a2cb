#pragma once
// FeedKeyText: typing into the text geometry of the container it acts on.
// It listens to the keyboard variable ("KEY", or "KEY<container id>" when it
// takes the focus by a click), edits the geometry's text on key-down events
// and runs actions on focus, defocus, Enter and every change. Actions see the
// edited text as DATA and its last character as CHAR.

#include <memory>
#include <string>

#include "FeedKeyTextParams.h"
#include "KeyEditing.h"
#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"
#include "kestra/frame/TypedHandler.h"

class GEOMETRY;
class PLUGIN_PARAMETER;

class FeedKeyText : public kestra::frame::TypedHandler<FeedKeyText, feedkeytext::FeedKeyTextParams>,
                    public DataVariableQuery {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedKeyText", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[2];

    FeedKeyText();
    ~FeedKeyText() override;

    // The field name is not asked for: the plug-in picks its keyboard variable.
    unsigned int getPluginFlags() override { return 0; }
    void onFunctionInit() override;
    void onLoad() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

    // DATA: the edited text; CHAR: its last character; other names: macros.
    char* queryVariable(const char* name) override;

protected:
    void onParam(Id id) override;

private:
    void registerOnKeyVariable();
    // Binds the expression to the pool and the keyboard variable and parses `text`.
    void prepare(DataExpression& expression, const char* text);
    // Runs an action by its mode; with `reparse` its text is parsed first.
    void runAction(DataExpression& expression, const char* text, int mode, bool reparse = true);
    void sendHostCommand(DataExpression& expression);
    void defocus();
    // The geometry's text into the edit buffer.
    bool readText(const GEOMETRY& geometry);
    // Focus, defocus and clear: events that are no key.
    void takeControlEvent(feedkeytext::KeyEvent::Kind kind, GEOMETRY& geometry);
    // Notes a modifier key; true when the key edits nothing.
    bool takeModifier(feedkeytext::KeyRole role, bool down);
    // A key-down on the edit buffer; true when the change action runs.
    bool editText(feedkeytext::KeyRole role, char typed);
    // Enter by the onEnterMode parameter; true when the change action runs.
    bool pressEnter();

    std::unique_ptr<PLUGIN_PARAMETER> m_binding;
    DataExpression m_focusAction, m_defocusAction, m_enterAction, m_changeAction;
    std::string m_edit;
    char m_lastChar[2] = {0, 0};
    bool m_shiftDown = false;
    bool m_ctrlDown = false;  // recorded, not used otherwise
    bool m_focused = false;
};
