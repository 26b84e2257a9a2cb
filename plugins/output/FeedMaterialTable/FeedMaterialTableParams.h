/*
 * Builds the FeedMaterialTableParams block from one X-macro list passed to KESTRA_PARAMETER_TABLE.
 * The rows are registered in the order they are written. The block is checked at compile time
 * against the room the host gives it.
 */
#pragma once
// FeedMaterialTable's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmaterialtable {

// Room the host gives the whole block.
inline constexpr int kBlockSize = 256;

// Each row gives the kind, the field, the label, then the default and any bounds; for example,
// index runs from 0 to 255 and shininess from 0 to 1.
#define FEEDMATERIALTABLE_PARAMETERS(P)                                     \
    P(Button, save, "Save Table to   File", 0)                              \
    P(Button, load, "Load Table from File", 1)                              \
    P(File, filename, "Table File Name", ".", "MaterialTable.fmx", "*.fmx") \
    P(Bool, AutoLoad, "Auto Load Table File", 0)                            \
    P(Bool, LocalTable, "Per Scene Table", 0)                               \
    P(Int, index, "Index", 0, 0, 255)                                       \
    P(Bool, enlighted, "Enlighted", 1)                                      \
    P(Color, ambient, "Ambient", 0xFFFFFFFFu)                               \
    P(Color, diffuse, "Diffuse", 0xFFFFFFFFu)                               \
    P(Color, specular, "Specular", 0xFFFFFFFFu)                             \
    P(Color, emission, "Emission", 0xFFFFFFFFu)                             \
    P(Float, shininess, "Shininess", 0.2f, 0.0f, 1.0f)                      \
    P(Container, container, "Copy from container", "")                      \
    P(Text, data, "", 500, 10000, kestra::frame::hidden())
// Adding rows grows the generated struct, and the static_assert below fails the build once it
// passes kBlockSize, which is 256 bytes.
KESTRA_PARAMETER_TABLE(FeedMaterialTableParams, FEEDMATERIALTABLE_PARAMETERS)

static_assert(sizeof(FeedMaterialTableParams) <= kBlockSize);

}  // namespace feedmaterialtable
