#include "CommandChannel.h"

#include <cstring>
#include <string>

#include "FontisParams.h"
#include "FontisState.h"
#include "QuoteRules.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/PoolDump.h"
#include "kestra/host_api.h"

namespace fontis_pool {

namespace {

bool trackSwitch(const FontisParams& block, int scope) {
    switch (scope) {
        case 0:
            return block.trackScene != 0;
        case 1:
            return block.trackMachine != 0;
        default:
            return block.trackGlobal != 0;
    }
}

bool startsWith(const std::string& text, const char* prefix, std::size_t& rest) {
    const std::size_t n = std::strlen(prefix);
    if (text.compare(0, n, prefix) != 0) return false;
    rest = n;
    return true;
}

}  // namespace

void setUpCommandScopes(FontisParams* block) {
    FontisState& state = stateOf(block);
    for (int i = 0; i < 3; ++i) {
        CommandScope& scope = state.scopes[i];
        scope.command.bindScope(i);
        scope.map = scope.command.mapId();
        scope.command.setKey("FT_COMMAND");
        scope.answer.bindScope(i);
        scope.answer.setKey("FT_ANSWER");
    }
    syncCommandNotices(block);
}

void syncCommandNotices(FontisParams* block) {
    FontisState& state = stateOf(block);
    for (int i = 0; i < 3; ++i) {
        CommandScope& scope = state.scopes[i];
        const bool wanted = trackSwitch(*block, i);
        if (wanted && !scope.noticeRegistered)
            scope.noticeRegistered = scope.command.registerChangedCallback() == 0;
        else if (!wanted && scope.noticeRegistered) {
            scope.command.unregisterChangedCallback();
            scope.noticeRegistered = false;
        }
    }
}

void dropCommandNotices(FontisParams* block) {
    FontisState* state = keptState(block);
    if (!state) return;
    for (CommandScope& scope : state->scopes) {
        if (!scope.noticeRegistered) continue;
        scope.command.unregisterChangedCallback();
        scope.noticeRegistered = false;
    }
}

void commandChanged(FontisParams* block, kestra_id map, const char* key) {
    if (!key || std::strcmp(key, "FT_COMMAND") != 0 || map == KESTRA_NO_ID) return;
    FontisState& state = stateOf(block);
    CommandScope* scope = nullptr;
    for (int i = 0; i < 3 && !scope; ++i)
        if (trackSwitch(*block, i) && state.scopes[i].map == map) scope = &state.scopes[i];
    if (!scope) return;

    std::string text;
    if (!scope->command.readValue(text)) return;
    // Before the instance's first frame the scene is not known yet: take it
    // from the calling context, never from whichever scene was used last.
    if (state.sceneId == -1) state.sceneId = static_cast<std::int32_t>(_api__get_sceneid_local());
    Fontis* pool = IDataHandlerImpl::getFontis(state.sceneId, true);
    if (!pool) return;

    applyQuoteRules(text);
    std::size_t rest = 0;
    if (startsWith(text, "FT_SET ", rest))
        pool->parseCommand(text.c_str() + rest, 0);
    else if (startsWith(text, "FT_COPY ", rest))
        pool->parseCopyCommand(text.c_str() + rest);
    else if (startsWith(text, "FT_LINK ", rest))
        pool->parseLinkCommand(text.c_str() + rest);
    else if (startsWith(text, "FT_GET ", rest))
        scope->answer.setValue(DataRequestText(pool, text.c_str() + rest).c_str());
    else
        pool->parseCommand(text.c_str(), 0);
}

}  // namespace fontis_pool
