#pragma once
// What a pool plug-in instance keeps besides its parameters. The block's user-data
// area "State" holds only the address of this object: created at instance start, deleted at
// clean-up.

#include <array>
#include <cstdint>
#include <string>

#include "OutputBinding.h"
#include "fontis_shared/SharedMemoryVariable.h"

namespace fontis_pool {

struct FontisParams;

// The FT_COMMAND channel of one shared-memory scope.
struct CommandScope {
    fontis::SharedMemoryVariable command;  // key "FT_COMMAND"
    fontis::SharedMemoryVariable answer;   // key "FT_ANSWER"
    kestra_id map = KESTRA_NO_ID;
    bool noticeRegistered = false;
};

struct FontisState {
    // The instance's own scene, -1 until resolved.
    std::int32_t sceneId = -1;
    OutputBinding output;
    std::array<CommandScope, 3> scopes;
    // The answer of the last 'QUER', handed out by address.
    std::string queryAnswer;
};

// The instance's state as kept in its block; null before instance start.
FontisState* keptState(const FontisParams* block);
// The instance's state, created on first use.
FontisState& stateOf(FontisParams* block);
// Deletes the state (clean-up).
void dropState(FontisParams* block);

}  // namespace fontis_pool
