/*
 * Each frame, reads one value from the current container: a function plug-in's parameter, the
 * alpha value or a geometry parameter. It writes that value as text to its field, or sends it to
 * an object container, when it differs from the last written value or alwaysUpdate is set. The
 * function and alpha ids and the parameter binding are kept between frames. m_rebind makes the
 * next frame look them up again; it is set on load, on init, on a new container and on a change of
 * the target parameters. A preset fills the target parameters from the preset list.
 */
#include "FeedParamTracker.h"

#include <cstdio>
#include <cstring>

#include "fontis/DataField.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/PresetList.h"
#include "fontis_shared/StructureMessages.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/gui.h"
#include "kestra/wrappers/parts.h"

using feedparamtracker::FeedParamTrackerParams;
namespace pt = feedparamtracker;

namespace {

bool isColorType(int t) { return t == PP_COLOR; }

}  // namespace

// clang-format off
const FeedParamTracker::ShowRule FeedParamTracker::kShowRules[3] = {
    {Id::whichObjContainer, [](const FeedParamTrackerParams& p) { return p.useObjContainer != 0; }},
    {Id::objContainer, [](const FeedParamTrackerParams& p) {
         // The remote container name applies only when an object container is used and the remote
         // one is chosen.
         return p.useObjContainer != 0 && p.whichObjContainer == pt::kRemote; }},
    {Id::functionName, [](const FeedParamTrackerParams& p) { return p.paramType == pt::kFunction; }},
};
// clang-format on

void FeedParamTracker::onInit() {
    auto rows = FeedParamTrackerParams::rows();
    // Id values are row indices. The rows before PreSets are registered first, then the preset
    // list takes PreSets' place, then the rows after it, so registration order is kept.
    const auto presets = static_cast<std::size_t>(Id::PreSets);
    kestra::frame::registerParameters(rows.first(presets));
    fontis::registerPresetList(kIdentity.name);
    kestra::frame::registerParameters(rows.subspan(presets + 1));
}

void FeedParamTracker::unbind() { m_binding.clear(); }

void FeedParamTracker::onLoad() { m_rebind = true; }

void FeedParamTracker::onFunctionInit() {
    m_rebind = true;
    m_geometryType.clear();
    unbind();
    fontis::refreshFirstTime(*this);
    // PreSets goes back to 0, and onParam never applies 0 as a preset.
    if (FeedParamTrackerParams* p = params()) p->PreSets = 0;
}

void FeedParamTracker::onCleanup() { unbind(); }

void FeedParamTracker::onParam(Id id) {
    FeedParamTrackerParams* p = params();
    if (p == nullptr) return;
    switch (id) {
        case Id::paramType:
        case Id::functionName:
        case Id::paramName:
            m_rebind = true;
            unbind();
            break;
        case Id::PreSets:
            // Choice 0 applies nothing but still forces a new lookup.
            if (p->PreSets >= 1) applyPreset(p->PreSets);
            m_rebind = true;
            unbind();
            break;
        default:
            break;
    }
}

void FeedParamTracker::applyPreset(int choice) {
    FeedParamTrackerParams* p = params();
    const char* plugin = kIdentity.name;
    // A negative kind leaves paramType as it is, and a missing name leaves that name unchanged.
    // Each copied name keeps at most kNameMax - 1 characters.
    const int kind = fontis::presetTargetKind(fontis::presetValue(plugin, choice, "paramType"), false);
    if (kind >= 0) p->paramType = kind;
    if (const char* v = fontis::presetValue(plugin, choice, "functionName"))
        fontis::copyIntoParameter(p->functionName, pt::kNameMax - 1, v);
    if (const char* v = fontis::presetValue(plugin, choice, "paramName"))
        fontis::copyIntoParameter(p->paramName, pt::kNameMax - 1, v);
    // Refreshes the container's editor so it shows the filled parameters.
    GUI::container_editor_update(CONTAINER(getLocalContainer()));
}

bool FeedParamTracker::readFunction(kestra_id containerId) {
    const FeedParamTrackerParams* p = params();
    // The function id is reused until a rebind or until it is no longer valid. A missing function
    // returns false, and nothing is written.
    if (m_rebind || !fontis::hostObjectValid(m_function)) {
        FUNCTION function;
        CONTAINER(containerId).get_function(function, p->functionName);
        if (!function.valid()) return false;
        m_function = function.id();
    }
    // The binding depends only on the two names, so it survives a container change. onParam clears
    // it when a name changes.
    if (!m_binding.valid()) m_binding.set_plugin_parameter(p->functionName, p->paramName);
    if (!m_binding.valid()) return false;
    FUNCTION function;
    function.set_id(m_function);
    function.get_params(m_binding);
    return true;
}

bool FeedParamTracker::readAlpha(kestra_id containerId) {
    // Caches the id the same way readFunction does. A failed read keeps the last alpha value.
    if (m_rebind || !fontis::hostObjectValid(m_alpha)) {
        ALPHA alpha;
        CONTAINER(containerId).get_alpha(alpha);
        if (!alpha.valid()) return false;
        m_alpha = alpha.id();
    }
    float value = 0;
    ALPHA alpha;
    alpha.set_id(m_alpha);
    if (!alpha.get_alpha(&value)) return false;
    m_alphaValue = value;
    return true;
}

bool FeedParamTracker::readGeometry(kestra_id containerId) {
    const FeedParamTrackerParams* p = params();
    GEOMETRY geometry;
    CONTAINER(containerId).get_geometry(geometry);
    if (!geometry.valid()) return false;
    const char* type = geometry.get_type();
    const std::string name = type ? type : "";
    // A different geometry type unbinds, so the parameter is looked up again on the new type.
    if (name != m_geometryType) {
        unbind();
        m_geometryType = name;
    }
    // Bound again when asked to or when the binding went away; a valid
    // binding is kept from frame to frame.
    if (m_rebind || !m_binding.valid())
        m_binding.set_plugin_parameter(name == "TEXT" ? "Text" : name.c_str(), p->paramName);
    if (!m_binding.valid()) return false;
    geometry.get_params(m_binding);
    return true;
}

void FeedParamTracker::publishParameter() {
    const FeedParamTrackerParams* p = params();
    // Each type compares against its own last value, but m_lastFloat is shared with the alpha
    // path. For example, 0.5 is written as "0.500000" here but as "0.500" for alpha.
    const bool always = p->alwaysUpdate != 0;
    const int type = m_binding.get_type();
    char buffer[64];
    if (PLUGIN_PARAMETER::is_float_type(type)) {
        const float v = m_binding.as_float();
        if (always || v != m_lastFloat) {
            m_lastFloat = v;
            std::snprintf(buffer, sizeof buffer, "%f", v);
            write(buffer);
        }
    } else if (PLUGIN_PARAMETER::is_int_type(type)) {
        const int v = m_binding.as_int();
        if (always || v != m_lastInt) {
            m_lastInt = v;
            std::snprintf(buffer, sizeof buffer, "%d", v);
            write(buffer);
        }
    } else if (PLUGIN_PARAMETER::is_text_type(type)) {
        const char* t = m_binding.as_text();
        const std::string v = t ? t : "";
        if (always || v != m_lastText) {
            m_lastText = v;
            write(v);
        }
    } else if (isColorType(type)) {
        std::printf("PARAMETER of type COLOR not supported.\n");
    } else if (type == PP_CHARACTER_PROPERTY) {
        std::printf("PARAMETER of type EV_CHARACTER_PROPERTY not supported.\n");
    }
}

void FeedParamTracker::perFrame() {
    const FeedParamTrackerParams* p = params();
    if (p == nullptr || getField() == nullptr) return;
    const kestra_id container = getCurrentContainer();
    // m_container is updated before the validity check. An invalid container therefore returns
    // with m_rebind still set, and the next frame looks up again.
    if (container != m_container) m_rebind = true;
    m_container = container;
    if (!fontis::hostObjectValid(container)) return;

    bool ready = false;
    switch (p->paramType) {
        case pt::kFunction:
            ready = readFunction(container);
            break;
        case pt::kAlpha:
            ready = readAlpha(container);
            break;
        case pt::kGeometry:
            ready = readGeometry(container);
            break;
        default:
            break;
    }
    if (ready) {
        if (p->paramType == pt::kAlpha) {
            if (p->alwaysUpdate != 0 || m_alphaValue != m_lastFloat) {
                m_lastFloat = m_alphaValue;
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.3f", m_alphaValue);
                write(buffer);
            }
        } else {
            publishParameter();
        }
    }
    // Cleared even when the read failed. A function or alpha id that is not valid is looked up
    // again anyway.
    m_rebind = false;
}

void FeedParamTracker::write(std::string text) {
    const FeedParamTrackerParams* p = params();
    // Only a geometry parameter named exactly "text" loses its trailing line ends. The change
    // applies to this function's own copy of the text.
    if (p->paramType == pt::kGeometry && std::strcmp(p->paramName, "text") == 0)
        while (!text.empty() && text.back() == '\n') text.pop_back();
    DataField* field = getField();
    // Without an object container, the field itself is set. Otherwise the value goes to the chosen
    // object container under the field's name.
    if (p->useObjContainer == 0) {
        field->setData(text.c_str());
        return;
    }
    fontis::sendSetValue(fontis::objectContainer(m_container, p->whichObjContainer, p->objContainer), field->getName(),
                         text);
}

KESTRA_HANDLER_PLUGIN(FeedParamTracker)
