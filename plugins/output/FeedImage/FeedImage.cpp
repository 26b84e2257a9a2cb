// FeedImage: shows the image the value names on the texture of the container
// it acts on: an image of the host's "Image" pool, a built-in image, an image
// file or a web address (ImageName.h), with existence check, hiding on empty
// values and a default image. Files and addresses go to the host as an image
// SET command; a value that could leave the command's quotes is refused.
#include <sys/stat.h>

#include <iostream>
#include <string>

#include "FeedImageParams.h"
#include "ImageName.h"
#include "fontis/HostCommandGuard.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/ReplaceChar.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

using feedimage::FeedImageParams;
using feedimage::ImageKind;

class FeedImage : public kestra::frame::TypedHandler<FeedImage, FeedImageParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedImage", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override {
        fontis::readConfigurationOnce();
        if (!IDataHandlerImpl::CheckImageIfExists() && params() != nullptr) params()->CheckExist = 0;
        fontis::refreshFirstTime(*this);
    }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
};

namespace {

constexpr int32_t kLocationFlag = 95;

bool poolHasImage(const std::string& location) {
    static int32_t kind = -1;
    static const bool found = _api__pool_get_pool("Image", &kind) != 0;
    // The pool knows the name without "IMAGE*".
    return found && _api__pool_item_exist(kind, location.c_str() + 6, nullptr) != 0;
}

// Sends the image SET command; false when the location may not go into it.
bool sendImageSet(kestra_id container, const std::string& location) {
    if (const char* problem = fontis::hostCommandValueProblem(location)) {
        std::cout << "FeedImage: " << problem << "; the image is not set" << std::endl;
        return false;
    }
    const std::string command = feedimage::imageSetCommand(static_cast<long long>(container), location);
    const char* answer = nullptr;
    _api__kestra_send_command(command.c_str(), &answer);
    return true;
}

bool textureHasNamedImage(kestra_id texture) {
    kestra_id image = KESTRA_NO_ID;
    if (_api__get_texture_image(texture, &image) == 0 || !fontis::hostObjectValid(image)) return false;
    const char* name = _api__get_image_name(image);
    return name != nullptr && name[0] != '\0';
}

}  // namespace

void FeedImage::onDataChange(const char* /*name*/, const char* value) {
    const FeedImageParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    const kestra_id defaultImage =
        p->defImage != nullptr && p->defImage[0] != '\0' ? _api__get_image_objectid(p->defImage) : KESTRA_NO_ID;
    const bool hasDefault = fontis::hostObjectValid(defaultImage);
    kestra_id texture = KESTRA_NO_ID;
    _api__container_get_texture(container, &texture);
    const bool hasTexture = fontis::hostObjectValid(texture);

    const std::string_view text = feedimage::trimValue(value);
    if (text.empty()) {
        if (p->HideOnEmp != 0) _api__container_set_active(container, 0);
        return;
    }
    if (p->HideOnEmp != 0) _api__container_set_active(container, 1);

    const feedimage::ImageName image = feedimage::imageNameOf(text, p->Prefix != nullptr ? p->Prefix : "",
                                                              p->isFolder != 0, p->Suffix != nullptr ? p->Suffix : "");
    const bool check = p->CheckExist != 0;
    bool found = true;
    switch (image.kind) {
        case ImageKind::Web:
            sendImageSet(container, image.text);
            return;
        case ImageKind::File: {
            // The host loads the file itself; the command needs no default after it.
            struct stat st {};
            if (!check || ::stat(image.text.c_str(), &st) == 0) {
                sendImageSet(container, image.text);
                return;
            }
            found = false;
            break;
        }
        case ImageKind::Pool:
        case ImageKind::BuiltIn:
            if (!hasTexture) {
                std::cout << "FeedImage: container has no texture!" << std::endl;
                return;
            }
            if (image.kind == ImageKind::Pool && check && !poolHasImage(image.text)) found = false;
            break;
    }

    bool changed = false;
    if (found) {
        std::string location = image.text;
        fontis::replaceChar(location.data(), ' ', '_');
        _api__set_texture_image_from_location(texture, location.c_str(), kLocationFlag);
        changed = true;
    }
    if (p->HideOnDef != 0) _api__container_set_active(container, 1);
    if ((hasDefault || p->HideOnDef != 0) && (!found || !hasTexture || !textureHasNamedImage(texture))) {
        if (p->HideOnDef != 0) _api__container_set_active(container, 0);
        if (hasDefault && hasTexture) {
            _api__set_texture_image_from_image(texture, defaultImage);
            changed = true;
        }
    }
    if (changed) {
        kestra_id geometry = KESTRA_NO_ID;
        if (_api__container_get_geometry(container, &geometry) != 0 && fontis::hostObjectValid(geometry)) {
            const char* type = _api__get_geom_type(geometry);
            if (type != nullptr && std::string_view(type).substr(0, 5) == "IMAGE") _api__rebuild_geom(geometry);
        }
    }
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedImage)
