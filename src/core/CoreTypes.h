#pragma once

namespace Bowman {

// Registers the content types of core/; every program calls it once, in layer order.
void RegisterCoreTypes();

} // namespace Bowman
