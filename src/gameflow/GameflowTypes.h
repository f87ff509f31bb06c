#pragma once

namespace Bowman {

// Registers the content types of gameflow/; every program calls it once, in layer order.
void RegisterGameflowTypes();

} // namespace Bowman
