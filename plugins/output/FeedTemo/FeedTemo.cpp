// FeedTemo: the container's texture image is a matrix of equal cells; the
// value picks the column and/or row shown, through the texture's map scaling
// and position.
#include <cstdlib>

#include "FeedTemoParams.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

using feedtemo::FeedTemoParams;

class FeedTemo : public kestra::frame::TypedHandler<FeedTemo, FeedTemoParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedTemo", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override {
        // The matrix size is applied to the map scaling before the first refresh, so the first
        // value already lands on a scaled map. The -1 index is ignored by onParamChange.
        onParamChange(-1);
        fontis::refreshFirstTime(*this);
    }
    // Every change sets the map scaling to the matrix size.
    void onParamChange(int) override {
        const kestra_id texture = textureOf(getCurrentContainer());
        if (fontis::hostObjectValid(texture)) setScale(texture);
    }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

private:
    // Returns KESTRA_NO_ID for an invalid container, and also when the host leaves `texture`
    // unset.
    static kestra_id textureOf(kestra_id container) {
        kestra_id texture = KESTRA_NO_ID;
        if (!fontis::hostObjectValid(container)) return KESTRA_NO_ID;
        _api__container_get_texture(container, &texture);
        return texture;
    }
    void setScale(kestra_id texture) const {
        const FeedTemoParams* p = params();
        if (p == nullptr) return;
        _api__set_texture_map_scale_x(texture, static_cast<float>(p->matrixWidth));
        _api__set_texture_map_scale_y(texture, static_cast<float>(p->matrixHeight));
    }
};

void FeedTemo::onDataChange(const char* /*name*/, const char* value) {
    const FeedTemoParams* p = params();
    const kestra_id texture = textureOf(getCurrentContainer());
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(texture)) return;
    // The scaling is set again on every value, so a texture made or replaced since the last
    // parameter change still shows a single cell.
    setScale(texture);
    long long column = 0, row = 0;
    char* rest = nullptr;
    // Format 0 reads one number as the column and format 1 reads it as the row. Any other format
    // reads "column row". When rest equals value, strtoll read no number, so row stays 0. Example:
    // "2 3" gives column 2 and row 3.
    switch (p->format) {
        case 0:
            column = std::strtoll(value, nullptr, 10);
            break;
        case 1:
            row = std::strtoll(value, nullptr, 10);
            break;
        default:
            column = std::strtoll(value, &rest, 10);
            if (rest != value) row = std::strtoll(rest, nullptr, 10);
            break;
    }
    // Example: a 4 x 3 matrix with column 1 and row 2 gives x = (20 - 5) - 10 = 5 and y = (5 - 15)
    // + 20 = 10.
    const feedtemo::CellPosition at = feedtemo::cellPosition(p->matrixWidth, p->matrixHeight, column, row);
    _api__set_texture_map_pos_x(texture, static_cast<float>(at.x));
    _api__set_texture_map_pos_y(texture, static_cast<float>(at.y));
}

KESTRA_HANDLER_PLUGIN(FeedTemo)
