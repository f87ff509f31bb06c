#pragma once

namespace Platform {

// Registers the content types of platform/animation/; every program calls it once, in layer order.
void RegisterAnimationTypes();

} // namespace Platform
