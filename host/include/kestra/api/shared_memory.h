// Shared script memory (maps of keys to variant values per scene, global and
// distributed), variant values in their text form, host lists of byte
// strings, editor calls, and the functions some modules bind at run time.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

// A byte string as the host and the plug-ins share it: data, length (the
// terminating zero counted), capacity; storage from malloc.
typedef struct kestra_byte_string {
    char* data;
    uint64_t length;
    uint64_t capacity;
} kestra_byte_string;

// A list of byte strings: data points to `count` 24-byte items; the items'
// storage and the item block come from malloc and are freed by the receiver
// (items first).
typedef struct kestra_byte_string_list {
    kestra_byte_string* data;
    uint64_t count;
    uint64_t capacity;
} kestra_byte_string_list;

// ---- maps ----
// Map ids are object ids (never 0; -1 for none). A scene's map is made on
// first request; the global and the distributed map exist once per process.
KESTRA_HOST_API int32_t _api__scene_get_shared_script_memory(kestra_id scene);
KESTRA_HOST_API int32_t _api__global_get_shared_script_memory(void);
KESTRA_HOST_API int32_t _api__global_get_distributed_shared_script_memory(void);
// 1 when the id is a shared-memory map.
KESTRA_HOST_API int32_t _api__is_class_SharedMemory(kestra_id map);

// Keys: 1 on success, 0 for no map, a null key, or (has/delete) a missing key.
KESTRA_HOST_API int32_t _api__shared_script_memory_has_key(kestra_id map, const char* key);
// A new key holds the empty variant; an existing key is left as it is.
KESTRA_HOST_API int32_t _api__shared_script_memory_create_key(kestra_id map, const char* key);
KESTRA_HOST_API int32_t _api__shared_script_memory_delete_key(kestra_id map, const char* key);
// Stores the variant text under the key (creating it) and queues a change
// notice for every instance registered on (map, key) except the writer.
KESTRA_HOST_API int32_t _api__shared_script_memory_set_value(kestra_id map, const char* key, const char* variant);
// *out: the host's variant text of the key (kept by the host, valid until the
// key changes); 0 and *out untouched when there is none.
KESTRA_HOST_API int32_t _api__shared_script_memory_find(kestra_id map, const char* key, const char** out);
// Fills the list (given empty) with every key, in byte order.
KESTRA_HOST_API int32_t _api__shared_script_memory_get_all_keys(kestra_id map, kestra_byte_string_list* out);

// Change notices for the calling instance on (map, key): delivered through
// the module's PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED at the start of the next
// frame, once per (instance, map, key), until unregistered or cleaned up.
// 0 outside an instance's call or for an unknown map or a null key.
KESTRA_HOST_API int32_t _api__shared_memory_register_changed_callback(kestra_id map, const char* key);
KESTRA_HOST_API int32_t _api__shared_memory_unregister_changed_callback(kestra_id map, const char* key);

// ---- variant values ----
// The text form of a value: a letter for the kind, ':', then the value
// ("b:1", "i:42", "d:2.5", "v:1 2 3", "m:<16 numbers>", "c:0x<8 hex digits>",
// "s:<text as given>"). init_* put a malloc'ed text into *out (the caller
// frees it with _api__free_memory) and return 1; get_* read any form (a text
// without a kind letter is a string) and return 1 when the value reads as
// that kind.
KESTRA_HOST_API int32_t _api__variant_variable_init_bool(uint8_t flag, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_int(int32_t value, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_double(double value, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_vertex(const kestra_vertex* value, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_matrix(const float* matrix16, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_color(uint32_t value, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_init_string(const char* text, char** out);
KESTRA_HOST_API int32_t _api__variant_variable_get_bool(const char* variant, uint8_t* out);
KESTRA_HOST_API int32_t _api__variant_variable_get_int(const char* variant, int32_t* out);
KESTRA_HOST_API int32_t _api__variant_variable_get_double(const char* variant, double* out);
KESTRA_HOST_API int32_t _api__variant_variable_get_vertex(const char* variant, kestra_vertex* out);
KESTRA_HOST_API int32_t _api__variant_variable_get_matrix(const char* variant, float* matrix16);
KESTRA_HOST_API int32_t _api__variant_variable_get_color(const char* variant, uint32_t* out);
// *out: a malloc'ed text (freed with _api__free_memory); 0 and *out null
// for a null variant.
KESTRA_HOST_API int32_t _api__variant_variable_get_string(const char* variant, char** out);

// Splits a list text into items: blank-separated words, a word in braces
// (nested braces kept) or in double quotes taken as one item. Fills the list
// (given empty); 0 for a null text or an unbalanced brace or quote.
KESTRA_HOST_API int32_t _api__tools_tcl_string_split(const char* text, kestra_byte_string_list* out);

// ---- editor calls, recorded for the calling instance ----
KESTRA_HOST_API int32_t _api__gui_tree_editor_update(void);
KESTRA_HOST_API int32_t _api__gui_container_editor_update(kestra_id container);
KESTRA_HOST_API int32_t _api__gui_container_editor_recompute(kestra_id container);
KESTRA_HOST_API int32_t _api__gui_container_set_open(kestra_id container, int32_t open);
// The open flag last set (0 at first).
KESTRA_HOST_API int32_t _api__gui_container_get_open(kestra_id container);
KESTRA_HOST_API int32_t _api__gui_send_error_msg(const char* text);
KESTRA_HOST_API int32_t _api__gui_send_info_msg(const char* text);
KESTRA_HOST_API int32_t _api__gui_send_command_rebuild_controllist(void);
KESTRA_HOST_API int32_t _api__gui_send_command(const char* command);
KESTRA_HOST_API int32_t _api__gui_show_working_dialog(const char* text);
KESTRA_HOST_API int32_t _api__gui_close_working_dialog(void);

// ---- bound at run time by name (never imported) ----
// Whether the container and all its parents are active; flags passed
// through. 1 with *visible written, 0 for no container.
KESTRA_HOST_API int32_t _api__container_get_is_visible(kestra_id container, uint8_t flag1, uint8_t flag2,
                                                       uint8_t* visible);
// A seam of this host: 0 while tests have switched the run-time binding of
// that function off, so the lookup misses as if the host lacked it.
KESTRA_HOST_API int32_t kestraHostSoftBindingEnabled(const char* name);

KESTRA_END_C
