// PLUGIN_CHANGED_CALLBACK, by parameter.
#include <cstdio>
#include <cstring>
#include <string>

#include "CommandChannel.h"
#include "FontisOperations.h"
#include "FontisParams.h"
#include "FontisState.h"
#include "Listeners.h"
#include "PoolAccess.h"
#include "fontis/DataPrintf.h"
#include "fontis/Fontis.h"
#include "fontis/PoolDump.h"
#include "fontis_shared/Utf16Text.h"

namespace fontis_pool {

namespace {

// "___X___" and a ninth character on: every X in the command text behind the
// marker becomes ';', in the parameter's own text. Returns the command text.
char* unmarkData(char* text) {
    // Eight characters are only the marker, so a command needs a ninth; shorter text, like text
    // without the marker, comes back unchanged. Example: "___|___x|y" has separator '|' and
    // returns a pointer to "x;y".
    if (std::strlen(text) <= 8) return text;
    // Index 3 may be any character; only the three underscores on each side are checked.
    if (std::strncmp(text, "___", 3) != 0 || std::strncmp(text + 4, "___", 3) != 0) return text;
    const char separator = text[3];
    char* command = text + 8;
    for (char* c = command; *c; ++c)
        if (*c == separator) *c = ';';
    return command;
}

// Nothing runs without a pool or a Data text; the unmarked command is parsed, then redrawScene is
// called.
void runData(FontisParams* block, Fontis* pool) {
    if (!pool || !block->Data) return;
    pool->parseCommand(unmarkData(block->Data), 0);
    redrawScene();
}

// A null DataRequest is asked as an empty request; the answer goes through storeOutput, so the
// OUTPUT line prints whatever DataOutput holds afterwards, or an empty string when it is null.
void runRequest(FontisParams* block, Fontis* pool) {
    if (!pool) return;
    const char* request = block->DataRequest ? block->DataRequest : "";
    const std::string answer = DataRequestText(pool, request);
    DataPrintf("REQUEST=%s\n", request);
    storeOutput(block, answer.c_str());
    DataPrintf("OUTPUT=%s\n", block->DataOutput ? block->DataOutput : "");
}

}  // namespace

void storeOutput(FontisParams* block, const char* text) {
    std::string value(text);
    // Cut on a character boundary: a split UTF-8 character is no text.
    if (value.size() > kDataOutputLength) value.resize(fontis::utf8Fit(value, kDataOutputLength));
    stateOf(block).output.write(value);
}

// The pool is resolved once, before the switch, and every case breaks to endPoolCall, so the
// registry's last scene is reset on every path, unknown parameters included.
void parameterChanged(FontisParams* block, Param param) {
    Fontis* pool = resolvePool(block);
    switch (param) {
        case Param::Data:
            runData(block, pool);
            break;
        // Data1 is parsed as it is, without the marker handling that Data gets.
        case Param::Data1:
            if (pool && block->Data1) {
                pool->parseCommand(block->Data1, 0);
                redrawScene();
            }
            break;
        case Param::DataRequest:
            runRequest(block, pool);
            break;
        case Param::DataCopy:
            if (block->AutoCopy && pool) {
                pool->parseCopyCommand(block->DataCopy);
                redrawScene();
            }
            break;
        case Param::DataLink:
            if (block->AutoLink && pool) {
                pool->parseLinkCommand(block->DataLink);
                redrawScene();
            }
            break;
        // EnableUDP rebinds whatever its new value is; host and port changes rebind only while UDP
        // is enabled.
        case Param::EnableUDP:
            bindUdp(*block);
            break;
        case Param::UDPHost:
        case Param::UDPPort:
            if (block->EnableUDP) bindUdp(*block);
            break;
        case Param::EnableMC:
        case Param::MCPort:
        case Param::MCAddress:
            if (block->EnableMC)
                reopenMulticast(*block);
            else
                multicastListener().close();
            break;
        case Param::trackScene:
        case Param::trackMachine:
        case Param::trackGlobal:
            syncCommandNotices(block);
            break;
        default:
            break;
    }
    endPoolCall();
}

}  // namespace fontis_pool
