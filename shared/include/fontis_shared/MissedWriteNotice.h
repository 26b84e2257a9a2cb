#pragma once
// A plug-in's write that goes nowhere (a destination that does not exist) is
// said on the console after the plug-in's place, `FeedMinMax on container
// "Range": ...`, once for each reason: every change writes again, and the
// same reason is not said again until a write goes through.

#include <string>
#include <string_view>

#include "fontis_shared/SaidOnce.h"

class IDataHandler;

namespace fontis {

class MissedWriteNotice {
public:
    // The write missed for `reason`: `line` (which says it) is said unless the
    // reason was said last.
    void missed(IDataHandler& handler, std::string_view reason, const std::string& line);
    // A write went through: the next miss is said.
    void wrote() { m_said.clear(); }

private:
    SaidOnce m_said;
};

}  // namespace fontis
