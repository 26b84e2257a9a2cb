/*
 * Splits each new value of the field into pieces and hands piece i to target line i. The lines
 * come from the Format parameter and are rebuilt on load, on init, on action 0 and on a Format
 * change. Each line owns a pooled parameter binding. Geometry lines store the piece into the
 * binding and apply it to the container's geometry, and function lines format it into a host
 * command. Transformation lines overwrite the chosen axes, ACTIVE switches the container, and
 * COMMAND sends the piece as a command argument.
 */
#include "FeedMultiParam.h"

#include <cstdio>
#include <cstdlib>

#include "BindingPool.h"
#include "fontis/HostCommandGuard.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/host.h"
#include "kestra/wrappers/parts.h"

using feedmultiparam::FeedMultiParamParams;
using feedmultiparam::TargetLine;
namespace mp = feedmultiparam;

namespace mp_detail {
namespace {

// Stores a piece into the binding by the parameter's type; false for the
// types it cannot carry (with their message).
bool store(PLUGIN_PARAMETER& b, const std::string& piece) {
    // Floats and ints take as much of the piece as reads as a number, or 0 when none does. A type
    // that matches none of these branches returns true without storing anything.
    const int type = b.get_type();
    if (PLUGIN_PARAMETER::is_float_type(type)) {
        b = std::strtof(piece.c_str(), nullptr);
    } else if (PLUGIN_PARAMETER::is_int_type(type)) {
        b = static_cast<std::int32_t>(std::atoi(piece.c_str()));
    } else if (PLUGIN_PARAMETER::is_text_type(type)) {
        b = piece.c_str();
    } else if (type == PP_COLOR) {
        std::printf("PARAMETER of type COLOR not supported.\n");
        return false;
    } else if (type == PP_CHARACTER_PROPERTY) {
        std::printf("PARAMETER of type EV_CHARACTER_PROPERTY not supported.\n");
        return false;
    }
    return true;
}

// The stored value as command text.
std::string formatted(const PLUGIN_PARAMETER& b) {
    // For example, a float of 1.5 gives "1.5000", and a null text gives an empty string.
    char buffer[64];
    const int type = b.get_type();
    if (PLUGIN_PARAMETER::is_float_type(type)) {
        std::snprintf(buffer, sizeof buffer, "%.4f", b.as_float());
        return buffer;
    }
    if (PLUGIN_PARAMETER::is_int_type(type)) {
        std::snprintf(buffer, sizeof buffer, "%d", b.as_int());
        return buffer;
    }
    const char* t = b.as_text();
    return t ? t : "";
}

// A value that hostCommandValueProblem objects to is printed with its reason and not sent. The
// command's answer is not read.
void send(const std::string& command, const std::string& value) {
    if (const char* why = fontis::hostCommandValueProblem(value)) {
        _kestraprintf("FeedMultiParam: the value is not sent: %s\n", why);
        return;
    }
    const char* answer = nullptr;
    HOST::send_command(command.c_str(), &answer);
}

// Reads and writes one transformation of a container as x, y, z.
template <class T>
void moveAxes(kestra_id container, mp::Axes axes, const std::string& piece, bool (*get)(const T&, float*),
              bool (*set)(const T&, const float*)) {
    const T part{CONTAINER(container)};
    if (!part.valid()) return;
    float xyz[3] = {0, 0, 0};
    // If the current values cannot be read, nothing is set, because axes that get no number must
    // keep the values read here.
    if (!get(part, xyz)) return;
    const std::vector<float> numbers = mp::numbersOf(piece);
    // Each row belongs to one Axes value and lists the axis each number goes to, with -1 ending
    // the row. For example, kYZ with piece "4 7 9" sets y = 4 and z = 7, drops 9, and x keeps the
    // value just read. Fewer numbers than axes leave the remaining axes unchanged.
    static constexpr int kAxesOf[7][3] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {0, 1, -1},
                                          {0, 2, -1},  {1, 2, -1},  {0, 1, 2}};
    for (std::size_t i = 0; i < numbers.size() && i < 3; ++i) {
        const int axis = kAxesOf[axes][i];
        if (axis < 0) break;
        xyz[axis] = numbers[i];
    }
    set(part, xyz);
}

}  // namespace
}  // namespace mp_detail

// Geometry and function lines bind the plug-in and parameter names once, here. Lines of other
// kinds keep an unbound binding.
mp::TargetLine::TargetLine(const LineSpec& s) : spec(s), binding(takeBinding()) {
    if (spec.kind == kGeometry || spec.kind == kFunction)
        binding->set_plugin_parameter(spec.first.c_str(), spec.second.c_str());
}

// Gives the binding back to the pool, so clearing m_lines recycles every binding.
mp::TargetLine::~TargetLine() { returnBinding(std::move(binding)); }

// Drops every line first. A null Format leaves no lines, so every piece is ignored after that.
void FeedMultiParam::parseFormat() {
    m_lines.clear();
    const FeedMultiParamParams* p = params();
    if (p == nullptr || p->Format == nullptr) return;
    for (const mp::LineSpec& spec : mp::parseFormat(p->Format)) m_lines.push_back(std::make_unique<TargetLine>(spec));
}

void FeedMultiParam::onLoad() { parseFormat(); }

void FeedMultiParam::onFunctionInit() {
    parseFormat();
    fontis::refreshFirstTime(*this);
}

void FeedMultiParam::onExecAction(int action) {
    if (action == 0) parseFormat();
}

void FeedMultiParam::onParam(Id id) {
    if (id == Id::Format) parseFormat();
}

void FeedMultiParam::drive(TargetLine& line, const std::string& piece, kestra_id containerId) {
    using namespace mp_detail;
    CONTAINER container(containerId);
    PLUGIN_PARAMETER& b = *line.binding;
    switch (line.spec.kind) {
        case mp::kGeometry: {
            // A binding that did not bind, or a type that store rejects, skips this piece.
            if (!b.valid() || !store(b, piece)) return;
            GEOMETRY geometry;
            container.get_geometry(geometry);
            geometry.set_params(b);
            break;
        }
        case mp::kFunction: {
            if (!b.valid() || !store(b, piece)) return;
            const std::string value = formatted(b);
            // For example, container 12, plug-in P, parameter Q and a float piece "2" give "-1
            // #12*FUNCTION*P*Q SET 2.0000".
            send("-1 #" + std::to_string(containerId) + "*FUNCTION*" + line.spec.first + "*" + line.spec.second +
                     " SET " + value,
                 value);
            break;
        }
        case mp::kPosition:
            moveAxes<TRANSFORMATION_POSITION>(
                containerId, line.spec.axes, piece,
                [](const TRANSFORMATION_POSITION& t, float* v) { return t.get_position(v, v + 1, v + 2) != 0; },
                [](const TRANSFORMATION_POSITION& t, const float* v) { return t.set_position(v[0], v[1], v[2]) != 0; });
            break;
        case mp::kRotation:
            moveAxes<TRANSFORMATION_ROTATION>(
                containerId, line.spec.axes, piece,
                [](const TRANSFORMATION_ROTATION& t, float* v) { return t.get_rotation(v, v + 1, v + 2) != 0; },
                [](const TRANSFORMATION_ROTATION& t, const float* v) { return t.set_rotation(v[0], v[1], v[2]) != 0; });
            break;
        case mp::kScaling:
            moveAxes<TRANSFORMATION_SCALING>(
                containerId, line.spec.axes, piece,
                [](const TRANSFORMATION_SCALING& t, float* v) { return t.get_scaling(v, v + 1, v + 2) != 0; },
                [](const TRANSFORMATION_SCALING& t, const float* v) { return t.set_scaling(v[0], v[1], v[2]) != 0; });
            break;
        case mp::kCenter:
            moveAxes<TRANSFORMATION_CENTER>(
                containerId, line.spec.axes, piece,
                [](const TRANSFORMATION_CENTER& t, float* v) { return t.get_center(v, v + 1, v + 2) != 0; },
                [](const TRANSFORMATION_CENTER& t, const float* v) { return t.set_center(v[0], v[1], v[2]) != 0; });
            break;
        case mp::kActive:
            // Any non-zero integer sets 1, and a piece with no leading number sets 0.
            container.set_active(std::atoi(piece.c_str()) != 0 ? 1 : 0);
            break;
        case mp::kCommand:
            // For example, container 12, member M, verb V and piece "on" give "0 #12*M V on". Only
            // the piece is checked before sending.
            send("0 #" + std::to_string(containerId) + "*" + line.spec.first + " " + line.spec.second + " " + piece,
                 piece);
            break;
        default:
            break;
    }
}

void FeedMultiParam::onDataChange(const char* /*name*/, const char* value) {
    const FeedMultiParamParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || !fontis::hostObjectValid(container)) return;
    // A null value or separator becomes empty. An empty value still yields one empty piece, which
    // drives the first line, and an empty separator cuts at blanks.
    const std::vector<std::string> pieces = mp::cutValue(value ? value : "", p->Separator ? p->Separator : "");
    // Pieces and lines pair by index, and any extras on either side are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < m_lines.size(); ++i) drive(*m_lines[i], pieces[i], container);
}

KESTRA_HANDLER_PLUGIN(FeedMultiParam)
