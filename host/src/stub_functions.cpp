// Every host function without a model: records its name, answers neutrally.
#include "host_state.h"
#include "kestra/host_api.h"

#define KESTRA_HOST_STUB(ret, name, neutral)   \
    extern "C" KESTRA_HOST_API ret name(...) { \
        kestra::host::state().record(#name);   \
        return neutral;                        \
    }
#include "kestra/host_stub_list.h"
#undef KESTRA_HOST_STUB
