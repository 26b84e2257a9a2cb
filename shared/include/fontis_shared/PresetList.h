#pragma once
// The "PreSet Names" list of the parameter plug-ins: the presets of the
// plug-in's section of the presets file as a list parameter, and reading a
// chosen preset's values.

#include <cstddef>

namespace fontis {

// Registers the list parameter "PreSets" (inside class registration): the
// entry "*** Choose Preset ***" and then each preset's name (300 x 150), or,
// when the plug-in has no presets, no entries at 200 x 200, hidden.
void registerPresetList(const char* pluginName);

// Number of presets of the plug-in (0 when it has none).
int presetCount(const char* pluginName);

// The cell of `column` in the preset that list entry `choice` names (entry 1
// is the first preset); null when there is no such preset or cell, or the
// cell is empty.
const char* presetValue(const char* pluginName, int choice, const char* column);

// The target kind a preset's "paramType" text names: "Geometry" 0,
// "Function" 1, "Scene" 2 and, when the plug-in has it, "Shader" 3; -1 for
// any other text.
int presetTargetKind(const char* text, bool withShader);

// Copies text into a parameter's host buffer of `room` bytes (terminator
// excluded), cut on a character boundary.
void copyIntoParameter(char* buffer, std::size_t room, const char* text);

}  // namespace fontis
