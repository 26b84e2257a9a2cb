/*
 * Prints a handler's place and the given line to standard output, but only when m_said.sayNow
 * accepts the reason at that moment.
 */
#include "fontis_shared/MissedWriteNotice.h"

#include <iostream>

#include "fontis/HandlerPlace.h"

namespace fontis {

void MissedWriteNotice::missed(IDataHandler& handler, std::string_view reason, const std::string& line) {
    if (m_said.sayNow(reason)) std::cout << handlerPlace(handler) << ": " << line << std::endl;
}

}  // namespace fontis
