/*
 * Declares FeedMaterial's four parameters: the advanced switch, the property mode (a position in
 * kPropertyEntries), the colour format (a position in kFormatEntries) and the plain-mode prefix.
 */
#pragma once
// FeedMaterial's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmaterial {

inline constexpr const char* kPropertyEntries[] = {"COLOR",    "AMBIENT", "DIFFUSE",  "SPECULAR",
                                                   "EMISSION", "ALPHA",   "MATERIAL", nullptr};
// Positions 0..3 are the values FeedMaterial casts to ColorFormat.
inline constexpr const char* kFormatEntries[] = {"R G B (int)", "R G B (float)", "RGBA (hex)", "ARGB (hex)", nullptr};

#define FEEDMATERIAL_PARAMETERS(P)                                     \
    P(Bool, Advanced, "Advanced Color Control", 0)                     \
    P(Radio, PropertyMode, "Color Property Mode", 0, kPropertyEntries) \
    P(Radio, ColorFormat, "Color Format", 0, kFormatEntries)           \
    P(String, Prefix, "Prefix", "", 50, 200)
KESTRA_PARAMETER_TABLE(FeedMaterialParams, FEEDMATERIAL_PARAMETERS)

}  // namespace feedmaterial
