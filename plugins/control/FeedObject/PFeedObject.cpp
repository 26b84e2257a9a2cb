// FeedObject: declares an object node of an object type; the plug-ins on the
// container's children bind to its members.
#include "FeedObjectParams.h"
#include "fontis_shared/TypedStructurePlugin.h"

class PFeedObject : public fontis::TypedStructurePlugin<PFeedObject, feedobject::FeedObjectParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedObject", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr const char* kMessagePrefix = "FeedObject plugin: ";
    using Node = FeedObject;
    static DataType* nodeClass() { return FeedObject::getClassType(); }

    // Field name only.
    unsigned int getPluginFlags() override { return kestra::frame::kFlagReadsField; }

    // The entries are read again before every lookup.
    static int findRenewing(fontis::ObjectTypeList& list, const char* name) {
        list.renewEditorEntries();
        return list.find(name);
    }

    void onExtraMessage(std::uint64_t code, const char* text) {
        if (code == KESTRA_CODE('S', 'V', 'A', 'L')) fontis::applySetValue(ownNode(), text);
    }
};

KESTRA_HANDLER_PLUGIN(PFeedObject)
