#pragma once
// The pool plug-in's operations behind its entry points.

#include <cstdint>

#include "FontisParameters.h"

namespace fontis_pool {

struct FontisBlock;

void startInstance(FontisBlock* block);  // PLUGIN_INIT_FUNCTION
void loadInstance(FontisBlock* block);   // PLUGIN_LOAD
void afterLoad(FontisBlock* block);      // PLUGIN_AFTER_LOAD
void parameterChanged(FontisBlock* block, Param param);
void buttonPressed(FontisBlock* block, Param button);
void perFrame(FontisBlock* block);
void guiStatus(FontisBlock* block);
void dispatcherMessage(FontisBlock* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply);
void cleanupInstance(FontisBlock* block);

// The pool's data request answer stored in DataOutput (DataRequest, DumpSpec).
void storeOutput(FontisBlock* block, const char* text);

}  // namespace fontis_pool
