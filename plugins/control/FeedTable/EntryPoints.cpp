// FeedTable's entry points: it carries no handler and binds no field.
#include <array>

#include "FeedTableParams.h"
#include "TableInstance.h"
#include "fontis/FeedObject.h"
#include "fontis_shared/ObjectTypeList.h"
#include "kestra/frame/EntryPoints.h"
#include "kestra/host_api.h"

namespace feedtable {

fontis::ObjectTypeList& typeList() {
    static fontis::ObjectTypeList list("NO OBJECT TYPES DEFINED");
    return list;
}

namespace {

using Id = FeedTableParams::Id;

void registerPlugin() {
    kestra::frame::registerPluginIdentity(kIdentity);
    evRegisterTotalSize32(kTotalSize);
    const auto table = FeedTableParams::rows();
    std::array<kestra::frame::ParamRow, static_cast<std::size_t>(Id::Count)> rows{};
    std::copy(table.begin(), table.end(), rows.begin());
    rows[static_cast<std::size_t>(Id::Type)].entries = typeList().entries();
    kestra::frame::registerParameters(rows);
}

void start(FeedTableParams* block) {
    forgetInstance(block);
    instanceOf(block).start();
}

void load(FeedTableParams* block) { instanceOf(block).load(); }

void changed(FeedTableParams* block, std::int32_t number) {
    TableInstance& instance = instanceOf(block);
    switch (FeedTableParams::idOfNumber(number)) {
        case Id::TableName:
            instance.tableNameChanged();
            break;
        case Id::Type:
            instance.typeChosen();
            break;
        case Id::TypeStr:
            instance.typeStrChanged();
            break;
        default:
            break;
    }
}

void guiStatus(FeedTableParams*) {
    kestra::frame::showParameter(FeedTableParams::row(Id::TypeStr), FeedObject::get_OnTheFlyFTFile());
}

void action(FeedTableParams*, std::int32_t) {}

// The table stays in the pool when the instance goes; only its bookkeeping goes.
void cleanup(FeedTableParams* block) { forgetInstance(block); }

using kestra::frame::onBlock;

constexpr kestra::frame::EntryPoints kTableEntryPoints = [] {
    kestra::frame::EntryPoints e;
    e.who = "FeedTable Plugin";
    e.init = &registerPlugin;
    e.initFunction = onBlock<&start>;
    e.load = onBlock<&load>;
    e.changed = onBlock<&changed>;
    e.guiStatus = onBlock<&guiStatus>;
    e.execAction = onBlock<&action>;
    e.cleanup = onBlock<&cleanup>;
    return e;
}();

}  // namespace

}  // namespace feedtable

KESTRA_PLUGIN_ENTRY_POINTS(feedtable::kTableEntryPoints)
