/*
 * Passes the configuration's object folder and extra-type count to FeedObject, and triggers
 * FeedObject's initialisation.
 */
#include "config/LibraryState.h"

#include "fontis/FeedObject.h"

namespace fontis_config {

void applyObjectTypesConfig(const FontisConfig& config) {
    FeedObject::set_ConfigFolder(config.objectFolder().c_str());
    FeedObject::set_NofExtraTypes(config.nofExtraTypes);
}

void initObjectTypes() { FeedObject::init(); }

}  // namespace fontis_config
