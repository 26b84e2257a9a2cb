// FeedTexture: the value as texture commands (TextureWords.h) on the texture
// of the container it acts on. Until the container has a texture only TEXT,
// which makes one, is taken.
#include <cmath>
#include <cstdlib>

#include "TextureWords.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

namespace feedtexture {
// FeedTexture has no parameters of its own: an empty table.
struct FeedTextureParams {
    // The empty Id enum and the empty row span give the typed handler a parameter table with no
    // rows.
    enum class Id : int { Count };
    static std::span<const kestra::frame::ParamRow> rows() { return {}; }
};
}  // namespace feedtexture

using feedtexture::TextureCommand;

class FeedTexture : public kestra::frame::TypedHandler<FeedTexture, feedtexture::FeedTextureParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedTexture", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    const char* getPluginInfoText() override;
    // There is no per-instance state to set up; init only performs the first-time refresh.
    void onFunctionInit() override { fontis::refreshFirstTime(*this); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
};

const char* FeedTexture::getPluginInfoText() {
    return "command (in upper or lower case)\t| param values\t\t\t| action\n"
           "TEXT\t| \"IMAGE*myimage\"\t\t\t| creates a texture on the node with the specified image\n"
           "MAPT\t| 1/2/3\t\t\t| map type (1=LINER/2=VERTEX/3=REFLECT\n"
           "ENVT\t| 3042/8449/8448\t\t\t| environment (3042=blend/8449=decal/8448=modulate)\n"
           "QUAL\t| 1/2/3/4\t\t\t| quality PIXEL=1/LINEAR=2/MIPMAP=3/SHARPEN=4\n"
           "COLO\t| 1/2\t\t\t| color quality 1= 32bit/ 2= 16 bit\n"
           "EFFT\t| 0/1\t\t\t| effect 0=blur/ 1=mosaic\n"
           "WRAP\t| 10497/10496\t\t\t| wrap type 10497=REPEAT/ 10496=CLAMP\n"
           "POSX\t| <float value>\t\t\t| map position x\n"
           "POSY\t| <float value>\t\t\t| map position y\n"
           "ROTX\t| <float value>\t\t\t| map rotation x\n"
           "ROTY\t| <float value>\t\t\t| map rotation y\n"
           "ROTZ\t| <float value>\t\t\t| map rotation z\n"
           "SCAX\t| <float value>\t\t\t| map scaling x\n"
           "SCAY\t| <float value>\t\t\t| map scaling y\n"
           "BLEN\t| <float value>\t\t\t| blend value\n"
           "EFFV\t| <float value>\t\t\t| effect value\n"
           "IMGS\t| <int xvalue> <int yvalue> \t\t| sets image size\n"
           "SETI\t| \"IMAGE*myimage\"\t\t\t| changes the image of the texture\n"
           "DRAW\t| <float texcoord scale> <float bias s> <float bias t>\t| sets scale and bias values\n";
}

namespace {

// A fixed flag passed with each SETI image location.
constexpr int32_t kLocationFlag = 95;

// strtoll reads the leading integer, which is clamped to the int32 range. Examples: "12x" gives
// 12, "abc" gives 0, and "99999999999" gives INT32_MAX.
int32_t intArg(const std::string& word) {
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Non-finite numbers (nan, inf) are read as 0.
float floatArg(const std::string& word) {
    // Values at or beyond about 3.4e38 in magnitude are also read as 0. Examples: "2.5" gives
    // 2.5f, and "1e39" gives 0.
    const double v = std::strtod(word.c_str(), nullptr);
    return std::isfinite(v) && std::fabs(v) < 3.4e38 ? static_cast<float>(v) : 0.0f;
}

using IntSetter = int32_t (*)(kestra_id, int32_t);
using FloatSetter = int32_t (*)(kestra_id, float);

// Maps each command that takes one integer to its host setter. nullptr means the command is not an
// integer command.
IntSetter intSetter(TextureCommand c) {
    switch (c) {
        case TextureCommand::Mapt:
            return _api__set_texture_map_type;
        case TextureCommand::Envt:
            return _api__set_texture_env_type;
        case TextureCommand::Qual:
            return _api__set_texture_qual_type;
        case TextureCommand::Efft:
            return _api__set_texture_effect_type;
        case TextureCommand::Wrap:
            return _api__set_texture_wrap_type;
        default:
            return nullptr;
    }
}

// Maps each command that takes one float to its host setter. nullptr sends the command on to the
// checks that follow.
FloatSetter floatSetter(TextureCommand c) {
    switch (c) {
        case TextureCommand::Posx:
            return _api__set_texture_map_pos_x;
        case TextureCommand::Posy:
            return _api__set_texture_map_pos_y;
        case TextureCommand::Rotx:
            return _api__set_texture_map_rot_x;
        case TextureCommand::Roty:
            return _api__set_texture_map_rot_y;
        case TextureCommand::Rotz:
            return _api__set_texture_map_rot_z;
        case TextureCommand::Scax:
            return _api__set_texture_map_scale_x;
        case TextureCommand::Scay:
            return _api__set_texture_map_scale_y;
        case TextureCommand::Blen:
            return _api__set_texture_blend_value;
        case TextureCommand::Effv:
            return _api__set_texture_effect_value;
        default:
            return nullptr;
    }
}

}  // namespace

void FeedTexture::onDataChange(const char* /*name*/, const char* value) {
    const kestra_id container = getCurrentContainer();
    // A null value or an invalid container leaves the texture untouched.
    if (value == nullptr || !fontis::hostObjectValid(container)) return;
    kestra_id texture = KESTRA_NO_ID;
    // `texture` stays KESTRA_NO_ID when the container has no texture yet.
    _api__container_get_texture(container, &texture);
    for (const feedtexture::TextureStep& step : feedtexture::readTextureWords(value)) {
        // TEXT creates a texture from its argument and reads the id again. Later steps of the same
        // value then act on the new texture. Example: "TEXT IMAGE*a POSX 0.5" creates the texture
        // and then moves its map.
        if (step.command == TextureCommand::Text) {
            _api__container_create_texture(container, step.args[0].c_str());
            texture = KESTRA_NO_ID;
            _api__container_get_texture(container, &texture);
            continue;
        }
        // Any step other than TEXT, when no valid texture exists, ends the whole value, including
        // any later TEXT step.
        if (!fontis::hostObjectValid(texture)) return;
        // Integer setters are checked first, then float setters, and each takes the step's first
        // argument.
        if (IntSetter set = intSetter(step.command)) {
            set(texture, intArg(step.args[0]));
        } else if (FloatSetter set = floatSetter(step.command)) {
            set(texture, floatArg(step.args[0]));
        } else if (step.command == TextureCommand::Seti) {
            // SETI changes the image of the existing texture, while TEXT makes a new texture.
            _api__set_texture_image_from_location(texture, step.args[0].c_str(), kLocationFlag);
        } else if (step.command == TextureCommand::Imgs) {
            // IMGS takes two integer arguments: x size, then y size.
            _api__set_texture_image_size(texture, intArg(step.args[0]), intArg(step.args[1]));
        } else if (step.command == TextureCommand::Draw) {
            // DRAW takes three floats: texcoord scale, then bias s, then bias t.
            _api__draw_texture(texture, floatArg(step.args[0]), floatArg(step.args[1]), floatArg(step.args[2]));
        }
        // COLO: its word is skipped.
    }
}

KESTRA_HANDLER_PLUGIN(FeedTexture)
