/*
 * Puts the template and text asset types into the registry under their content names, for
 * RegisterContentTypes' callers.
 */
#include "platform/content/ContentTypes.h"

#include "platform/content/Template.h"
#include "platform/content/TextAsset.h"
#include "platform/content/TypeRegistry.h"

namespace Platform {

void RegisterContentTypes() {
    TypeRegistry::Register<Template>("Template");
    TypeRegistry::Register<TextAsset>("TextAsset");
}

} // namespace Platform
