#pragma once

namespace Platform {

// Registers the content types of platform/render/; every program calls it once, in layer order.
void RegisterRenderTypes();

} // namespace Platform
