/*
 * On each data change, parses the value into a code and an argument and passes them to the
 * dispatcher of either the container's geometry or a named function on the container, as paramType
 * chooses. For the numeric codes the data is the parsed integer. Otherwise it is a pointer to the
 * argument text, which is held in m_argument.
 */
#include "FeedDispatcher.h"

#include "DispatcherMessage.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/geometry.h"

using feeddispatcher::FeedDispatcherParams;
namespace fd = feeddispatcher;

// Function Name is shown only while the receiver is Function.
const FeedDispatcher::ShowRule FeedDispatcher::kShowRules[1] = {
    {Id::functionName, [](const FeedDispatcherParams& p) { return p.paramType == fd::kFunction; }},
};

void FeedDispatcher::onFunctionInit() { fontis::refreshFirstTime(*this); }

void FeedDispatcher::onDataChange(const char* /*name*/, const char* value) {
    const FeedDispatcherParams* p = params();
    const kestra_id containerId = getCurrentContainer();
    if (p == nullptr || !fontis::hostObjectValid(containerId)) return;
    fd::Message message = fd::parseMessage(value ? value : "");
    // Held in a member, so the c_str() pointer passed below stays valid until the next data change
    // replaces it.
    m_argument = std::move(message.argument);
    // Receivers of the numeric codes read the data as a number.
    const std::uint64_t data = fd::takesNumber(message.code) ? static_cast<std::uint64_t>(fd::numberOf(m_argument))
                                                             : reinterpret_cast<std::uint64_t>(m_argument.c_str());
    // Filled by the receiver and not read afterwards.
    std::uint64_t reply[2] = {0, 0};
    CONTAINER container(containerId);
    // Any other paramType value sends nothing.
    if (p->paramType == fd::kGeometry) {
        GEOMETRY geometry;
        container.get_geometry(geometry);
        if (geometry.valid()) geometry.dispatcher(message.code, data, reply);
    } else if (p->paramType == fd::kFunction) {
        FUNCTION function;
        container.get_function(function, p->functionName);
        if (function.valid()) function.dispatcher(message.code, data, reply);
    }
}

KESTRA_HANDLER_PLUGIN(FeedDispatcher)
