// The host's font encoding: a host-wide setting the tests choose.
#include "host_state.h"
#include "kestra/host_api.h"

using namespace kestra::host;

extern "C" {

int32_t _api__global_get_font_encoding(void) {
    state().record("_api__global_get_font_encoding");
    return state().font_encoding;
}

}  // extern "C"
