// FeedArray: declares an array node whose elements are objects of an object
// type; the children of the container are its elements.
#include <cstring>
#include <string>

#include "FeedArrayParams.h"
#include "fontis/FeedArray.h"
#include "fontis_shared/TypedStructurePlugin.h"

class PFeedArray : public fontis::TypedStructurePlugin<PFeedArray, feedarray::FeedArrayParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedArray", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr const char* kMessagePrefix = "FeedArray plugin: ";
    using Node = FeedArray;
    static DataType* nodeClass() { return FeedArray::getClassType(); }

    // The entries are read again only when the first lookup fails.
    static int findRenewing(fontis::ObjectTypeList& list, const char* name) {
        const int index = list.find(name);
        if (index >= 0) return index;
        list.renewEditorEntries();
        return list.find(name);
    }

protected:
    // The children of element 0.
    FeedStructure* activeNode() const override {
        FeedArray* array = ownNode();
        return array != nullptr && array->getSize() > 0 ? array->getObject(0) : nullptr;
    }
    // Only for a name bound with an element: the part before '[' and the text.
    void runValues(const char* text) override {
        const char* name = getFieldName();
        const char* bracket = std::strchr(name, '[');
        if (bracket == nullptr) return;
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(getLocalScene()), false);
        if (pool == nullptr) return;
        const std::string command = std::string(name, static_cast<std::size_t>(bracket - name)) + text;
        pool->parseCommand(command.c_str(), 0);
    }
};

KESTRA_HANDLER_PLUGIN(PFeedArray)
