#pragma once
// The pool name of the object Feed3DObject loads for a value.

#include <string>

namespace feed3dobject {

// Prefix, "/" when the prefix is a folder (and not empty), the value, the
// suffix; line feeds at the end removed and every blank made "_".
std::string objectName(const std::string& prefix, bool isFolder, const std::string& value, const std::string& suffix);

}  // namespace feed3dobject
