#pragma once

namespace Platform {

// Registers the content types of platform/ui/; every program calls it once, in layer order.
void RegisterUITypes();

} // namespace Platform
