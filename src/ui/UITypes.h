#pragma once

namespace Bowman {

// Registers the content types of ui/; every program calls it once, in layer order.
void RegisterUITypes();

} // namespace Bowman
