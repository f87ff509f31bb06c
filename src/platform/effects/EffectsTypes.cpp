/*
 * Enters the effects types in the registry under their content names; repeating the call changes
 * nothing, as Add turns duplicates away.
 */
#include "platform/effects/EffectsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/effects/Outline.h"
#include "platform/effects/Shatter.h"

namespace Platform {

void RegisterEffectsTypes() {
    TypeRegistry::Register<Outline>("Outline");
    TypeRegistry::Register<Shatter>("Shatter");
    TypeRegistry::Register<ShatterPiece>("ShatterPiece");
}

} // namespace Platform
