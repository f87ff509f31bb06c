#pragma once

namespace Bowman {

// Registers the content types of enemies/; every program calls it once, in layer order.
void RegisterEnemiesTypes();

} // namespace Bowman
