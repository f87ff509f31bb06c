#pragma once

namespace Bowman {

// Registers the target groups (gameflow's encounter library, above player/ and enemies/);
// every program calls it once, after the player's and the enemies' types.
void RegisterEncounterTypes();

} // namespace Bowman
