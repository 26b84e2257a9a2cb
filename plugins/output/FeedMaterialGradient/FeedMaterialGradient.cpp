// FeedMaterialGradient: maps the value from the data range to a colour of one
// property of the container's material, either between two colours in HSV or
// from the first row of a palette image (Gradient.h).
#include <cstdlib>

#include "FeedMaterialGradientParams.h"
#include "Gradient.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

using feedmaterialgradient::FeedMaterialGradientParams;
using feedmaterialgradient::Rgba;

// Container-function handler that, for each incoming data value, recolours one property of the
// current container's material, either from two colours or from a palette image.
class FeedMaterialGradient : public kestra::frame::TypedHandler<FeedMaterialGradient, FeedMaterialGradientParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMaterialGradient", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    // Each rule pairs a parameter with a predicate on `source`: the two colours are shown only for
    // source 0, and the image and palette range only for source 1.
    static constexpr ShowRule kShowRules[] = {
        {Id::sColor, [](const FeedMaterialGradientParams& p) { return p.source == 0; }},
        {Id::tColor, [](const FeedMaterialGradientParams& p) { return p.source == 0; }},
        {Id::image, [](const FeedMaterialGradientParams& p) { return p.source == 1; }},
        {Id::imgMin, [](const FeedMaterialGradientParams& p) { return p.source == 1; }},
        {Id::imgMax, [](const FeedMaterialGradientParams& p) { return p.source == 1; }},
    };

    void onFunctionInit() override { fontis::refreshFirstTime(*this); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    // The interpolation is worked out from the parameters on every value, so
    // a change of range or colours only needs the value shown again.
    void onParam(Id id) override {
        // Changes to color, source, image or the palette range do nothing here; they take effect
        // when the next data value arrives.
        if (id == Id::dataMin || id == Id::dataMax || id == Id::sColor || id == Id::tColor) {
            refresh();
            sync();
        }
    }

private:
    bool paletteColor(const FeedMaterialGradientParams& p, double c, Rgba& out) const;
};

namespace {

// Only these two image formats are accepted; they give 3 and 4 bytes per pixel.
constexpr int kFormatRgb = 6407;
constexpr int kFormatRgba = 6408;

using Getter = int32_t (*)(kestra_id, uint32_t*);
using Setter = int32_t (*)(kestra_id, uint32_t);
// Both tables are indexed by the Color radio value (0 ambient, 1 diffuse, 2 specular, 3 emission),
// so their order must match kColorEntries.
constexpr Getter kGet[] = {_api__get_material_ambient, _api__get_material_diffuse, _api__get_material_specular,
                           _api__get_material_emission};
constexpr Setter kSet[] = {_api__set_material_ambient, _api__set_material_diffuse, _api__set_material_specular,
                           _api__set_material_emission};

}  // namespace

// Reads one pixel of the image's first row. It returns false and leaves `out` untouched when the
// name is empty or the image is missing, has another format, has no size or has no data.
bool FeedMaterialGradient::paletteColor(const FeedMaterialGradientParams& p, double c, Rgba& out) const {
    if (p.image == nullptr || p.image[0] == '\0') return false;
    const kestra_id image = _api__get_image_objectid(p.image);
    int32_t format = 0, width = 0, height = 0;
    const uint8_t* data = nullptr;
    // The checks are chained with ||, so each host call runs only when the ones before it
    // succeeded; a zero return from the host counts as failure.
    if (!fontis::hostObjectValid(image) || _api__get_image_format(image, &format) == 0 ||
        (format != kFormatRgb && format != kFormatRgba) || _api__get_image_size(image, &width, &height) == 0 ||
        width < 1 || height < 1 || _api__get_image_data(image, &data) == 0 || data == nullptr)
        return false;
    const int bytes = format == kFormatRgba ? 4 : 3;
    // paletteIndex keeps the index within 0..width-1, so the pixel lies in the first row. Example:
    // width 256, palette 0..100 % and c 0.5 give index 127, which is byte offset 381 for RGB.
    const uint8_t* pixel =
        data + static_cast<std::size_t>(feedmaterialgradient::paletteIndex(c, p.imgMin, p.imgMax, width)) * bytes;
    out.red = pixel[0];
    out.green = pixel[1];
    out.blue = pixel[2];
    out.alpha = format == kFormatRgba ? pixel[3] : -1;
    return true;
}

void FeedMaterialGradient::onDataChange(const char* /*name*/, const char* value) {
    const FeedMaterialGradientParams* p = params();
    const kestra_id container = getCurrentContainer();
    kestra_id material = KESTRA_NO_ID;
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container) ||
        _api__container_get_material(container, &material) == 0 || !fontis::hostObjectValid(material))
        return;
    // An out-of-range radio value falls back to diffuse, so the kGet and kSet indices stay within
    // 0..3.
    const int property = p->color >= 0 && p->color < 4 ? p->color : 1;
    std::uint32_t word = 0;
    // The current word is read so that its low alpha byte survives the rewrite below; if the read
    // fails, the word stays 0.
    kGet[property](material, &word);

    // Text that is not a number reads as 0. Example: range 0..100 and value "25" give c = 0.25.
    const double c = feedmaterialgradient::rangePosition(std::strtod(value, nullptr), p->dataMin, p->dataMax);
    Rgba colour;
    // Any other source leaves the material untouched.
    if (p->source == 0) {
        colour = feedmaterialgradient::interpolate(p->sColor, p->tColor, c);
    } else if (p->source == 1) {
        if (!paletteColor(*p, c, colour)) return;
    } else {
        return;
    }
    // Bytes of the host's word from the lowest: alpha, blue, green, red.
    word = (word & 0xFFu) | static_cast<std::uint32_t>(colour.red & 0xFF) << 24 |
           static_cast<std::uint32_t>(colour.green & 0xFF) << 16 | static_cast<std::uint32_t>(colour.blue & 0xFF) << 8;
    kSet[property](material, word);
    // Alpha 0..255 becomes the host's percent, so 255 gives 100 and 128 gives about 50.2. RGB
    // palette pixels carry -1, which leaves the material's alpha as it is.
    if (colour.alpha >= 0) _api__set_material_alpha(material, static_cast<float>(colour.alpha) * 100.0f / 255.0f);
    // The scene is redrawn after every applied value.
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedMaterialGradient)
