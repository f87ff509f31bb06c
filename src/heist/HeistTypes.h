#pragma once

namespace Bowman {

// Registers the content types of heist/; every program calls it once, in layer order.
void RegisterHeistTypes();

} // namespace Bowman
