// PLUGIN_EXEC_ACTION, by push button.
#include <cstdio>
#include <sstream>
#include <string>

#include "DumpFile.h"
#include "FontisOperations.h"
#include "FontisParams.h"
#include "PoolAccess.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/FontisScene.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/PoolDump.h"
#include "fontis/kestraDataHandler.h"
#include "fontisbase/ShownText.h"

namespace fontis_pool {

namespace {

// The whole pool's data dump to the dump file, then to the console. The file
// is written directly: no printing hook is swapped, so output of other
// threads never lands in it. The file keeps the values as stored; on the
// console their control bytes are escaped, so a value from a sender cannot
// start a line of its own that reads like the host's.
void dump(Fontis* pool) {
    std::ostringstream stored;
    stored << *pool;
    writeDumpFile(stored.str());
    std::ostringstream shown;
    MarkConsoleDump(shown);
    shown << *pool;
    DataPrintf("%s\n", shown.str().c_str());
}

void dumpSpec(FontisParams* block, Fontis* pool) {
    std::ostringstream stored;
    pool->dumpSpec(stored, nullptr);
    storeOutput(block, stored.str().c_str());
    // Names and table keys come from senders: escaped on the console.
    std::ostringstream shown;
    MarkConsoleDump(shown);
    pool->dumpSpec(shown, nullptr);
    const std::string spec = shown.str();
    std::fputs(fontis::consoleLines(spec).c_str(), stdout);
    std::fflush(stdout);
    DataPrintf("%s\n", spec.c_str());
}

}  // namespace

void buttonPressed(FontisParams* block, Param button) {
    Fontis* pool = resolvePool(block);
    switch (button) {
        case Param::Dump:
            if (pool) dump(pool);
            break;
        case Param::DumpSpec:
            if (pool) dumpSpec(block, pool);
            break;
        case Param::Init:
            DataPrintf("Fontis Plugin: Initializing the Fontis Objects...\n");
            kestraDataHandler::setInitFT(1);
            initFontis();
            break;
        case Param::Clear:
            if (pool) {
                pool->executeClearCommand(block->DataClear ? block->DataClear : "");
                redrawScene();
            }
            break;
        case Param::Copy:
            if (pool) pool->parseCopyCommand(block->DataCopy);
            break;
        case Param::Link:
            if (pool) pool->parseLinkCommand(block->DataLink);
            break;
        case Param::ReloadConvTables:
            IDataHandlerImpl::RefreshConvTables();
            break;
        case Param::ReloadConfig:
            DataPrintf("Fontis Plugin: Reloading Config Files...\n");
            FeedObject::readConfigFiles();
            DataPrintf("Fontis Plugin: Reseting all the typed Fontis Objects...\n");
            resetAllTypedObjects();
            break;
        default:
            break;
    }
    endPoolCall();
}

}  // namespace fontis_pool
