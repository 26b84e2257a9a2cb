#pragma once
// Feed3DObject: loads the object the field's value names from the host's
// object pool into the container (with prefix, suffix and a default object)
// and can start the container's animation afterwards.

#include <map>
#include <string>

#include "Feed3DObjectParams.h"
#include "kestra/frame/TypedHandler.h"

class Feed3DObject : public kestra::frame::TypedHandler<Feed3DObject, feed3dobject::Feed3DObjectParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"Feed3DObject", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    // Registers the parameters, then reads the library's configuration.
    void onInit() override;
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id) override {}

private:
    std::map<int, std::string> m_lastNames;  // container id -> object name last sent
};
