#pragma once
// The shape the centre, scaling and rotation outputs share: one common range
// maps the value's numbers onto the axes of the format, optionally added to
// the current values, and the transformation of the container the handler acts
// on is set.
//
// A plug-in gives its parameter table (the rows of FONTIS_AXIS_TRANSFORM_ROWS,
// AxisTransformParams.h)
// and, in Derived:
//   using Part = TRANSFORMATION_...;                  // the transformation handle
//   static constexpr auto kGet = &_api__get_...;      // x, y, z out
//   static constexpr auto kSet = &_api__set_...;
//   static constexpr bool kNonNegative;               // clamp replaced axes at 0
//   static constexpr bool kRangesOnEveryValue;        // set the ranges before each value
//   static constexpr bool kSyncOnParam;               // range changes reach the array

#include <algorithm>
#include <array>

#include "fontis_shared/AxisTransformParams.h"
#include "fontis_shared/AxisUpdate.h"
#include "fontis_shared/NewValueHandler.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/parts.h"

namespace fontis {

template <class Derived, class Params>
class AxisTransformHandler : public NewValueHandler<Derived, Params> {
public:
    using Id = typename Params::Id;

    void onFunctionInit() override {
        setRanges();
        this->firstTimeRefresh();
    }
    void onLoad() override { setRanges(); }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        const Params* p = this->params();
        if (p == nullptr) return;
        if constexpr (Derived::kRangesOnEveryValue) setRanges();
        const bool add = p->incremental != 0;
        // Shown again, the value was already added once.
        if (add && !this->isNewValue()) return;
        CONTAINER container(this->getCurrentContainer());
        if (!container.valid()) return;
        typename Derived::Part part(container);
        if (!part.valid()) return;
        std::array<float, 3> xyz{0, 0, 0};
        if (!Derived::kGet(part.id(), &xyz[0], &xyz[1], &xyz[2])) return;
        const unsigned replaced = updateAxes(this->ranges(), value, xyz, p->Format, true, add);
        if (replaced == 0) return;
        if constexpr (Derived::kNonNegative) {
            for (int i = 0; i < 3; ++i)
                if (replaced & (1u << i)) xyz[i] = std::max(xyz[i], 0.0f);
        }
        Derived::kSet(part.id(), xyz[0], xyz[1], xyz[2]);
        _api__scene_redraw();
    }

protected:
    // The range parameters (2 to 6) show the value again; format and
    // incremental wait for the next value.
    void onParam(Id id) override {
        if (static_cast<int>(id) < static_cast<int>(Id::dataMin)) return;
        setRanges();
        this->refresh();
        if constexpr (Derived::kSyncOnParam) this->sync();
    }
    void afterSync() override { setRanges(); }

private:
    void setRanges() {
        if (const Params* p = this->params())
            this->kestraDataHandler::setRanges(p->dataMin, p->dataMax, p->outMin, p->outMax, p->clamp, -1);
    }
};

}  // namespace fontis
