#pragma once
// How the console names a plug-in instance whose trouble it tells:
// `FeedText on container "Score"`, the container's name shown escaped.

#include <string>

class IDataHandler;

namespace fontis {

// The plug-in's name ("?" without one) and, for a handler placed in a scene,
// the container that holds it.
std::string handlerPlace(IDataHandler& handler);

}  // namespace fontis
