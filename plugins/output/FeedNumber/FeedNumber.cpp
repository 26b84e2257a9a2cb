/*
 * Turns each incoming field value into formatted text on the text geometry of the current
 * container. The range mapping comes from the five range parameters and is set again on init, when
 * those parameters change and after each sync. onDataChange maps the value's leading number and
 * formats it with a NumberStyle filled from the parameters. It then writes the text into the bound
 * "text" parameter, hands that parameter to the geometry and asks for a redraw.
 */
#include "FeedNumber.h"

#include "NumberFormat.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/NumberText.h"
#include "fontis_shared/Utf16Text.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feednumber::FeedNumberParams;

FeedNumber::FeedNumber() = default;
FeedNumber::~FeedNumber() = default;

void FeedNumber::setRangeMapping() {
    if (const FeedNumberParams* p = params()) setRanges(p->dataMin, p->dataMax, p->valMin, p->valMax, p->clampData, -1);
}

// The binding is made before the refresh because onDataChange does nothing while m_binding is
// null.
void FeedNumber::onFunctionInit() {
    m_binding = std::make_unique<PLUGIN_PARAMETER>("Text", "text");
    setRangeMapping();
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedNumber::onCleanup() { m_binding.reset(); }

// Only the five range parameters rebuild the mapping, but every parameter, the style ones
// included, is followed by refresh and sync.
void FeedNumber::onParam(Id id) {
    switch (id) {
        case Id::dataMin:
        case Id::dataMax:
        case Id::valMin:
        case Id::valMax:
        case Id::clampData:
            setRangeMapping();
            break;
        default:
            break;
    }
    refresh();
    sync();
}

void FeedNumber::onDataChange(const char* /*name*/, const char* value) {
    const FeedNumberParams* p = params();
    if (p == nullptr || !m_binding) return;
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    GEOMETRY geometry;
    container.get_geometry(geometry);
    if (!geometry.valid()) return;

    feednumber::NumberStyle style;
    style.negative = p->negative;
    style.positive = p->positive;
    style.zero = p->zero;
    style.replaceZero = p->replace_zero != 0;
    style.replaceZeroText = p->replace_zero_string != nullptr ? p->replace_zero_string : "";
    style.decimalPlaces = p->decimal_places;
    style.forceFraction = p->force_fraction != 0;
    style.useThousands = p->use_1000_separator != 0;
    // The locale is read only when a separator is set to System. Otherwise both flags stay false,
    // and separatorChar never looks at them for Point or Comma.
    const bool needsSystem =
        p->decimal_sep == feednumber::kSeparatorSystem || p->separator_1000 == feednumber::kSeparatorSystem;
    const feednumber::SystemSeparators system =
        needsSystem ? feednumber::systemSeparators() : feednumber::SystemSeparators{};
    style.decimalChar = feednumber::separatorChar(p->decimal_sep, system.decimalComma);
    style.thousandsChar = feednumber::separatorChar(p->separator_1000, system.thousandsComma);
    style.prefix = p->Prefix != nullptr ? p->Prefix : "";
    style.suffix = p->Suffix != nullptr ? p->Suffix : "";

    // Any text after the leading number is ignored. The index -1 maps the number through the
    // single common range set in setRangeMapping.
    const double x = normalizeData_dbl(fontis::leadingNumber(value), -1);
    std::string text = feednumber::formatNumber(x, style);
    // The binding copies at most its size: cut on a character boundary first.
    if (m_binding->get_size() > 0) text.resize(fontis::utf8Fit(text, static_cast<std::size_t>(m_binding->get_size())));
    *m_binding = text.c_str();
    geometry.set_params(*m_binding);
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedNumber)
