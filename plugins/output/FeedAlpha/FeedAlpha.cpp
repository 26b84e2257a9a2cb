// FeedAlpha: a field's value, mapped through the plug-in's range, as the value
// of the alpha function of the container it acts on. A container without an
// alpha function is left alone; no redraw is asked for.
#include <cmath>

#include "FeedAlphaParams.h"
#include "fontis_shared/NewValueHandler.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/parts.h"

using feedalpha::FeedAlphaParams;

class FeedAlpha : public fontis::NewValueHandler<FeedAlpha, FeedAlphaParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedAlpha", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override {
        setRanges();
        firstTimeRefresh();
    }
    void onLoad() override { setRanges(); }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        double v = 0;
        // A value that is no number changes nothing.
        if (value == nullptr || !fontis::leadingNumber(value, v)) return;
        CONTAINER container(getCurrentContainer());
        if (!container.valid()) return;
        ALPHA alpha(container);
        if (!alpha.valid()) return;
        const float mapped = normalizeData(static_cast<float>(v), -1);
        if (!std::isfinite(mapped)) return;
        alpha.set_alpha(mapped);
    }

protected:
    // Every parameter maps the value again.
    void onParam(Id) override {
        setRanges();
        refresh();
    }
    void afterSync() override { setRanges(); }

private:
    void setRanges() {
        if (const FeedAlphaParams* p = params())
            kestraDataHandler::setRanges(p->dataMin, p->dataMax, p->valMin, p->valMax, p->clamp, -1);
    }
};

KESTRA_HANDLER_PLUGIN(FeedAlpha)
