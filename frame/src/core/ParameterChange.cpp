// A parameter of the instance changed: the frame's own parameters are applied
// here, every other number reaches the handler as own-parameter index n - 11.
#include "FrameInternal.h"
#include "fontis/DataPrintf.h"
#include "fontis/FontisScene.h"

namespace kestra::frame {

// The own-parameter index is the host number less kFirstOwnParam: with the ten common rows
// registered first, host number 13 reaches the handler as 2.
void parameterChanged(InstanceBlock* block, std::int32_t number) {
    kestraDataHandler* h = block->handler;
    switch (number) {
        case kParamFieldName:
            DataDebug(1);
            if (h) {
                // A rename registers the field again with refresh 1, and the object and array
                // plug-ins are also sent 'REFT' so they re-apply their type; its reply is
                // discarded.
                h->Register(block->FieldName, 1);
                reportUnboundField(h);
                if (isTypedStructure(h)) {
                    std::uint64_t reply = 0;
                    h->onDispatcher(code('R', 'E', 'F', 'T'), 0, reply);
                }
            }
            return;
        case kParamValChangeNotify:
            if (h) {
                h->setNotifyOnValueChange(block->ValChangeNotify);
                h->refresh();
            }
            return;
        case kParamIsOther:
            if (h) h->setIsOther(block->IsOther);
            return;
        case kParamWhichOther:
            if (h) h->setWhichOther(block->WhichOther);
            return;
        case kParamRemoteContainer:
            // Choosing a remote container switches the block to Other container, entry 3 (REMOTE),
            // even without a handler, so a later bindOptions binds it.
            block->IsOther = 1;
            block->WhichOther = 3;
            if (h) {
                h->setIsOther(1);
                h->setWhichOther(3);
                h->setRemoteContainer(block->RemoteContainer);
            }
            return;
        case kParamUseConvTable:
            if (h) h->setUseConvTable(block->UseConvTable);
            return;
        case kParamConvTableName:
            if (h) h->setConvTableNmae(block->ConvTableName);
            return;
        default:
            if (h) {
                // The handler's user data is pointed at this block's parameters before it reads
                // them.
                pointAtOwnParams(block);
                h->onParamChange(number - kFirstOwnParam);
            }
            return;
    }
}

}  // namespace kestra::frame
