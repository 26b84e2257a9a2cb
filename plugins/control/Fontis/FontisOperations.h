#pragma once
// The pool plug-in's operations behind its entry points.

#include <cstdint>

#include "FontisParams.h"

namespace fontis_pool {

struct FontisParams;

void startInstance(FontisParams* block);  // PLUGIN_INIT_FUNCTION
void loadInstance(FontisParams* block);   // PLUGIN_LOAD
void afterLoad(FontisParams* block);      // PLUGIN_AFTER_LOAD
void parameterChanged(FontisParams* block, Param param);
void buttonPressed(FontisParams* block, Param button);
void perFrame(FontisParams* block);
void guiStatus(FontisParams* block);
void dispatcherMessage(FontisParams* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply);
void cleanupInstance(FontisParams* block);

// The pool's data request answer stored in DataOutput (DataRequest, DumpSpec).
void storeOutput(FontisParams* block, const char* text);

}  // namespace fontis_pool
