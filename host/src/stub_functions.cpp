// Every host function without a model: records its name, answers neutrally.
#include "host_state.h"
#include "kestra/host_api.h"

// The parameters are named for the reader; no stub reads them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define KESTRA_HOST_STUB(ret, name, params, neutral) \
    extern "C" KESTRA_HOST_API ret name params {     \
        kestra::host::state().record(#name);         \
        return neutral;                              \
    }
#include "kestra/host_stub_list.h"
#undef KESTRA_HOST_STUB
