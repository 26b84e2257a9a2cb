#pragma once
// Process-wide state of the library's configuration (the statics of
// IDataHandlerImpl). Host plug-in thread only; nothing here is locked.

#include <map>
#include <memory>
#include <string>

#include "fontis/CaseTable.h"
#include "fontis/ConvTables.h"
#include "fontis/FontisConfig.h"
#include "fontis/PreSets.h"

class Fontis;

namespace fontis_config {

struct LibraryState {
    int multiFontis = -1;  // -1: the configuration has not been read
    int lastSceneId = -1;
    bool refreshAlways = true;
    bool checkMaterialIfExists = true;
    bool checkImageIfExists = true;
    std::string configurationFolder;  // "." once the configuration is read

    // Pools are never deleted while the process runs.
    std::map<int, Fontis*> poolsByScene;
    Fontis* singlePool = nullptr;

    std::unique_ptr<ConvTables> convTables;
    std::unique_ptr<CaseTable> caseTable;
    std::shared_ptr<AllPluginPreSets> presets;
};

LibraryState& state();

// Hands the object-definition settings of the configuration to the object types.
void applyObjectTypesConfig(const FontisConfig& config);
// Reads the object definitions when they have not been read.
void initObjectTypes();

inline constexpr const char* kIniPath = "./Fontis.ini";
inline constexpr const char* kCaseTablePath = "./CapitalUnicodeData.txt";

}  // namespace fontis_config
