#pragma once

// Registers the content types of every library of the engine and the game, in layer order, and
// the sandbox's own. Every program that loads game content calls it once, first.
void RegisterGameTypes();

#include <string>
#include <vector>

// The component types the game's own folders register that content can place: not the engine's,
// not abstract bases nor bases without content fields (content places the types built on them),
// not the sandbox's helpers. Filled by RegisterGameTypes, sorted.
const std::vector<std::string>& GameplayComponentTypes();
