#pragma once
// The toolbox's draws from the engine's generator.
#include <cstddef>

namespace Norvane::Systems::Utility {

// Uniform in [0, count); count must be positive.
size_t DrawIndex(size_t count);
// Uniform in [0, 1], both ends possible.
float DrawValue();
// Uniform in [low, high], both ends possible.
float DrawRange(float low, float high);

} // namespace Norvane::Systems::Utility
