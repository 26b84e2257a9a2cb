// The scene's pool for the scene-level interaction plug-ins.
#include "fontis_shared/ScenePool.h"

#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/SceneFunction.h"

namespace fontis {

// Makes sure the scene holds the "Fontis" function; the id that sceneFunction returns is not
// needed here.
void ensureScenePoolFunction() { sceneFunction("Fontis"); }

Fontis* scenePool(int sceneId) { return IDataHandlerImpl::getFontis(sceneId, false); }

// Splits the text on ';'. Each statement with an '=' creates the value named to its left, spaces
// trimmed, before the whole text is parsed, so every assigned name already exists in the pool. " a
// = 1; b=2" creates "a" and "b"; a statement without '=' creates nothing.
void writeAssignments(Fontis* pool, const std::string& text) {
    if (pool == nullptr) return;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string statement = text.substr(start, end - start);
        const std::size_t eq = statement.find('=');
        if (eq != std::string::npos) {
            std::size_t first = statement.find_first_not_of(' ');
            std::string name = statement.substr(first, eq - first);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (!name.empty()) findOrCreateValue(pool, name.c_str());
        }
        // Steps past the ';'. When no ';' remained, end is text.size(), so start passes the end
        // and the loop stops.
        start = end + 1;
    }
    pool->parseCommand(text.c_str(), 0);
}

}  // namespace fontis
