#pragma once

// Registers the content types of every library of the engine and the game, in layer order, and
// the sandbox's own. Every program that loads game content calls it once, first.
void RegisterGameTypes();
