// FeedMaterial: the value, after the prefix (or, in advanced mode, after the
// keyword of the chosen property), is read as material words
// (MaterialWords.h) and changes the material of the container it acts on.
#include <iostream>
#include <string>

#include "FeedMaterialParams.h"
#include "MaterialWords.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

using feedmaterial::FeedMaterialParams;
using feedmaterial::Keyword;

// Builds a word line from a keyword or prefix plus the field value. runMaterialWords then applies
// it to the container's material through callbacks that wrap the host's material calls.
class FeedMaterial : public kestra::frame::TypedHandler<FeedMaterial, FeedMaterialParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMaterial", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    // Advanced mode shows property mode and colour format and hides the prefix; plain mode shows
    // only the prefix.
    static constexpr ShowRule kShowRules[] = {
        {Id::PropertyMode, [](const FeedMaterialParams& p) { return p.Advanced != 0; }},
        {Id::ColorFormat, [](const FeedMaterialParams& p) { return p.Advanced != 0; }},
        {Id::Prefix, [](const FeedMaterialParams& p) { return p.Advanced == 0; }},
    };

    void onFunctionInit() override { fontis::refreshFirstTime(*this); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    // A new setting takes effect with the next value.
    void onParam(Id) override {}

private:
    // Values on a container without a material change nothing: said once per
    // instance, so that the console is not flooded.
    void tellNoMaterial() {
        if (m_toldNoMaterial) return;
        m_toldNoMaterial = true;
        std::cout << "FeedMaterial: container \"" << fontis::consoleText(getContainerName(), '"')
                  << "\" has no material; "
                  << "its values change nothing (give the container a material)" << std::endl;
    }

    // Set once and never reset, so each instance warns at most once.
    bool m_toldNoMaterial = false;
};

namespace {

// The keyword put in front of the value by each property mode; the last
// entry ("MATERIAL") takes the ambient colour, as stored scenes expect.
constexpr const char* kModeKeywords[] = {"COLOR ",    "AMBIENT ", "DIFFUSE ", "SPECULAR ",
                                         "EMISSION ", "ALPHA ",   "AMBIENT "};

// Reads one property's colour word; Alpha, Material and None return 0.
std::uint32_t getColor(kestra_id material, Keyword k) {
    std::uint32_t w = 0;
    switch (k) {
        case Keyword::Color:
            _api__get_material_color(material, &w);
            break;
        case Keyword::Ambient:
            _api__get_material_ambient(material, &w);
            break;
        case Keyword::Diffuse:
            _api__get_material_diffuse(material, &w);
            break;
        case Keyword::Specular:
            _api__get_material_specular(material, &w);
            break;
        case Keyword::Emission:
            _api__get_material_emission(material, &w);
            break;
        default:
            break;
    }
    return w;
}

// Writes one property's colour word; other keywords write nothing.
void setColor(kestra_id material, Keyword k, std::uint32_t w) {
    switch (k) {
        case Keyword::Color:
            _api__set_material_color(material, w);
            break;
        case Keyword::Ambient:
            _api__set_material_ambient(material, w);
            break;
        case Keyword::Diffuse:
            _api__set_material_diffuse(material, w);
            break;
        case Keyword::Specular:
            _api__set_material_specular(material, w);
            break;
        case Keyword::Emission:
            _api__set_material_emission(material, w);
            break;
        default:
            break;
    }
}

// Length of the pool prefix of material names ("MATERIAL*").
constexpr std::size_t kPoolPrefix = 9;

// Looks the name up in the Material pool without its nine-character prefix. The pool handle is
// fetched once per process and shared by every instance.
bool materialInPool(const std::string& name) {
    static int32_t kind = -1;
    static const bool found = _api__pool_get_pool("Material", &kind) != 0;
    // Expects a name longer than nine characters, which runMaterialWords checks before calling
    // setMaterial.
    return found && _api__pool_item_exist(kind, name.c_str() + kPoolPrefix, nullptr) != 0;
}

}  // namespace

void FeedMaterial::onDataChange(const char* /*name*/, const char* value) {
    const FeedMaterialParams* p = params();
    const kestra_id container = getCurrentContainer();
    kestra_id material = KESTRA_NO_ID;
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    if (_api__container_get_material(container, &material) == 0 || !fontis::hostObjectValid(material)) {
        tellNoMaterial();
        return;
    }
    // Defaults to 100 if the host leaves it unset. It is passed on so that colour changes without
    // an alpha value keep the current alpha.
    float alpha = 100;
    _api__get_material_alpha(material, &alpha);

    std::string text;
    if (p->Advanced != 0) {
        const int mode = p->PropertyMode;
        // Mode 2 with value "255 0 0" gives "DIFFUSE 255 0 0"; a mode outside 0..6 leaves the bare
        // value.
        text = mode >= 0 && mode < 7 ? kModeKeywords[mode] : "";
    } else if (p->Prefix != nullptr) {
        text = p->Prefix;
    }
    text += value;
    while (!text.empty() && text.back() == '\n') text.pop_back();

    feedmaterial::MaterialTarget target;
    target.getColor = [material](Keyword k) { return getColor(material, k); };
    target.setColor = [material](Keyword k, std::uint32_t w) { setColor(material, k, w); };
    target.setAlpha = [material](float a) { _api__set_material_alpha(material, a); };
    // When the configuration asks for existing materials only, a name missing from the pool is
    // ignored. The editor is updated only when not on air.
    target.setMaterial = [container](const std::string& name) {
        fontis::readConfigurationOnce();
        if (IDataHandlerImpl::CheckMaterialIfExists() && !materialInPool(name)) return;
        _api__container_create_material(container, name.c_str(), 1);
        if (_api__kestra_get_is_on_air() == 0) _api__gui_container_editor_update(container);
    };
    // Masking with 3 keeps the format within the four values 0..3.
    feedmaterial::runMaterialWords(text, static_cast<feedmaterial::ColorFormat>(p->ColorFormat & 3), alpha, target);
}

KESTRA_HANDLER_PLUGIN(FeedMaterial)
