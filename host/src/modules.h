// Loading and unloading plug-in modules.
#pragma once

#include <string>
#include <vector>

namespace kestra::host {

// Loads one module and registers its class; on failure nothing is kept and
// *error says why.
bool load_module(const std::string& path, std::string* error);
// Deletes every instance of the plug-in (with clean-up), then unloads it.
bool unload_module(const std::string& name);
// The *.so files of a folder, sorted by name.
std::vector<std::string> module_files(const std::string& folder);
// The folders of KESTRA_PLUGIN_PATH (':'-separated).
std::vector<std::string> default_plugin_folders();

}  // namespace kestra::host
