#pragma once

namespace Platform {

// Registers the content types of platform/physics/; every program calls it once, in layer order.
void RegisterPhysicsTypes();

} // namespace Platform
