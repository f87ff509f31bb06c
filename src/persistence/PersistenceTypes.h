#pragma once

namespace Bowman {

// Registers the content types of persistence/; every program calls it once, in layer order.
void RegisterPersistenceTypes();

} // namespace Bowman
