#pragma once

namespace Platform {

// Registers the content types of platform/cameras/; every program calls it once, in layer order.
void RegisterCameraTypes();

} // namespace Platform
