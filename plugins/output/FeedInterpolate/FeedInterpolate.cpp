/*
 * Implements FeedInterpolate's handlers. Any parameter change rebuilds the curve from the type.
 * Each non-empty value is read with atof, passed through the curve, formatted with "%f" and
 * written into the result field, which is created in the chosen scope if missing.
 */
#include "FeedInterpolate.h"

#include <cstdio>
#include <cstdlib>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/OutputScope.h"
#include "fontis_shared/RangeDescriptions.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedinterpolate::FeedInterpolateParams;

const char* FeedInterpolate::getPluginInfoText() { return fontis::kRangeInfoText; }

void FeedInterpolate::onParam(Id) {
    const FeedInterpolateParams* p = params();
    // Rebuilt for every parameter id; with no parameter block, type 0 is used.
    m_curve = feedinterpolate::makeCurve(p != nullptr ? p->type : 0);
}

void FeedInterpolate::onFunctionInit() {
    // The id is irrelevant, because onParam rebuilds the curve for any id.
    onParam(Id::ranges);
    refreshOnStart();
}

void FeedInterpolate::onDataChange(const char* /*name*/, const char* value) {
    const FeedInterpolateParams* p = params();
    if (p == nullptr || m_busy || m_curve == nullptr || value == nullptr || value[0] == '\0' ||
        !fontis::hostObjectValid(getCurrentContainer()))
        return;
    DataField* out = findOrCreateValue(fontis::outputScopeNode(*this, p->resScope), p->result);
    if (out == nullptr) return;
    char text[64];
    // Example: with type Two, "1.5" becomes 3.0 and is written as "3.000000". Text that atof
    // cannot read counts as 0, giving "0.000000".
    std::snprintf(text, sizeof text, "%f", static_cast<double>(m_curve->f(static_cast<float>(std::atof(value)))));
    // A result field that leads back to this field would otherwise recurse.
    fontis::BusyScope busy(m_busy);
    out->setData(text);
}

KESTRA_HANDLER_PLUGIN(FeedInterpolate)
