/*
 * Pins down the generator's exact output, its replay from a saved state, and the limits of the
 * floats, integers, vectors and rotations drawn from it. The statistical checks draw thousands of
 * samples from fixed seeds, so their outcome does not vary between runs. The Random facade draws
 * from a current generator, which is shared state: the test that installs a local one has to take
 * it out again before it returns.
 */
#include "platform/math/Random.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

TEST(Random, SeedGivesTheReferenceSequence) {
    // xoshiro128** seeded by splitmix64, as published; replays depend on these never changing.
    const struct {
        // Seeds are signed, so the way a negative one is converted is part of the fixed sequence.
        int seed;
        std::array<uint32_t, 5> first;
    } cases[] = {
        {42, {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u}},
        {-7, {2770651774u, 585381616u, 711422325u, 2297772603u, 2628463860u}},
    };
    for (const auto& c : cases) {
        RandomGenerator g(c.seed);
        for (uint32_t expected : c.first)
            EXPECT_EQ(g.NextUInt(), expected) << "seed " << c.seed;
    }
}

TEST(Random, StateReplaysAndTheFacadeUsesTheCurrentGenerator) {
    RandomGenerator mine(5);
    // The seed 5 stops mattering once InitState(123) reseeds through the facade; from there both
    // generators run in lockstep.
    Random::SetCurrent(&mine);
    Random::InitState(123);
    RandomGenerator reference(123);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));

    // Saved after ten draws, so the replay has to resume mid-sequence and not from the seed.
    RandomGenerator::State saved = Random::state();
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::value());
    Random::SetState(saved);
    for (float f : first)
        EXPECT_EQ(Random::value(), f);

    // The facade would otherwise keep a pointer to a local that is about to go out of scope.
    Random::SetCurrent(nullptr);
    EXPECT_NE(&Random::Current(), &mine);
    EXPECT_NE(RandomGenerator(1).state(), RandomGenerator(2).state());
}

TEST(Random, FloatsIncludeBothEnds) {
    // The low eight bits do not count: 0xFF still gives 0 and 0x100 is the first step above it.
    // The 24 bits left fit a float exactly.
    EXPECT_EQ(RandomGenerator::ToUnit(0u), 0.0f);
    EXPECT_EQ(RandomGenerator::ToUnit(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomGenerator::ToUnit(0x000000FFu), 0.0f);
    EXPECT_GT(RandomGenerator::ToUnit(0x00000100u), 0.0f);

    RandomGenerator g(9);
    struct Case {
        float a, b;
    };
    // Takes in reversed bounds (5, 1) and an empty span (2, 2).
    for (Case c : {Case{0, 1}, Case{-3, 7}, Case{5, 1}, Case{0.1f, 0.7f}, Case{2, 2}}) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            float v = g.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // For -3..7 the mean must lie within 0.3 of 2. The added 1e-6 keeps the tolerance above
        // zero when both bounds are equal.
        EXPECT_NEAR(sum / 5000, (lo + hi) / 2, (hi - lo) * 0.03 + 1e-6) << c.a << ".." << c.b;
    }
}

TEST(Random, IntegersExcludeTheUpperEnd) {
    RandomGenerator g(3);
    // With no integer to choose from, equal or reversed bounds give back the first argument.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(7, 3), 7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g.Range(0, 1), 0);

    std::array<int, 5> counts{};
    for (int i = 0; i < 10000; ++i) {
        int v = g.Range(-2, 3);
        // Has to stop the test on failure, since v + 2 indexes the array next: -2..2 maps to 0..4.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++counts[v + 2];
    }
    for (int c : counts)
        EXPECT_NEAR(c, 2000, 200);

    // The width of this range, 2^32 - 1, does not fit a signed int.
    for (int i = 0; i < 1000; ++i) {
        int v = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, VectorsStayInsideTheirShapes) {
    RandomGenerator g(11);
    Vector3 sphereSum{0}, surfaceSum{0};
    Vector2 circleSum{0};
    float farthest = 0;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        Vector3 inside = g.insideUnitSphere();
        Vector3 surface = g.onUnitSphere();
        Vector2 disc = g.insideUnitCircle();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-5f);
        ASSERT_NEAR(glm::length(surface), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(disc), 1.0f + 1e-5f);
        ASSERT_NEAR(glm::length(g.rotation()), 1.0f, 1e-5f);
        // Shows that samples get close to the surface, which the upper limit alone would not.
        farthest = std::max(farthest, glm::length(inside));
        sphereSum += inside;
        surfaceSum += surface;
        circleSum += disc;
    }
    EXPECT_GT(farthest, 0.95f);
    // Directions must cancel out: a mean away from zero would show a bias to one side.
    EXPECT_LT(glm::length(sphereSum / float(n)), 0.05f);
    EXPECT_LT(glm::length(surfaceSum / float(n)), 0.05f);
    EXPECT_LT(glm::length(circleSum / float(n)), 0.05f);
}

} // namespace
