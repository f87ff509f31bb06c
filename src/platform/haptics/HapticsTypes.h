#pragma once

namespace Platform {

// Registers the content types of platform/haptics/; every program calls it once, in layer order.
void RegisterHapticsTypes();

} // namespace Platform
