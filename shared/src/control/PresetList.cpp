/*
 * Offers a plug-in's preset names to the host as a parameter list and reads values of the chosen
 * preset. registerPresetList rebuilds that plug-in's entries: a "Choose" prompt followed by each
 * row name, ending in a null-terminated pointer array for the host. With no presets, the list is
 * registered empty and hidden. Choice 0 is the prompt, so presetValue maps choice n to row n-1.
 */
#include "fontis_shared/PresetList.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fontis/IDataHandlerImpl.h"
#include "fontis/PreSets.h"
#include "kestra/frame/ParameterText.h"
#include "kestra/host_api.h"

namespace fontis {

namespace {

constexpr const char* kListName = "PreSets";
constexpr const char* kListLabel = "PreSet Names";
constexpr const char* kChoose = "*** Choose Preset ***";

// The list entries of each plug-in, kept for the module's life: the host may
// keep the pointers it was given at registration.
struct Entries {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};

Entries& entriesOf(const char* pluginName) {
    static std::map<std::string, Entries> all;
    // A null plug-in name shares the "" slot. Map nodes never move, so references returned earlier
    // stay valid.
    return all[pluginName ? pluginName : ""];
}

}  // namespace

int presetCount(const char* pluginName) {
    PluginPreSets* presets = pluginName ? IDataHandlerImpl::getPreSets(pluginName) : nullptr;
    return presets ? presets->getNumRows() : 0;
}

void registerPresetList(const char* pluginName) {
    PluginPreSets* presets = pluginName ? IDataHandlerImpl::getPreSets(pluginName) : nullptr;
    const int count = presets ? presets->getNumRows() : 0;
    Entries& e = entriesOf(pluginName);
    e.texts.clear();
    e.pointers.clear();
    if (count > 0) {
        e.texts.emplace_back(kChoose);
        for (int i = 0; i < count; ++i) {
            const char* name = presets->getRowName(i);
            e.texts.emplace_back(name ? name : "");
        }
    }
    // Pointers are taken only after every text is added, because growing texts could move the
    // strings.
    for (const std::string& t : e.texts) e.pointers.push_back(t.c_str());
    e.pointers.push_back(nullptr);
    if (count > 0) {
        evRegisterParameterList(kListName, kListLabel, 0, e.pointers.data(), 300, 150);
    } else {
        evRegisterParameterList(kListName, kListLabel, 0, e.pointers.data(), 200, 200);
        evHideParameter();
    }
}

const char* presetValue(const char* pluginName, int choice, const char* column) {
    // Choices below 1, including the prompt at 0, yield null.
    if (pluginName == nullptr || column == nullptr || choice < 1) return nullptr;
    PluginPreSets* presets = IDataHandlerImpl::getPreSets(pluginName);
    return presets ? presets->getValue(choice - 1, column) : nullptr;
}

int presetTargetKind(const char* text, bool withShader) {
    if (text == nullptr) return -1;
    if (std::strcmp(text, "Geometry") == 0) return 0;
    if (std::strcmp(text, "Function") == 0) return 1;
    if (std::strcmp(text, "Scene") == 0) return 2;
    // "Shader" is recognised only when withShader is set; any other text returns -1.
    if (withShader && std::strcmp(text, "Shader") == 0) return 3;
    return -1;
}

void copyIntoParameter(char* buffer, std::size_t room, const char* text) {
    if (buffer == nullptr) return;
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    // room excludes the terminator, so buffer must hold room+1 bytes. On a cut, n backs off over
    // UTF-8 continuation bytes to land on a character start. For example, "é" (C3 A9) with room 1
    // has text[1] = A9, so n drops to 0.
    if (n > room) {
        n = room;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    // memmove tolerates buffer and text overlapping.
    std::memmove(buffer, text, n);
    buffer[n] = '\0';
    kestra::frame::noteParameterText(buffer);
}

}  // namespace fontis
