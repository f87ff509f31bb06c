// Which point and spot lights a view is lit by when there are more than a draw takes.
#include "platform/render/LightSelection.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A 60° camera at `eye` looking along +Z, seeing from 0.3 m to 100 m.
Frustum ViewFrom(const Vector3& eye) {
    const Matrix4x4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    return Frustum(projection * glm::lookAtLH(eye, eye + Vectors::forward, Vectors::up));
}

std::vector<int> Indices(const std::vector<LocalLightPick>& picks) {
    std::vector<int> out;
    for (const LocalLightPick& p : picks)
        out.push_back(p.index);
    return out;
}

TEST(LightSelection, PicksWhatLightsMostOfTheViewNotWhatComesFirst) {
    const std::vector<LocalLight> lights = {
        {.position = {0, 0, 60}, .range = 5, .brightness = 1},       // 0: far down the view
        {.position = {0, 0, -12}, .range = 5, .brightness = 5},      // 1: behind, out of reach of the view
        {.position = {0, 0, 8}, .range = 5, .brightness = 1},        // 2
        {.position = {0, 0, 6}, .range = 5, .brightness = 0},        // 3: switched off
        {.position = {0, 0, 4}, .range = 5, .brightness = 1},        // 4: near
        {.position = {0, 0, 8}, .range = 15, .brightness = 1},       // 5: as far as 2, reaching further
        {.position = {40, 0, 10}, .range = 5, .brightness = 9},      // 6: off to the side
        {.position = {0, 0, -3}, .range = 5, .brightness = 1},       // 7: behind, the camera inside its reach
        {.position = {0, 0, 8}, .range = 5, .brightness = 0.5f},     // 8: as far as 2, dimmer
        SpotReach({0, 0, -1}, Vectors::back, 8, 30, 5),              // 9: a spot shining away from the view
        SpotReach({3, 0, -1}, Normalized({-1, 0, 1}), 8, 30, 0.3f)}; // 10: one shining into it
    const Frustum view = ViewFrom({0, 0, 0});
    std::vector<LocalLightPick> picks;

    PickLocalLights(lights, view, {0, 0, 0}, 3, picks);
    EXPECT_EQ(Indices(picks), (std::vector<int>{5, 4, 7}));
    for (const LocalLightPick& p : picks)
        EXPECT_FLOAT_EQ(p.weight, 1.0f) << "well ahead of light 2, the best left out";

    // Room for all that can be seen: none is dimmed, and nothing out of view comes in.
    PickLocalLights(lights, view, {0, 0, 0}, 8, picks);
    EXPECT_EQ(Indices(picks), (std::vector<int>{5, 4, 7, 2, 10, 8, 0}));
    for (const LocalLightPick& p : picks)
        EXPECT_FLOAT_EQ(p.weight, 1.0f);

    PickLocalLights(lights, view, {0, 0, 0}, 0, picks);
    EXPECT_TRUE(picks.empty());
}

// A spot is ranked by a sphere around its cone: it must hold all the cone lights (or a spot
// lighting the view could be dropped) and be no larger than the point light of the same range.
TEST(LightSelection, ASpotsSphereHoldsItsWholeConeNarrowOrWide) {
    const Vector3 apex(1, 2, 3);
    const Vector3 axis = Normalized({0.3f, -1, 0.2f});
    const Vector3 side = Normalized(glm::cross(axis, Vectors::right));
    const float range = 6.0f;
    for (const float half : {0.5f, 15.0f, 44.0f, 46.0f, 70.0f, 89.5f}) {
        const LocalLight reach = SpotReach(apex, axis, range, half, 1);
        EXPECT_LE(reach.range, range * 1.0001f) << half << "°";
        const Quaternion turn = glm::angleAxis(glm::radians(half), glm::cross(axis, side));
        const Vector3 rim = apex + (turn * axis) * range;
        for (const Vector3& p : {apex, apex + axis * range, rim, apex + (turn * axis) * (range * 0.5f)})
            EXPECT_LE(Distance(p, reach.position), reach.range * 1.0001f + 1e-4f) << half << "°";
    }
}

// The camera rides down a row of lamps, a centimetre a step: the choice keeps changing, yet no
// lamp's share of the light jumps from one step to the next, and never more lamps than the limit light the
// view.
TEST(LightSelection, LampsFadeInAndOutAsTheCameraRidesDownARow) {
    constexpr int Lamps = 24;
    constexpr int Limit = 4;
    std::vector<LocalLight> lights;
    for (int i = 0; i < Lamps; ++i)
        lights.push_back(
            {.position = {(i % 2) ? 1.5f : -1.5f, 5, 6.0f * i}, .range = 10, .brightness = 1.4f});
    std::vector<float> weight(Lamps, 0.0f), previous(Lamps, 0.0f);
    std::vector<LocalLightPick> picks;
    int changes = 0;
    float largestStep = 0.0f;
    std::vector<int> chosen, before;
    for (int step = 0; step <= 12000; ++step) {
        const Vector3 eye(0, 2.5f, -10.0f + 0.01f * step);
        PickLocalLights(lights, ViewFrom(eye), eye, Limit, picks);
        ASSERT_LE(picks.size(), static_cast<size_t>(Limit));
        std::fill(weight.begin(), weight.end(), 0.0f);
        for (const LocalLightPick& p : picks)
            weight[static_cast<size_t>(p.index)] = p.weight;
        chosen = Indices(picks);
        std::sort(chosen.begin(), chosen.end());
        if (step > 0) {
            changes += chosen != before ? 1 : 0;
            for (int i = 0; i < Lamps; ++i)
                largestStep = std::max(largestStep, std::fabs(weight[i] - previous[i]));
        }
        before = chosen;
        std::swap(weight, previous);
    }
    EXPECT_GT(changes, 10) << "the ride should move the choice along the row";
    EXPECT_LT(largestStep, 0.1f) << "a lamp popped in or out";
}

} // namespace
