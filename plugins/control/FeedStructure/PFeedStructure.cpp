// FeedStructure: declares an untyped structure node; the plug-ins on the
// container's children bind below it.
#include "fontis/FeedStructure.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "fontis_shared/StructureMessages.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/PluginIdentity.h"
#include "kestra/host_api.h"

// Handler of a structure node whose field type is FeedStructure. Data changes do nothing here;
// only the SVAL dispatcher code writes to the field.
class PFeedStructure : public kestraFeedStructureHandler {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedStructure", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    const char* getPluginName() override { return kIdentity.name; }
    const char* getPluginFolder() override { return kIdentity.folder; }
    int getPluginType() override { return static_cast<int>(kIdentity.type); }
    // Reports FeedStructure's class type as the field type to the host.
    DataType* getFieldType() override { return FeedStructure::getClassType(); }

    // An object or array plug-in on the same container gives way to this one.
    void onFunctionInit() override {
        // FeedObject and FeedArray are deleted only when the own container is valid.
        const kestra_id own = getLocalContainer();
        if (_api__object_valid(own)) {
            _api__container_delete_function(own, "FeedObject");
            _api__container_delete_function(own, "FeedArray");
        }
        // Refreshes on the first init, or on every init when refresh-always is set. Clearing the
        // first-time flag makes later inits skip the refresh otherwise.
        if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
            refresh();
            setFirstTime(false);
        }
    }
    using kestraDataHandler::onDataChange;
    // Empty on purpose: field values drive nothing in this plug-in.
    void onDataChange(const char*, const char*) override {}

    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t&) override {
        // For SVAL, data holds a pointer to a C string. It is cast back and applied to the field,
        // viewed as a DataNode.
        if (code == KESTRA_CODE('S', 'V', 'A', 'L'))
            fontis::applySetValue(dynamic_cast<DataNode*>(getField()),
                                  reinterpret_cast<const char*>(static_cast<std::uintptr_t>(data)));
    }
};

KESTRA_HANDLER_PLUGIN(PFeedStructure)
