#pragma once
// The range parameters of the point-geometry outputs (graph, graph point,
// arrow): a data range mapped onto a position range, optionally clamped.
// Each plug-in's parameter list includes them in this order.

// Rows for a parameter table (see kestra/frame/ParameterTable.h).
#define FONTIS_POINT_RANGE_PARAMETERS(P)                              \
    P(Float, dataMin, "Data Min", 0.0f, -100000000.0f, 100000000.0f)  \
    P(Float, dataMax, "Data Max", 100.0f, -10000000.0f, 100000000.0f) \
    P(Float, posMin, "Position Min", 0.0f, -10000.0f, 10000.0f)       \
    P(Float, posMax, "Position Max", 100.0f, -10000.0f, 10000.0f)     \
    P(Bool, clamp, "Clamp", 0)

namespace fontis {

// Sets the handler's mapping for all axes from its range parameters.
template <class Handler>
void setPointRanges(Handler& handler) {
    if (const auto* p = handler.params()) handler.setRanges(p->dataMin, p->dataMax, p->posMin, p->posMax, p->clamp, -1);
}

// True for the parameters that make up the range.
template <class Id>
constexpr bool isPointRangeParameter(Id id) {
    return id == Id::dataMin || id == Id::dataMax || id == Id::posMin || id == Id::posMax || id == Id::clamp;
}

}  // namespace fontis
