#include "dump/DumpText.h"

#include <ostream>

#include "fontis/PoolDump.h"
#include "fontisbase/ShownText.h"

namespace {

// The stream's word that marks it for the console; one index for the process.
int consoleWord() {
    static const int index = std::ios_base::xalloc();
    return index;
}

}  // namespace

void MarkConsoleDump(std::ostream& stream) { stream.iword(consoleWord()) = 1; }

std::ostream& fontis_dump::operator<<(std::ostream& stream, Shown text) {
    if (stream.iword(consoleWord()) != 0) return stream << fontis::consoleText(text.text);
    return stream << text.text;
}
