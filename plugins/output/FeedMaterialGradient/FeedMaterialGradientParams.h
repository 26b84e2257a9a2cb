/*
 * Declares the parameters as an X-macro list. Each P row gives a kind, field name, label and
 * default, and Float rows also give a lower and upper bound. KESTRA_PARAMETER_TABLE builds
 * FeedMaterialGradientParams from this list.
 */
#pragma once
// FeedMaterialGradient's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmaterialgradient {

// The entry order is the property index used by kGet and kSet. A nullptr ends each list.
inline constexpr const char* kColorEntries[] = {"Ambient", "Diffuse", "Specular", "Emission", nullptr};
// Index 0 interpolates between the two colours, index 1 reads the palette image.
inline constexpr const char* kSourceEntries[] = {" Plugin ", "Palette", nullptr};

// The labels with leading spaces are the parameters that kShowRules shows or hides by source. Both
// colours default to all bytes 0xFF.
#define FEEDMATERIALGRADIENT_PARAMETERS(P)                            \
    P(Radio, color, "Color", 1, kColorEntries)                        \
    P(Float, dataMin, "Data Min", 0.0f, -100000000.0f, 100000000.0f)  \
    P(Float, dataMax, "Data Max", 100.0f, -10000000.0f, 100000000.0f) \
    P(Radio, source, "Color Source", 0, kSourceEntries)               \
    P(Color, sColor, "    Min Color", 0xFFFFFFFFu)                    \
    P(Color, tColor, "    Max Color", 0xFFFFFFFFu)                    \
    P(Image, image, "    Image", "")                                  \
    P(Float, imgMin, "    Palette Min (%)", 0.0f, 0.0f, 100.0f)       \
    P(Float, imgMax, "    Palette Max (%)", 100.0f, 0.0f, 100.0f)
KESTRA_PARAMETER_TABLE(FeedMaterialGradientParams, FEEDMATERIALGRADIENT_PARAMETERS)

}  // namespace feedmaterialgradient
