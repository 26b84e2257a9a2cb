// The host's plain-function interface, as the library, the plug-in frame, the
// wrapper classes and the plug-ins call it.
//
// Functions the host models have typed declarations in kestra/api/*.h; every
// other function of the interface is declared, with its parameters, from
// host_stub_list.h and answers with a neutral result.
#pragma once

#include "kestra/api/animation.h"
#include "kestra/api/bounding_box.h"
#include "kestra/api/cameras.h"
#include "kestra/api/console.h"
#include "kestra/api/container_copy.h"
#include "kestra/api/containers.h"
#include "kestra/api/functions.h"
#include "kestra/api/geo.h"
#include "kestra/api/host_services.h"
#include "kestra/api/objects.h"
#include "kestra/api/parameters.h"
#include "kestra/api/parts.h"
#include "kestra/api/registration.h"
#include "kestra/api/scenes.h"
#include "kestra/api/scripts.h"
#include "kestra/api/shared_memory.h"
#include "kestra/api/text_editor.h"
#include "kestra/api/text_encoding.h"
#include "kestra/api/types.h"
// Further model areas add their header here.

KESTRA_BEGIN_C
#define KESTRA_HOST_STUB(ret, name, params, neutral) KESTRA_HOST_API ret name params;
#include "kestra/host_stub_list.h"
#undef KESTRA_HOST_STUB
KESTRA_END_C
