#pragma once
// FeedGeom: the field's number (plus an offset) picks a child of the group
// parent; the container gets a copy of that child or shares its geometry.

#include <cstdint>

#include "FeedGeomParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedGeom : public kestra::frame::TypedHandler<FeedGeom, feedgeom::FeedGeomParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedGeom", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    // 'CONT': copyContainer := data; 'PRNT': the group parent := object data.
    void onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& reply) override;

protected:
    void onParam(Id id) override;

private:
    kestra_id m_groupParent = KESTRA_NO_ID;  // resolved from GroupParent, or set by 'PRNT'
};
