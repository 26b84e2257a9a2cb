// What a plug-in module exports and the host calls.
//
// A module is a shared object built with hidden visibility; it exports only
// the PLUGIN_* functions below (PLUGIN_INIT is required, the others optional).
// The host loads it with dlopen(RTLD_NOW | RTLD_LOCAL) and calls PLUGIN_INIT
// once to register the module's one plug-in class.
//
// Parameter block of an instance (the `block` argument): the values of the
// registered parameters in registration order, laid out as follows.
//   - integer, boolean, radio, list and float parameters, colours: 4 bytes on
//     a 4-byte boundary;
//   - string, multi-line text, container, image and file-selector parameters:
//     an 8-byte pointer, on an 8-byte boundary, to a text the host owns. The
//     text buffer never moves and holds at least max(maximum length + 1, 512)
//     bytes (64 KiB for multi-line texts), so a plug-in may write its own text
//     in place within that size;
//   - a user-data area (evRegisterUserData32(n)): n bytes on an 8-byte
//     boundary, zero-filled, never saved nor copied by the host;
//   - a push button: no room.
// The block is zero-filled up to the larger of the laid-out size and the
// registered total size, and never moves while the instance lives.
// Parameters are numbered from 1 in registration order; each user-data area
// and each push button counts as one.
#pragma once

#include "kestra/api/types.h"

#define KESTRA_PLUGIN_EXPORT KESTRA_EXTERN_C __attribute__((visibility("default")))

// Plug-in types.
#define KESTRA_PLUGIN_TYPE_GEOMETRY 1
#define KESTRA_PLUGIN_TYPE_CONTAINER 2
#define KESTRA_PLUGIN_TYPE_SCENE 4

KESTRA_BEGIN_C

typedef void (*kestra_plugin_init_fn)(void);
typedef void (*kestra_plugin_block_fn)(void* block);  // INIT_FUNCTION, LOAD, AFTER_LOAD,
                                                      // EXEC_PER_FIELD, GUI_STATUS,
                                                      // CLEANUP_FUNCTION, MT_HIT
typedef void (*kestra_plugin_changed_fn)(void* block, int32_t parameter_number);
typedef void (*kestra_plugin_action_fn)(void* block, int32_t action_number);
typedef void (*kestra_plugin_new_geom_fn)(void* block, int32_t number);
typedef void (*kestra_plugin_dispatcher_fn)(void* block, uint64_t code, uint64_t data, uint64_t* reply);
// x and y: slots the plug-in may overwrite; handled: one byte.
typedef void (*kestra_plugin_mouse_fn)(void* block, int32_t window, int32_t kind, int32_t pressed, int32_t button,
                                       int32_t* x, int32_t* y, int32_t time, uint8_t* handled);
typedef void (*kestra_plugin_keyboard_fn)(void* block, int32_t window, int32_t pressed, int32_t key, int32_t extra,
                                          uint8_t* handled);
typedef void (*kestra_plugin_shm_changed_fn)(void* block, kestra_id map, const char* key);

KESTRA_END_C

// Entry point names, as the host looks them up.
#define KESTRA_EP_INIT "PLUGIN_INIT"
#define KESTRA_EP_INIT_FUNCTION "PLUGIN_INIT_FUNCTION"
#define KESTRA_EP_LOAD "PLUGIN_LOAD"
#define KESTRA_EP_AFTER_LOAD "PLUGIN_AFTER_LOAD"
#define KESTRA_EP_CHANGED_CALLBACK "PLUGIN_CHANGED_CALLBACK"
#define KESTRA_EP_EXEC_PER_FIELD "PLUGIN_EXEC_PER_FIELD"
#define KESTRA_EP_EXEC_ACTION "PLUGIN_EXEC_ACTION"
#define KESTRA_EP_GUI_STATUS "PLUGIN_GUI_STATUS"
#define KESTRA_EP_DISPATCHER_CALLBACK "PLUGIN_DISPATCHER_CALLBACK"
#define KESTRA_EP_NEW_GEOM "PLUGIN_NEW_GEOM"
#define KESTRA_EP_CLEANUP_FUNCTION "PLUGIN_CLEANUP_FUNCTION"
#define KESTRA_EP_MOUSE_CALLBACK "PLUGIN_MOUSE_CALLBACK"
#define KESTRA_EP_KEYBOARD_CALLBACK "PLUGIN_KEYBOARD_CALLBACK"
#define KESTRA_EP_MT_HIT "PLUGIN_MT_HIT"
#define KESTRA_EP_SHARED_MEMORY_VARIABLE_CHANGED "PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED"

// Declarations a module uses to define its entry points with the right types:
//   KESTRA_PLUGIN_EXPORT void PLUGIN_INIT(void) { ... }
#ifdef __cplusplus
extern "C" {
#endif
__attribute__((visibility("default"))) void PLUGIN_INIT(void);
__attribute__((visibility("default"))) void PLUGIN_INIT_FUNCTION(void* block);
__attribute__((visibility("default"))) void PLUGIN_LOAD(void* block);
__attribute__((visibility("default"))) void PLUGIN_AFTER_LOAD(void* block);
__attribute__((visibility("default"))) void PLUGIN_CHANGED_CALLBACK(void* block, int32_t parameter_number);
__attribute__((visibility("default"))) void PLUGIN_EXEC_PER_FIELD(void* block);
__attribute__((visibility("default"))) void PLUGIN_EXEC_ACTION(void* block, int32_t action_number);
__attribute__((visibility("default"))) void PLUGIN_GUI_STATUS(void* block);
__attribute__((visibility("default"))) void PLUGIN_DISPATCHER_CALLBACK(void* block, uint64_t code, uint64_t data,
                                                                       uint64_t* reply);
__attribute__((visibility("default"))) void PLUGIN_NEW_GEOM(void* block, int32_t number);
__attribute__((visibility("default"))) void PLUGIN_CLEANUP_FUNCTION(void* block);
__attribute__((visibility("default"))) void PLUGIN_MOUSE_CALLBACK(void* block, int32_t window, int32_t kind,
                                                                  int32_t pressed, int32_t button, int32_t* x,
                                                                  int32_t* y, int32_t time, uint8_t* handled);
__attribute__((visibility("default"))) void PLUGIN_KEYBOARD_CALLBACK(void* block, int32_t window, int32_t pressed,
                                                                     int32_t key, int32_t extra, uint8_t* handled);
__attribute__((visibility("default"))) void PLUGIN_MT_HIT(void* block);
__attribute__((visibility("default"))) void PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED(void* block, kestra_id map,
                                                                                  const char* key);
#ifdef __cplusplus
}
#endif
