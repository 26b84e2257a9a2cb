#pragma once

namespace fontis {

// Every `from` in the NUL-terminated `text` becomes `to`. Null text or a NUL
// `from` does nothing; a NUL `to` ends the text at the first replacement.
void replaceChar(char* text, char from, char to);

}  // namespace fontis
