/*
 * Passes draws on to the engine's generator, after checking that an index count fits the int
 * bounds it takes.
 */
#include "utility/RandomDraw.h"

#include "platform/math/Random.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Norvane::Systems::Utility {

size_t DrawIndex(size_t count) {
    // A count above the int maximum would change value in the cast below.
    if (count == 0 || count > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::out_of_range("DrawIndex: no index to draw among " + std::to_string(count));
    return static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(count)));
}

float DrawValue() {
    return Platform::Random::value();
}

float DrawRange(float low, float high) {
    return Platform::Random::Range(low, high);
}

} // namespace Norvane::Systems::Utility
