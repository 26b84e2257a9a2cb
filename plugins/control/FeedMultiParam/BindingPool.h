#pragma once
// The module-wide free list of parameter bindings: target lines take one
// when they are made and give it back, cleared, when they go.

#include <memory>

#include "kestra/wrappers/plugin_parameter.h"

namespace feedmultiparam {

std::unique_ptr<PLUGIN_PARAMETER> takeBinding();
void returnBinding(std::unique_ptr<PLUGIN_PARAMETER> binding);

}  // namespace feedmultiparam
