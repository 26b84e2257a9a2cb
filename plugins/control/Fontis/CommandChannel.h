#pragma once
// The FT_COMMAND channel: the key "FT_COMMAND" of the scene, global and
// distributed shared-memory maps carries pool commands; "FT_ANSWER" of the
// same map receives the answers of "FT_GET". Values (after the quote rules):
//   "FT_SET <assignments>", "FT_COPY <copy>", "FT_LINK <link>",
//   "FT_GET <names>" (the data request's answer goes to FT_ANSWER),
//   anything else: assignments.

#include "kestra/api/types.h"

namespace fontis_pool {

struct FontisParams;

// Instance start: binds both keys in all three scopes (creating them) and
// registers the change notice of each scope whose track switch is on.
void setUpCommandScopes(FontisParams* block);
// Registers or unregisters each scope's notice to follow its track switch.
void syncCommandNotices(FontisParams* block);
// Clean-up: unregisters every notice this instance registered.
void dropCommandNotices(FontisParams* block);
// PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED.
void commandChanged(FontisParams* block, kestra_id map, const char* key);

}  // namespace fontis_pool
