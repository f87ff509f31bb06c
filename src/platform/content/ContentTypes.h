#pragma once

namespace Platform {

// Registers the content types of platform/content/; every program calls it once, in layer order.
void RegisterContentTypes();

} // namespace Platform
