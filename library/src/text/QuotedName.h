// A name from outside text as the library's messages and reasons name it.
#pragma once

#include <string>

namespace fontis_text {

// The name in double quotes, its control bytes escaped, its first 80 bytes shown
// ("..." after a longer one).
std::string quotedName(const char* name);

}  // namespace fontis_text
