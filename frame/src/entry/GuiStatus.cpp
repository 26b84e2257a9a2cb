// PLUGIN_GUI_STATUS: the editor asks which parameters to show.
#include "Forward.h"

KESTRA_FORWARD_ENTRY(PLUGIN_GUI_STATUS, guiStatus, (void* block), block)
