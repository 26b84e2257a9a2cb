// Instance start, scene load and clean-up.
#include "CommandChannel.h"
#include "FontisOperations.h"
#include "FontisParams.h"
#include "FontisState.h"
#include "Listeners.h"
#include "PoolAccess.h"
#include "fontis/FontisScene.h"
#include "fontis/kestraDataHandler.h"

namespace fontis_pool {

namespace {

void clearData1(FontisParams* block) {
    if (block->Data1) block->Data1[0] = '\0';
}

// The listeners follow the instance's values. The UDP listener takes host
// and port only when it binds with them, so the port every instance shows
// is the one in use.
void applyChannels(FontisParams* block) {
    if (block->EnableUDP) {
        bindUdp(*block);
        redrawScene();
    }
    if (block->EnableMC) reopenMulticast(*block);
}

}  // namespace

FontisState* keptState(const FontisParams* block) { return kestra::frame::pointerIn<FontisState>(block->State); }

FontisState& stateOf(FontisParams* block) {
    if (!keptState(block)) kestra::frame::keepPointer(block->State, new FontisState());
    return *keptState(block);
}

void dropState(FontisParams* block) {
    delete keptState(block);
    kestra::frame::keepPointer<FontisState>(block->State, nullptr);
}

void startInstance(FontisParams* block) {
    // A new instance owns nothing yet: an address already in the block was
    // copied along with another instance's block and is that instance's.
    kestra::frame::keepPointer<FontisState>(block->State, nullptr);
    stateOf(block);
    clearData1(block);
    block->FrameNum = 0;
    applyChannels(block);
    setUpCommandScopes(block);
}

// A scene read from a file stores its values after instance start without
// change notices, so the listeners and notices take them here.
void loadInstance(FontisParams* block) {
    block->FrameNum = 0;
    clearData1(block);
    applyChannels(block);
    syncCommandNotices(block);
}

void afterLoad(FontisParams* block) {
    initFontis();
    kestraDataHandler::setInitFT(0);
    if (block->UpdateOnLoad) parameterChanged(block, Param::Data);
}

void cleanupInstance(FontisParams* block) {
    FontisState* state = keptState(block);
    if (!state) return;
    state->output.clear();
    dropCommandNotices(block);
    dropState(block);
}

}  // namespace fontis_pool
