/*
 * Draws numbers from a four-word state and maps them to ranges, points and rotations. All draws
 * end in NextUInt, which advances the state, so adding, removing or reordering draws changes what
 * a seed replays. The static Random class forwards to `current`, a plain pointer without locking.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    // k must stay within 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

RandomGenerator fallback;
RandomGenerator* current = &fallback;

constexpr float TwoPi = 2.0f * Mathf::PI;

} // namespace

void RandomGenerator::InitState(int seed) {
    uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
    uint64_t a = SplitMix(x), b = SplitMix(x);
    // The two outputs come from different inputs of a one-to-one mix, so they cannot both be zero;
    // an all-zero state would yield zeros forever.
    _state = {{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
               static_cast<uint32_t>(b >> 32)}};
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t* s = _state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float RandomGenerator::Range(float a, float b) {
    const float t = value();
    // Returns b exactly, because a + (b - a) can round to a neighbour of it.
    if (t >= 1.0f) return b;
    // Rounding may step just past an end; keep inside.
    return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // The high word is the result and the low word decides rejection. For span 6, a draw of
    // 0x80000001 gives high 3 and low 6, so 3 is accepted.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for span 6. It is below span, so the costly modulo is needed
        // only when low is too.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

// A fixed number of draws per call (no rejection loop), so one call never shifts later draws
// by a varying amount.
Vector3 RandomGenerator::onUnitSphere() {
    // Equal steps in z cut equal areas from a sphere, so a uniform z gives uniform points.
    const float z = Range(-1.0f, 1.0f);
    const float phi = value() * TwoPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius; without the cube root, points would crowd the
    // centre. A draw of 1/8 lands at radius 0.5.
    return direction * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    const float phi = value() * TwoPi;
    // Area grows with the square of the radius, so a draw of 0.25 becomes radius 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = value(), u2 = value() * TwoPi, u3 = value() * TwoPi;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

RandomGenerator& Random::Current() {
    return *current;
}

void Random::SetCurrent(RandomGenerator* generator) {
    // Only the pointer is kept, so the generator must outlive its time as current.
    current = generator ? generator : &fallback;
}

} // namespace Platform
