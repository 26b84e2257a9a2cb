/*
 * Holds the process-wide LibraryState and the IDataHandlerImpl statics that read it. init prints a
 * banner and reads the ini file once (multiFontis == -1 marks it unread). It then creates the
 * conversion tables, case table and presets only where they are absent. Conversion, preset and
 * case lookups call init or build their table on first use, so they answer before any explicit
 * init.
 */
#include "fontis/IDataHandlerImpl.h"

#include "config/LibraryState.h"
#include "fontis/DataPrintf.h"
#include "tables/ConversionMisses.h"

#include <cstdio>

namespace fontis_config {

// A function-local static is built on its first call, so code in other files can use the state
// during their own static initialisation.
LibraryState& state() {
    static LibraryState s;
    return s;
}

}  // namespace fontis_config

using fontis_config::state;

namespace {

void printStars() { std::printf("%s\n", std::string(80, '*').c_str()); }

}  // namespace

void IDataHandlerImpl::init() {
    auto& s = state();
    char version[kFontisVersionSize + 1] = {};
    FontisGetVersion(version, sizeof version);
    std::printf("\n\n");
    printStars();
    std::printf("\t Fontis Version: %s\n", version);

    // readFile's result is not checked: when the file cannot be opened, the FontisConfig defaults
    // are copied all the same.
    if (s.multiFontis == -1) {
        FontisConfig config;  // the defaults: one pool, folder "."
        config.readFile(fontis_config::kIniPath);
        s.multiFontis = config.multiFontis;
        s.configurationFolder = config.configurationFolder;
        s.refreshAlways = config.refreshAlways;
        s.checkMaterialIfExists = config.checkMaterialIfExists;
        s.checkImageIfExists = config.checkImageIfExists;
        fontis_config::applyObjectTypesConfig(config);
    }
    // These come after the configuration block because the conversion tables and presets are built
    // from configurationFolder.
    if (!s.convTables) s.convTables = std::make_unique<ConvTables>(s.configurationFolder.c_str());
    if (!s.caseTable) s.caseTable = std::make_unique<CaseTable>(fontis_config::kCaseTablePath);
    if (!s.presets) s.presets = std::make_shared<AllPluginPreSets>(s.configurationFolder.c_str());
    fontis_config::initObjectTypes();
    printStars();
    std::fflush(stdout);
}

int IDataHandlerImpl::IsMultiFontis() { return state().multiFontis; }
bool IDataHandlerImpl::IsRefreshAlways() { return state().refreshAlways; }
bool IDataHandlerImpl::CheckMaterialIfExists() { return state().checkMaterialIfExists; }
bool IDataHandlerImpl::CheckImageIfExists() { return state().checkImageIfExists; }
void IDataHandlerImpl::SetLastSceneID(int sceneId) { state().lastSceneId = sceneId; }
int IDataHandlerImpl::GetLastSceneID() { return state().lastSceneId; }

const char* IDataHandlerImpl::GetConfigurationFolder() {
    const auto& s = state();
    // Before the configuration is read, "." is given instead of the still-empty folder string.
    return s.multiFontis == -1 ? "." : s.configurationFolder.c_str();
}

void IDataHandlerImpl::RefreshConvTables() {
    // Replacing the unique_ptr destroys the old tables, so pointers that getConvTables handed out
    // earlier no longer point to live tables. The recorded conversion misses are cleared with
    // them.
    state().convTables = std::make_unique<ConvTables>(GetConfigurationFolder());
    fontis::detail::forgetConversionMisses();
}

ConvTables* IDataHandlerImpl::getConvTables() { return state().convTables.get(); }

namespace {

const ConvTables& readConvTables() {
    // Conversion asked for before the configuration was read gives the same
    // answers as after it.
    if (!state().convTables) IDataHandlerImpl::init();
    // init always creates convTables when they are absent, so the dereference follows.
    return *state().convTables;
}

}  // namespace

std::string IDataHandlerImpl::lookupConversion(const char* tableName, const char* value) {
    return readConvTables().lookup(tableName, value);
}

std::string IDataHandlerImpl::convertForOwner(const char* value) const {
    const ConvTables& tables = readConvTables();
    const ConvTables::Conversion conversion = tables.convert(getConvTableName(), value);
    // Misses are reported only for handlers that have an owner.
    if (m_owner) fontis::detail::sayConversionMiss(*m_owner, tables, getConvTableName(), value, conversion.source);
    return conversion.text;
}

PluginPreSets* IDataHandlerImpl::getPreSets(const char* pluginName) {
    auto& s = state();
    if (!s.presets) init();
    return s.presets ? s.presets->get(pluginName) : nullptr;
}

namespace {

CaseTable& caseTable() {
    auto& s = state();
    // Read on first use too, so conversion never silently does nothing because
    // no plug-in has initialised the library yet.
    if (!s.caseTable) s.caseTable = std::make_unique<CaseTable>(fontis_config::kCaseTablePath);
    return *s.caseTable;
}

}  // namespace

bool IDataHandlerImpl::toUpper(wchar_t* c) { return caseTable().toUpper(c); }
bool IDataHandlerImpl::toLower(wchar_t* c) { return caseTable().toLower(c); }
bool IDataHandlerImpl::toUpper(char16_t* c) { return caseTable().toUpper(c); }
bool IDataHandlerImpl::toLower(char16_t* c) { return caseTable().toLower(c); }
