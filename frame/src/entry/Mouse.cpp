// PLUGIN_MOUSE_CALLBACK: a mouse event; x, y and handled may be written.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_MOUSE_CALLBACK, mouse,
                     (void* block, int32_t window, int32_t kind, int32_t pressed, int32_t button, int32_t* x,
                      int32_t* y, int32_t time, uint8_t* handled),
                     block, window, kind, pressed, button, x, y, time, handled)
