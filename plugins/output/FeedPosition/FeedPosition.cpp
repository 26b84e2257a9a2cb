// FeedPosition: a field's value as the position of the container it acts on:
// one to three numbers mapped onto the axes of the format (one common range or
// one per axis), longitude and latitude through the host's geo-reference, or
// two angles and an altitude on a sphere; optionally added to the position.
#include <array>
#include <cmath>

#include "FeedPositionParams.h"
#include "Placement.h"
#include "fontis_shared/AxisUpdate.h"
#include "fontis_shared/NewValueHandler.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/parts.h"

using feedposition::FeedPositionParams;
using fontis::kAllAxes;
using fontis::kAxisX;
using fontis::kAxisY;
using fontis::kAxisZ;

namespace {

// The axes a format uses, for the editor.
unsigned shownAxes(int format) {
    // The geographic and sphere formats are not axis formats, so axesOfFormat is not asked about
    // them. They show the X and Y rows, or the X row for Sphere.
    if (format == feedposition::kLL || format == feedposition::kLLZ) return kAxisX | kAxisY;
    if (format == feedposition::kSphere) return kAxisX;
    return fontis::axesOfFormat(format);
}
// A per-axis range row is shown only when separate is set and the format shows that axis. The
// common rows in kShowRules are shown only when separate is off.
bool perAxis(const FeedPositionParams& p, unsigned axis) { return p.separate != 0 && (shownAxes(p.Format) & axis); }

}  // namespace

// Writes each data change into the position of the container the handler acts on. isNewValue,
// ranges and firstTimeRefresh come from NewValueHandler.
class FeedPosition : public fontis::NewValueHandler<FeedPosition, FeedPositionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedPosition", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    // clang-format off
    static constexpr ShowRule kShowRules[] = {
        {Id::radius, [](const FeedPositionParams& p) { return p.Format == feedposition::kSphere; }},
        {Id::dataMin, [](const FeedPositionParams& p) { return p.separate == 0; }},
        {Id::dataMax, [](const FeedPositionParams& p) { return p.separate == 0; }},
        {Id::posMin, [](const FeedPositionParams& p) { return p.separate == 0; }},
        {Id::posMax, [](const FeedPositionParams& p) { return p.separate == 0; }},
        {Id::xMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisX); }},
        {Id::xMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisX); }},
        {Id::posXMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisX); }},
        {Id::posXMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisX); }},
        {Id::yMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisY); }},
        {Id::yMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisY); }},
        {Id::posYMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisY); }},
        {Id::posYMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisY); }},
        {Id::zMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisZ); }},
        {Id::zMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisZ); }},
        {Id::posZMin, [](const FeedPositionParams& p) { return perAxis(p, kAxisZ); }},
        {Id::posZMax, [](const FeedPositionParams& p) { return perAxis(p, kAxisZ); }},
    };
    // clang-format on

    void onFunctionInit() override {
        // The ranges are set before the first refresh, so the first value is mapped with the
        // current parameters.
        setRanges();
        firstTimeRefresh();
    }
    // Loading brings new parameter values, so the mapping is rebuilt from them.
    void onLoad() override { setRanges(); }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        const FeedPositionParams* p = params();
        if (p == nullptr || value == nullptr) return;
        // With incremental on, the result is added to the position read below instead of replacing
        // it.
        const bool add = p->incremental != 0;
        // Shown again, the value was already added once.
        if (add && !isNewValue()) return;
        CONTAINER container(getCurrentContainer());
        if (!container.valid()) return;
        TRANSFORMATION_POSITION position(container);
        if (!position.valid()) return;
        std::array<float, 3> xyz{0, 0, 0};
        // The current position is read first. Axes the format does not set keep these values, and
        // previous is the base an incremental change adds to.
        if (!position.get_position(&xyz[0], &xyz[1], &xyz[2])) return;
        const std::array<float, 3> previous = xyz;
        unsigned placed = 0;
        // Axis formats 0 to 6 go through the shared axis update, which is given add itself. LL,
        // LLZ and Sphere are placed here and only then added to previous.
        if (p->Format < feedposition::kLL) {
            placed = fontis::updateAxes(ranges(), value, xyz, p->Format, false, add);
        } else {
            placed = place(container, value, *p, xyz);
            // If adding fails, placed becomes 0 and nothing is written.
            if (placed != 0 && add && !fontis::addPrevious(xyz, previous, placed)) placed = 0;
        }
        // No axis placed means too few numbers, a failed conversion or a non-finite result; the
        // position is not set and no redraw is asked for.
        if (placed == 0) return;
        position.set_position(xyz[0], xyz[1], xyz[2]);
        _api__scene_redraw();
    }

protected:
    // Every parameter maps the value again and reaches the array.
    void onParam(Id) override {
        // The ranges come first so that the refresh maps with the changed parameters.
        setRanges();
        refresh();
        sync();
    }
    void afterSync() override { setRanges(); }

private:
    void setRanges() {
        const FeedPositionParams* p = params();
        if (p == nullptr) return;
        // The separate flag is passed on first. The ranges then follow it: indices 0 to 2 get the
        // per-axis rows, and -1 gets the common one. All of them share clamp.
        setSeparate(p->separate);
        if (p->separate != 0) {
            kestraDataHandler::setRanges(p->xMin, p->xMax, p->posXMin, p->posXMax, p->clamp, 0);
            kestraDataHandler::setRanges(p->yMin, p->yMax, p->posYMin, p->posYMax, p->clamp, 1);
            kestraDataHandler::setRanges(p->zMin, p->zMax, p->posZMin, p->posZMax, p->clamp, 2);
        } else {
            kestraDataHandler::setRanges(p->dataMin, p->dataMax, p->posMin, p->posMax, p->clamp, -1);
        }
    }

    // Geographic and sphere placement: the axes set in xyz, 0 for none.
    unsigned place(const CONTAINER& container, const char* value, const FeedPositionParams& p,
                   std::array<float, 3>& xyz) const {
        // Up to three leading numbers are read; count says how many, and unread entries stay 0.
        double n[3] = {0, 0, 0};
        const int count = fontis::leadingNumbers(value, n, 3);
        std::array<float, 3> next = xyz;
        unsigned placed = 0;
        if (p.Format == feedposition::kLL || p.Format == feedposition::kLLZ) {
            const bool withZ = p.Format == feedposition::kLLZ;
            // LL needs two numbers and LLZ three; with fewer, nothing is placed.
            if (count < (withZ ? 3 : 2)) return 0;
            float gz = 0;
            // The host converts the first two numbers with altitude 0 and writes x and y straight
            // into next. Its z result, gz, is not used.
            if (!_api__container_geo_llz2rs(container.id(), static_cast<float>(n[0]), static_cast<float>(n[1]), 0.0f,
                                            &next[0], &next[1], &gz))
                return 0;
            placed = kAxisX | kAxisY;
            if (withZ) {
                // The LLZ altitude is mapped through range index 0, which is the X range when
                // ranges are separate, and becomes z directly.
                next[2] = normalizeData(static_cast<float>(n[2]), 0);
                placed = kAllAxes;
            }
        } else if (p.Format == feedposition::kSphere) {
            if (count < 2) return 0;
            // A third number is an altitude, mapped through the common range and scaled by
            // sphereRadius. With two numbers, the radius parameter is used as is. For example,
            // radius 100 and a mapped altitude of 6378135 give 200.
            const float r = count == 3
                                ? feedposition::sphereRadius(normalizeData(static_cast<float>(n[2]), -1), p.radius)
                                : p.radius;
            next = feedposition::spherePoint(static_cast<float>(n[0]), static_cast<float>(n[1]), r);
            placed = kAllAxes;
        } else {
            return 0;
        }
        // One non-finite coordinate drops the whole placement, and xyz keeps the position read
        // from the container.
        for (float v : next)
            if (!std::isfinite(v)) return 0;
        xyz = next;
        return placed;
    }
};

KESTRA_HANDLER_PLUGIN(FeedPosition)
