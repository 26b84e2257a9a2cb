/*
 * Maps its field's value into a parameter of another plug-in and sends it to the host as a text
 * command. A PLUGIN_PARAMETER is bound on the first value after any change of type, function name,
 * parameter name or preset. The binding's type decides how the incoming value is formatted, and
 * buildCommand turns the target and the text into a SET or INVOKE command. Ranges from the Data
 * and Value parameters go to the base handler at load, at start and on each edit. onDataChange
 * runs initialise itself if a value comes before the function start.
 */
#include "FeedParameter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "ParameterCommand.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/PresetList.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/gui.h"
#include "kestra/wrappers/host.h"
#include "kestra/wrappers/scene.h"

using feedparameter::FeedParameterParams;
namespace fp = feedparameter;

namespace {

// A binding of this type gets no SET: valueText returns false for it, so the command is built in
// its INVOKE form.
constexpr int kPushButtonType = 6;

// The built-in text geometry's type name and the class its parameters
// belong to.
const char* parameterClassOfGeometry(const char* type) { return std::strcmp(type, "TEXT") == 0 ? "Text" : type; }

// The shader name in the answer to "11 #<id>*SHADER* GET": the text after
// "*SHADER*"; empty when there is none.
std::string shaderOf(kestra_id container) {
    // For container 7 the command is "11 #7*SHADER* GET"; an answer ending in "*SHADER*Glow"
    // yields "Glow".
    const std::string command = "11 #" + std::to_string(container) + "*SHADER* GET";
    const char* answer = nullptr;
    // A failed command or a null answer yields an empty name, which bind reports as no shader on
    // the container.
    if (!HOST::send_command(command.c_str(), &answer) || answer == nullptr) return {};
    const char* at = std::strstr(answer, "*SHADER*");
    return at ? std::string(at + std::strlen("*SHADER*")) : std::string();
}

// Flushes at once so the reason shows on the console right away.
void report(const std::string& detail) {
    std::printf("FeedParameter::onDataChange(): Invalid Parameter\n%s\n", fontis::consoleText(detail).c_str());
    std::fflush(stdout);
}

}  // namespace

const FeedParameter::ShowRule FeedParameter::kShowRules[1] = {
    {Id::functionName,
     [](const FeedParameterParams& p) { return p.paramType == fp::kFunction || p.paramType == fp::kScene; }},
};

// Registers the rows before PreSets, then the preset list in PreSets' place, then the rows after
// it. The table's own PreSets row is skipped and the registration order is kept.
void FeedParameter::onInit() {
    auto rows = FeedParameterParams::rows();
    const auto presets = static_cast<std::size_t>(Id::PreSets);
    kestra::frame::registerParameters(rows.first(presets));
    fontis::registerPresetList(kIdentity.name);
    kestra::frame::registerParameters(rows.subspan(presets + 1));
}

// Does nothing while there are no parameters. Otherwise it hands the four range values and the
// clamp flag to the base handler.
void FeedParameter::setRanges() {
    if (const FeedParameterParams* p = params())
        kestraDataHandler::setRanges(p->dataMin, p->dataMax, p->valMin, p->valMax, p->clamp, -1);
}

void FeedParameter::onLoad() {
    setRanges();
    // Loading drops the binding, so the next value binds again against the loaded parameters.
    m_binding.clear();
}

void FeedParameter::initialise() {
    m_binding.clear();
    m_initDone = true;
    setRanges();
    // PreSets goes back to entry 0, so no preset stays chosen; onParam applies only choices of 1
    // or more.
    if (FeedParameterParams* p = params()) p->PreSets = 0;
}

void FeedParameter::onFunctionInit() {
    initialise();
    fontis::refreshFirstTime(*this);
}

void FeedParameter::onCleanup() { m_binding.clear(); }

void FeedParameter::onParam(Id id) {
    FeedParameterParams* p = params();
    if (p == nullptr) return;
    switch (id) {
        case Id::paramType:
        case Id::functionName:
        case Id::paramName:
            // A changed target makes the next value bind again; nothing is sent here.
            m_binding.clear();
            break;
        case Id::dataMin:
        case Id::dataMax:
        case Id::valMin:
        case Id::valMax:
        case Id::clamp:
            // The ranges are pushed before refresh, so anything the refresh produces already uses
            // the new ones.
            setRanges();
            refresh();
            break;
        case Id::PreSets:
            // Entry 0 applies nothing. A real choice can overwrite the target and range fields, so
            // the binding is dropped and the ranges are set again from the new values.
            if (p->PreSets >= 1) {
                applyPreset(p->PreSets);
                m_binding.clear();
            }
            setRanges();
            refresh();
            break;
        default:
            break;
    }
}

void FeedParameter::applyPreset(int choice) {
    FeedParameterParams* p = params();
    const char* plugin = kIdentity.name;
    // A negative kind means the preset gives no usable target, and paramType keeps its value.
    const int kind = fontis::presetTargetKind(fontis::presetValue(plugin, choice, "paramType"), true);
    if (kind >= 0) p->paramType = kind;
    if (const char* v = fontis::presetValue(plugin, choice, "functionName"))
        fontis::copyIntoParameter(p->functionName, fp::kNameMax - 1, v);
    if (const char* v = fontis::presetValue(plugin, choice, "paramName"))
        fontis::copyIntoParameter(p->paramName, fp::kNameMax - 1, v);
    struct FloatColumn {
        const char* column;
        float FeedParameterParams::*member;
    };
    // Pairs each preset column with the float field it fills. A missing column leaves its field as
    // it was, and strtof turns unparsable text into 0.
    static constexpr FloatColumn kFloats[] = {{"dataMin", &FeedParameterParams::dataMin},
                                              {"dataMax", &FeedParameterParams::dataMax},
                                              {"valMin", &FeedParameterParams::valMin},
                                              {"valMax", &FeedParameterParams::valMax}};
    for (const FloatColumn& f : kFloats)
        if (const char* v = fontis::presetValue(plugin, choice, f.column)) p->*f.member = std::strtof(v, nullptr);
    // Any non-zero integer text sets clamp to 1: "2" gives 1, "x" gives 0.
    if (const char* v = fontis::presetValue(plugin, choice, "clamp")) p->clamp = std::atoi(v) != 0 ? 1 : 0;
    // The editor is updated so the panel shows the values the preset wrote.
    GUI::container_editor_update(CONTAINER(getLocalContainer()));
}

bool FeedParameter::bind(kestra_id containerId) {
    const FeedParameterParams* p = params();
    CONTAINER container(containerId);
    // The class the parameter is looked up in depends on the target. Geometry takes it from the
    // geometry's type, Shader from the host's answer and Script from the container's script
    // instance. Function, Scene and Scene Script take it from functionName.
    switch (p->paramType) {
        case fp::kGeometry: {
            GEOMETRY geometry;
            container.get_geometry(geometry);
            if (!geometry.valid()) {
                report("\t No geometry on this container");
                return false;
            }
            const char* type = geometry.get_type();
            const std::string name = type ? type : "";
            m_binding.set_plugin_parameter(parameterClassOfGeometry(name.c_str()), p->paramName);
            if (!m_binding.valid()) report(std::string("\t No parameter ") + p->paramName + " in geometry " + name);
            break;
        }
        case fp::kShader: {
            const std::string shader = shaderOf(containerId);
            if (shader.empty()) {
                report("\t No shader on this container");
                return false;
            }
            m_binding.set_plugin_parameter(shader.c_str(), p->paramName);
            if (!m_binding.valid()) report(std::string("\t No parameter ") + p->paramName + " in shader " + shader);
            break;
        }
        case fp::kScript: {
            SCRIPT_PLUGIN_INSTANCE script;
            container.get_script_plugin_instance(script);
            // Script prints no report when the container has no script instance or the parameter
            // is not found.
            if (script.valid()) m_binding.set_plugin_parameter(script.get_plugin_instance(), p->paramName);
            break;
        }
        case fp::kFunction:
        case fp::kScene:
            m_binding.set_plugin_parameter(p->functionName, p->paramName);
            if (!m_binding.valid())
                report(std::string("\t No parameter ") + p->paramName + " in plugin " + p->functionName);
            break;
        case fp::kSceneScript:
            // Scene Script binds by functionName like Function and Scene, but prints no report.
            m_binding.set_plugin_parameter(p->functionName, p->paramName);
            break;
        default:
            break;
    }
    // bind is called only while unbound, so the default case returns false.
    return m_binding.valid();
}

bool FeedParameter::valueText(const char* value, std::string& out) {
    const int type = m_binding.valid() ? m_binding.get_type() : 0;
    char buffer[64];
    // Floats are mapped through the ranges and printed with four decimals, and ints are mapped and
    // printed as integers. Types not handled below pass the text on unchanged.
    if (type == PP_FLOAT) {
        std::snprintf(buffer, sizeof buffer, "%.4f", normalizeData(std::strtof(value, nullptr), -1));
        out = buffer;
    } else if (type == PP_INT) {
        std::snprintf(buffer, sizeof buffer, "%d", normalizeData_Int(std::atoi(value), -1));
        out = buffer;
    } else if (type == PP_BOOL || type == PP_RADIO) {
        // Bool and radio values are assigned to the binding, and the text sent is read back from
        // it.
        m_binding = static_cast<std::int32_t>(std::atoi(value));
        std::snprintf(buffer, sizeof buffer, "%d", m_binding.as_int());
        out = buffer;
    } else if (type == kPushButtonType) {
        return false;
    } else {
        out = value;
    }
    return true;
}

void FeedParameter::onDataChange(const char* /*name*/, const char* value) {
    // A value that arrives before the function start finds the state it sets
    // up (without the start's refresh, which would send the value twice).
    if (!m_initDone) initialise();
    const FeedParameterParams* p = params();
    const kestra_id container = getCurrentContainer();
    // Nothing is sent without parameters or a valid container; a null value counts as empty text.
    if (p == nullptr || !fontis::hostObjectValid(container)) return;
    if (value == nullptr) value = "";
    // A failed bind does not stop the send, because the command addresses the target by its names.
    if (!m_binding.valid()) bind(container);

    fp::CommandTarget target;
    target.target = p->paramType;
    target.object = container;
    // Scene targets address the scene's id instead of the container's.
    if (p->paramType == fp::kScene || p->paramType == fp::kSceneScript) target.object = getLocalScene();
    target.functionName = p->functionName ? p->functionName : "";
    target.paramName = p->paramName ? p->paramName : "";

    std::string text;
    const bool set = valueText(value, text);
    std::string why;
    // A false valueText passes null, which builds the INVOKE form.
    const auto command = fp::buildCommand(target, set ? text.c_str() : nullptr, &why);
    if (!command) {
        _kestraprintf("FeedParameter: the value is not sent: %s\n", why.c_str());
        return;
    }
    const char* answer = nullptr;
    HOST::send_command(command->c_str(), &answer);
}

KESTRA_HANDLER_PLUGIN(FeedParameter)
