#pragma once

namespace Bowman {

// Registers the content types of tutorial/; every program calls it once, in layer order.
void RegisterTutorialTypes();

} // namespace Bowman
