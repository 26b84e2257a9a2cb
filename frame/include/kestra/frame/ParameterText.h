#pragma once
// A text parameter written in place, in the buffer the host handed the
// instance, passes no host function: the writer tells the host afterwards
// (the table's text writers and the frame's rename do; a plug-in that writes
// a text parameter itself calls it too), so that a host showing parameters
// need not compare every text every frame.

namespace kestra::frame {

void noteParameterText(const char* target);

}  // namespace kestra::frame
