#pragma once

namespace Bowman {

// Registers the content types of environment/; every program calls it once, in layer order.
void RegisterEnvironmentTypes();

} // namespace Bowman
