/*
 * Builds the console's name for a handler: its plug-in name, or "?" when there is none, plus for a
 * kestraDataHandler its container's name, cut to 80.
 */
#include "fontis/HandlerPlace.h"

#include "fontis/kestraDataHandler.h"
#include "fontisbase/ShownText.h"

std::string fontis::handlerPlace(IDataHandler& handler) {
    const char* plugin = handler.getPluginName();
    std::string place = plugin && *plugin ? plugin : "?";
    if (auto* placed = dynamic_cast<kestraDataHandler*>(&handler)) {
        const char* container = placed->getContainerName();
        place += " on container \"" + fontis::shownText(container ? container : "", 80) + "\"";
    }
    return place;
}
