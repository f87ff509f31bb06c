/*
 * Checks the easing curves in three ways: against values worked out by hand, at both ends, and
 * against the tweeny library at 49 points in between. The hand table would show an error that both
 * implementations share, while the library covers far more of each curve than one or two samples
 * can. The test of the ends also sends each ease through its name and back. It loops up to
 * EaseCount, so a new ease is covered there by itself, but the two tables need a row added by
 * hand.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>
#include <tweeny/tweeny.h>

using namespace Platform;

namespace {

// One sample of a curve: at progress t the ease must give expected, which may lie outside 0 to 1
// for the back and elastic curves.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Worked out by hand from the curves' definitions.
TEST(EaseTest, KnownValues) {
    // The in-out rows sit at a quarter or three quarters, because halfway these curves give 0.5
    // whatever their power. InOutQuad gives 2 * 0.25 * 0.25 = 0.125 on the way in and 1 - 2 * 0.25
    // * 0.25 = 0.875 on the way out.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // The margin covers float rounding and the digits cut off in the table, such as 0.29289322 for
    // 1 - cos(45 degrees).
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndIsNamed) {
    // The cast below needs the enumerators to run from 0 to EaseCount - 1 without gaps.
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
        // EaseFromName gives an optional, and an empty one equals no ease, so a name that is not
        // found fails here too.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    EXPECT_EQ(EaseName(DefaultEase), "OutQuad");
    // A known name with more letters after it must be refused: matching the prefix OutQuad is not
    // enough.
    EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

// tweeny's curves as functions of t; it clamps its elastic curves near the ends and its expo
// curves miss 0 at t = 0, so the samples stay inside.
template <class E> float Tweeny(const E& easing, float t) {
    // Going from 0 to 1 makes the interpolated value the curve's own value. The easing is a
    // template parameter because tweeny gives each easing its own type.
    return easing.run(t, 0.0f, 1.0f);
}

TEST(EaseTest, MatchesTweeny) {
    using tweeny::easing;
    struct Pair {
        Ease ease;
        // The lambdas capture nothing, so they convert to plain function pointers and easings of
        // different types fit in one table.
        float (*reference)(float);
    };
    const Pair pairs[] = {
        {Ease::Linear, [](float t) { return Tweeny(easing::linear, t); }},
        {Ease::InQuad, [](float t) { return Tweeny(easing::quadraticIn, t); }},
        {Ease::OutQuad, [](float t) { return Tweeny(easing::quadraticOut, t); }},
        {Ease::InOutQuad, [](float t) { return Tweeny(easing::quadraticInOut, t); }},
        {Ease::InCubic, [](float t) { return Tweeny(easing::cubicIn, t); }},
        {Ease::OutCubic, [](float t) { return Tweeny(easing::cubicOut, t); }},
        {Ease::InOutCubic, [](float t) { return Tweeny(easing::cubicInOut, t); }},
        {Ease::InQuart, [](float t) { return Tweeny(easing::quarticIn, t); }},
        {Ease::OutQuart, [](float t) { return Tweeny(easing::quarticOut, t); }},
        {Ease::InOutQuart, [](float t) { return Tweeny(easing::quarticInOut, t); }},
        {Ease::InQuint, [](float t) { return Tweeny(easing::quinticIn, t); }},
        {Ease::OutQuint, [](float t) { return Tweeny(easing::quinticOut, t); }},
        {Ease::InOutQuint, [](float t) { return Tweeny(easing::quinticInOut, t); }},
        {Ease::InSine, [](float t) { return Tweeny(easing::sinusoidalIn, t); }},
        {Ease::OutSine, [](float t) { return Tweeny(easing::sinusoidalOut, t); }},
        {Ease::InOutSine, [](float t) { return Tweeny(easing::sinusoidalInOut, t); }},
        {Ease::InExpo, [](float t) { return Tweeny(easing::exponentialIn, t); }},
        {Ease::OutExpo, [](float t) { return Tweeny(easing::exponentialOut, t); }},
        {Ease::InOutExpo, [](float t) { return Tweeny(easing::exponentialInOut, t); }},
        {Ease::InCirc, [](float t) { return Tweeny(easing::circularIn, t); }},
        {Ease::OutCirc, [](float t) { return Tweeny(easing::circularOut, t); }},
        {Ease::InOutCirc, [](float t) { return Tweeny(easing::circularInOut, t); }},
        {Ease::InBack, [](float t) { return Tweeny(easing::backIn, t); }},
        {Ease::OutBack, [](float t) { return Tweeny(easing::backOut, t); }},
        {Ease::InOutBack, [](float t) { return Tweeny(easing::backInOut, t); }},
        {Ease::InElastic, [](float t) { return Tweeny(easing::elasticIn, t); }},
        {Ease::OutElastic, [](float t) { return Tweeny(easing::elasticOut, t); }},
        {Ease::InOutElastic, [](float t) { return Tweeny(easing::elasticInOut, t); }},
        {Ease::InBounce, [](float t) { return Tweeny(easing::bounceIn, t); }},
        {Ease::OutBounce, [](float t) { return Tweeny(easing::bounceOut, t); }},
        {Ease::InOutBounce, [](float t) { return Tweeny(easing::bounceInOut, t); }},
    };
    for (const auto& p : pairs)
        for (int i = 1; i < 50; ++i) {
            // i runs from 1 to 49, so t goes from 0.02 to 0.98.
            const float t = static_cast<float>(i) / 50.0f;
            // Wider than the margin of the hand table, since here both sides carry their own float
            // rounding.
            EXPECT_NEAR(Evaluate(p.ease, t), p.reference(t), 1e-5f) << EaseName(p.ease) << " at " << t;
        }
}

} // namespace
