// Class registration (valid only inside PLUGIN_INIT) and editor calls.
#pragma once
#include "kestra/api/types.h"

KESTRA_BEGIN_C

KESTRA_HOST_API void evSetPersistent(int32_t flag);
// The module calls this during PLUGIN_INIT, before registering any parameters, and the other calls
// describe the class it names.
KESTRA_HOST_API void evRegisterPlugin(const char* name);
KESTRA_HOST_API void evRegisterPluginFolder(const char* folder);
KESTRA_HOST_API void evRegisterPluginType(int32_t type);
KESTRA_HOST_API void evRegisterPluginVersion(int32_t major, int32_t minor, int32_t revision);
KESTRA_HOST_API void evRegisterInfoText(const char* key, const char* text);

// The defaults and limits fill ParamDef's int_default, int_min and int_max; float parameters use
// the float fields the same way.
KESTRA_HOST_API void evRegisterParameterInt(const char* name, const char* label, int32_t def, int32_t min, int32_t max);
KESTRA_HOST_API void evRegisterParameterFloat(const char* name, const char* label, float def, float min, float max);
// The default is an int32_t rather than a bool, so the interface keeps fixed-width types only.
KESTRA_HOST_API void evRegisterParameterBool(const char* name, const char* label, int32_t def);
// allowed: a character class such as "A-Za-z0-9", or null for any character.
KESTRA_HOST_API void evRegisterParameterString(const char* name, const char* label, const char* def, int32_t width,
                                               int32_t max_length, const char* allowed);
// A text parameter takes no label; size1 and size2 go to the ParamDef fields of the same names.
KESTRA_HOST_API void evRegisterParameterText(const char* name, const char* initial, int32_t size1, int32_t size2);
// entries: null-terminated.
KESTRA_HOST_API void evRegisterParameterRadio(const char* name, const char* label, int32_t def,
                                              const char* const* entries);
KESTRA_HOST_API void evRegisterParameterList(const char* name, const char* label, int32_t def,
                                             const char* const* entries, int32_t size1, int32_t size2);
KESTRA_HOST_API void evRegisterParameterContainer(const char* name, const char* label, const char* def);
// The default is a 32-bit colour word, and a colour parameter takes 4 bytes in the block.
KESTRA_HOST_API void evRegisterParameterColor(const char* name, const char* label, uint32_t def);
KESTRA_HOST_API void evRegisterParameterImage(const char* name, const char* label, const char* def);
KESTRA_HOST_API void evRegisterParameterFileSelector(const char* name, const char* label, const char* folder,
                                                     const char* file, const char* pattern);
// A push button takes no room in the block: its offset stays -1 and only its action is kept.
KESTRA_HOST_API void evRegisterPushButton(const char* name, const char* label, int32_t action);
// Hides the parameter registered last.
KESTRA_HOST_API void evHideParameter(void);
KESTRA_HOST_API void evRegisterUserData32(int32_t size);
// The block size is the larger of the laid-out parameters' end and this total, kept a multiple of
// 8.
KESTRA_HOST_API void evRegisterTotalSize32(int32_t size);

// Editor calls, recorded for the calling instance.
KESTRA_HOST_API void evSendGuiParameterShow(const char* name, int32_t show);
// The call is recorded as a GuiRecord for the calling instance, with call set to
// "evSendGuiRefresh".
KESTRA_HOST_API void evSendGuiRefresh(void);
// Replaces the entries of a list parameter of the calling instance; 1 on success.
KESTRA_HOST_API int32_t evUpdateParameterEntries(const char* name, const char* const* entries);

KESTRA_END_C
