#pragma once

namespace Bowman {

// Registers the content types of roadtools/; every program calls it once, in layer order.
void RegisterRoadtoolsTypes();

} // namespace Bowman
