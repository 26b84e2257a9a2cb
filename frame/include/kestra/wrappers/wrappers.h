// Every host wrapper class.
#pragma once

#include "kestra/wrappers/animation.h"
#include "kestra/wrappers/base_object.h"
#include "kestra/wrappers/camera.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/gui.h"
#include "kestra/wrappers/host.h"
#include "kestra/wrappers/parts.h"
#include "kestra/wrappers/plugin_parameter.h"
#include "kestra/wrappers/scene.h"
#include "kestra/wrappers/shared_memory.h"
