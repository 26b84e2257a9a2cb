#include "OutputBinding.h"

#include "kestra/wrappers/function.h"
#include "kestra/wrappers/scene.h"

namespace fontis_pool {

bool OutputBinding::write(const std::string& text) {
    if (!param_.valid()) param_.set_plugin_parameter("Fontis", "DataOutput");
    if (!param_.valid()) return false;
    param_ = text.c_str();
    SCENE scene;
    scene.get_local_scene();
    FUNCTION function;
    scene.get_function(function, "Fontis");
    if (!function.valid()) return false;
    return function.set_params(param_) != 0;
}

}  // namespace fontis_pool
