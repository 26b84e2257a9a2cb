// PLUGIN_KEYBOARD_CALLBACK: a key event; handled may be written.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_KEYBOARD_CALLBACK, keyboard,
                     (void* block, int32_t window, int32_t pressed, int32_t key, int32_t extra, uint8_t* handled),
                     block, window, pressed, key, extra, handled)
