#pragma once
// The frame's operations behind the entry points.

#include <cstdint>

#include "kestra/frame/PluginFrame.h"

namespace kestra::frame {

void registerPluginClass();
void loadInstance(InstanceBlock* block);
void initInstance(InstanceBlock* block, int refresh);
void runPendingInit(InstanceBlock* block);
void runPendingTraversal(InstanceBlock* block);
void parameterChanged(InstanceBlock* block, std::int32_t number);
void dispatch(InstanceBlock* block, std::uint64_t code, std::uint64_t data, std::uint64_t* reply);
void cleanup(InstanceBlock* block);

// user data := the block's own parameters.
inline void pointAtOwnParams(InstanceBlock* block) {
    if (block->handler) block->handler->setUserData(block->getOwnParams());
}

// True for the object and array plug-ins, which re-apply their type after a rename.
bool isTypedStructure(kestraDataHandler* h);

}  // namespace kestra::frame
