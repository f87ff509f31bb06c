#pragma once

namespace Platform {

// Registers the content types of platform/effects/; every program calls it once, in layer order.
void RegisterEffectsTypes();

} // namespace Platform
