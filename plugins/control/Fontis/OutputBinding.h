#pragma once
// Writes a text into the instance's own "DataOutput" through the host's
// parameter binding, as any plug-in writes another's parameter: the binding
// to ("Fontis", "DataOutput") is made on first use and written to the scene
// function "Fontis" of the calling instance's scene. The text is cut to the
// parameter's 65536 characters.

#include <string>

#include "kestra/wrappers/plugin_parameter.h"

namespace fontis_pool {

class OutputBinding {
public:
    // True when the host took the text.
    bool write(const std::string& text);
    // Releases the binding (clean-up).
    void clear() { param_.clear(); }

private:
    PLUGIN_PARAMETER param_;
};

}  // namespace fontis_pool
