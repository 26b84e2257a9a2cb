// The mouse position as the interaction plug-ins count it.
#include "fontis_shared/PickRecord.h"

#include "kestra/host_api.h"

namespace fontis {

void mouseFromTop(std::int32_t window, std::int32_t& x, std::int32_t& y) {
    std::int32_t width = 0, height = 0;
    _api__kestra_query_mouse_pos(window, &x, &y);
    _api__kestra_get_window_size(&width, &height);
    y = height - y;
}

}  // namespace fontis
