/*
 * OutputBinding::write binds lazily to Fontis's DataOutput, stores the text, then applies it to
 * this scene's Fontis function; any step finding nothing valid returns false.
 */
#include "OutputBinding.h"

#include "FontisParams.h"
#include "kestra/wrappers/function.h"
#include "kestra/wrappers/scene.h"

namespace fontis_pool {

bool OutputBinding::write(const std::string& text) {
    if (!param_.valid()) param_.set_plugin_parameter(kIdentity.name, FontisParams::row(Param::DataOutput).name);
    if (!param_.valid()) return false;
    param_ = text.c_str();
    SCENE scene;
    scene.get_local_scene();
    FUNCTION function;
    scene.get_function(function, kIdentity.name);
    if (!function.valid()) return false;
    return function.set_params(param_) != 0;
}

}  // namespace fontis_pool
