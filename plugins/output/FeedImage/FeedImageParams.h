/*
 * Declares FeedImage's parameters as an X-macro list that KESTRA_PARAMETER_TABLE expands into
 * FeedImageParams. Entries marked hidden() (defImage, HideOnDef, CheckExist) are still stored, and
 * FeedImage reads each of them.
 */
#pragma once
// FeedImage's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedimage {

#define FEEDIMAGE_PARAMETERS(P)                                       \
    P(String, Prefix, "Prefix", "", 50, 200)                          \
    P(Bool, isFolder, "Prefix is Folder (=Append /)", 0)              \
    P(String, Suffix, "Suffix", "", 50, 200)                          \
    P(Image, defImage, "Default Image", "", kestra::frame::hidden())  \
    P(Bool, HideOnEmp, "Hide on Empty", 0)                            \
    P(Bool, HideOnDef, "Hide on Default", 0, kestra::frame::hidden()) \
    P(Bool, CheckExist, "Check for Image Existence", 1, kestra::frame::hidden())
KESTRA_PARAMETER_TABLE(FeedImageParams, FEEDIMAGE_PARAMETERS)

}  // namespace feedimage
