// FeedLUImage: shows the image of the first pair whose value equals the
// field's value exactly (case and blanks count).
#include <cstring>
#include <iostream>

#include "FeedLUImageParams.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

using feedluimage::FeedLUImageParams;

// Compares the field value with up to twenty value/image pairs and puts the first match's image on
// the container's texture.
class FeedLUImage : public kestra::frame::TypedHandler<FeedLUImage, FeedLUImageParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedLUImage", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override { fontis::refreshFirstTime(*this); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
};

void FeedLUImage::onDataChange(const char* /*name*/, const char* value) {
    const FeedLUImageParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    // Reads the parameter block as an array of Pair, which the static_assert in the params header
    // ties to kPairs pairs of two strings.
    const auto* pairs = reinterpret_cast<const feedluimage::Pair*>(p);
    for (int n = 0; n < feedluimage::kPairs; ++n) {
        const feedluimage::Pair& pair = pairs[n];
        // Pairs with an empty value or image are skipped, so an empty field value never matches.
        if (pair.value == nullptr || pair.image == nullptr || pair.value[0] == '\0' || pair.image[0] == '\0' ||
            std::strcmp(pair.value, value) != 0)
            continue;
        // The first match ends the search either way: if the image or texture is missing, a
        // message is printed and later pairs are not tried.
        const kestra_id image = _api__get_image_objectid(pair.image);
        if (!fontis::hostObjectValid(image)) {
            std::cout << "FeedLUImage: no such image: " << fontis::consoleText(pair.image) << std::endl;
            return;
        }
        const kestra_id texture = _api__get_objectid_from_id(container, "TEXTURE", 97);
        if (!fontis::hostObjectValid(texture)) {
            std::cout << "FeedLUImage: container has no texture!" << std::endl;
            return;
        }
        _api__set_texture_image_from_image(texture, image);
        // Redraws so the new texture is shown at once.
        _api__scene_redraw();
        return;
    }
}

KESTRA_HANDLER_PLUGIN(FeedLUImage)
