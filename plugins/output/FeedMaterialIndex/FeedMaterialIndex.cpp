// FeedMaterialIndex: on every value, entry (value + offset) of the scene's
// material table (FeedMaterialTable) goes onto the container's material.
// The table is found through the id published in "MatTablePointer" (or
// "MatTablePointer_<scene id>" when the scene's table plug-in keeps a table
// per scene); the id is read again on every value, and an id that names no
// live table finds nothing.
#include <cstdlib>

#include "FeedMaterialIndexParams.h"
#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/LiveObjects.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/HexText.h"
#include "fontis_shared/MaterialTable.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedmaterialindex::FeedMaterialIndexParams;

class FeedMaterialIndex
    : public kestra::frame::TypedHandler<FeedMaterialIndex, feedmaterialindex::FeedMaterialIndexParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMaterialIndex", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override { fontis::refreshFirstTime(*this); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

private:
    const fontis::MaterialTable* table();
};

namespace {

// Whether the scene's table plug-in keeps a table per scene.
bool sceneHasLocalTable(kestra_id scene) {
    static PLUGIN_PARAMETER localTable("FeedMaterialTable", "LocalTable");
    kestra_id function = KESTRA_NO_ID;
    if (_api__get_scene_function(scene, &function, "FeedMaterialTable") == 0 || !fontis::hostObjectValid(function))
        return false;
    localTable.set_plugin_parameter("FeedMaterialTable", "LocalTable");
    FUNCTION f;
    f.set_id(function);
    if (f.get_params(localTable) == 0) return false;
    return static_cast<int32_t>(localTable) != 0;
}

}  // namespace

const fontis::MaterialTable* FeedMaterialIndex::table() {
    Fontis* pool = getFontis();
    if (pool == nullptr) return nullptr;
    const kestra_id scene = getLocalScene();
    const std::string name = fontis::materialTableVariable(sceneHasLocalTable(scene), static_cast<int>(scene));
    DataField* variable = pool->getField(name.c_str(), 0, 0);
    std::string* text = variable != nullptr ? variable->getData(0) : nullptr;
    if (text == nullptr) return nullptr;
    return static_cast<const fontis::MaterialTable*>(
        fontis::findLiveObject(fontis::kMaterialTableKind, fontis::hexToInt(text->c_str())));
}

void FeedMaterialIndex::onDataChange(const char* /*name*/, const char* value) {
    const FeedMaterialIndexParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    const fontis::MaterialTable* entries = table();
    kestra_id material = KESTRA_NO_ID;
    if (entries == nullptr || _api__container_get_material(container, &material) == 0 ||
        !fontis::hostObjectValid(material))
        return;
    // Far-out values are out of range before the offset could overflow.
    const long long read = std::strtoll(value, nullptr, 10);
    if (read < -1000000 || read > 1000000) return;
    const long long n = read + p->offset;
    if (n < 0 || n >= fontis::kMaterialTableSize) return;
    const fontis::MaterialEntry& e = (*entries)[static_cast<std::size_t>(n)];
    _api__set_material_enlighted(material, e.enlighted);
    _api__set_material_ambient(material, fontis::reverseBytes(e.ambient));
    _api__set_material_diffuse(material, fontis::reverseBytes(e.diffuse));
    _api__set_material_emission(material, fontis::reverseBytes(e.emission));
    _api__set_material_specular(material, fontis::reverseBytes(e.specular));
    _api__set_material_alpha(material, e.alpha);
    _api__set_material_shininess(material, e.shininess);
}

KESTRA_HANDLER_PLUGIN(FeedMaterialIndex)
