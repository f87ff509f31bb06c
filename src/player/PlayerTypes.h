#pragma once

namespace Bowman {

// Registers the content types of player/; every program calls it once, in layer order.
void RegisterPlayerTypes();

} // namespace Bowman
