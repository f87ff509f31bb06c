#pragma once

namespace Bowman {

// Registers the content types of camera/; every program calls it once, in layer order.
void RegisterCameraTypes();

} // namespace Bowman
