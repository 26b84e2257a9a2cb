// Registration of the plug-in class with the host: name, folder, type,
// version, information text, the nine common parameters, the handler pointer,
// then the plug-in's own parameters.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "CommonParams.h"
#include "FrameInternal.h"
#include "fontis/DataPrintf.h"
#include "kestra/host_api.h"

namespace kestra::frame {

namespace {

// Reading wins over writing: a plug-in with both flags gets "Field Name", and one with neither
// also has the row hidden below.
const char* fieldNameLabel(unsigned flags) {
    if (flags & kFlagReadsField) return "Field Name";
    if (flags & kFlagWritesField) return "Output Field Name";
    return "Unused Field Name";
}

}  // namespace

void registerPluginClass() {
    // The handler is made only to read the class's properties and run onInit, and it is deleted on
    // return. With no handler, nothing is registered.
    std::unique_ptr<kestraDataHandler> handler(createHandler());
    if (!handler) return;

    registerPluginIdentity(
        {handler->getPluginName(), handler->getPluginFolder(), static_cast<PluginType>(handler->getPluginType())});
    static char info[10000];
    const char* own = handler->getPluginInfoText();
    // snprintf cuts the text to fit the 10000-byte buffer, and a null info text adds nothing after
    // the version line.
    std::snprintf(info, sizeof info, "Fontis version %d.%d.%d.%d %s\n%s", kVersionMajor, kVersionMinor,
                  kVersionRevision, kVersionBuild, "", own ? own : "");
    evRegisterInfoText("info", info);

    const unsigned flags = handler->getPluginFlags();
    const bool reads = (flags & kFlagReadsField) != 0;
    const bool writes = (flags & kFlagWritesField) != 0;
    const bool options = (flags & kFlagContainerOptions) != 0;

    using Id = CommonParams::Id;
    const std::span<const ParamRow> table = CommonParams::rows();
    // A local copy lets the labels and visibility change without touching the shared table; the
    // copy assumes the table has Id::Count rows.
    std::array<ParamRow, static_cast<std::size_t>(Id::Count)> rows;
    std::copy(table.begin(), table.end(), rows.begin());
    auto shownWhen = [&rows](Id id, bool shown) { rows[static_cast<std::size_t>(id)].hidden = !shown; };
    rows[static_cast<std::size_t>(Id::FieldName)].label = fieldNameLabel(flags);
    shownWhen(Id::FieldName, reads || writes);
    shownWhen(Id::ValChangeNotify, reads);
    shownWhen(Id::IsOther, options);
    shownWhen(Id::WhichOther, options);
    shownWhen(Id::RemoteContainer, options);
    // Example: a plug-in that reads but has no container options shows FieldName and
    // ValChangeNotify and hides the five option rows, conversion table included.
    shownWhen(Id::UseConvTable, reads && options);
    shownWhen(Id::ConvTableName, reads && options);
    registerParameters(rows);

    handler->onInit();
}

}  // namespace kestra::frame
