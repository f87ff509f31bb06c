/*
 * Checks how TimeScalingSystem moves the global time scale and the physics step, called directly,
 * through channels and through a trigger volume. Tests start a change, tick the engine frame by
 * frame and read the static Time values. Transitions run on scaled time, so a change takes longer
 * in real time the slower the game runs, and many checks depend on which of the two clocks they
 * read. Slowing writes the scale and the step together, while a reset gives the step back only
 * when it ends.
 */
#include "GameFlowFixture.h"
#include "gameflow/SlowMotionTrigger.h"
#include "platform/engine/Accessibility.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <cmath>

using namespace GameFlowTest;
using Platform::Time;

namespace {

constexpr float Frame = Platform::Engine::TestFrame;

// Unlike the combo fixture, this one spawns no level, so no settle is running unless a test starts
// one.
class TimeScaling : public GameFlow {
protected:
    // The step that belongs to normal speed; the tests express each slowed step as a share of it.
    float start() const { return timeScaling->startFixedDeltaTime(); }
    // Ticks until `done` holds (at most `limit` seconds of real time); false if it never did.
    template <class F> bool TickUntil(F&& done, float limit = 10.0f) {
        // Counts frames of real time, so the limit holds even when the time scale is 0 and scaled
        // time stands still.
        for (int frames = 0; frames * Frame < limit; ++frames) {
            if (done()) return true;
            engine.Tick(Frame);
        }
        // Looks once more, since the last tick may be the one that got there.
        return done();
    }
};

} // namespace

// The three calls differ in what they leave to the content: nothing, the duration, or both the
// value (0.3) and the duration (0.4 s).
TEST_F(TimeScaling, SlowMotionMovesTheTimeScaleAndThePhysicsStepTogether) {
    EXPECT_FLOAT_EQ(start(), 0.02f);
    struct Case {
        const char* name;
        std::function<void()> call;
        float value;
    } cases[] = {
        {"explicit", [&] { timeScaling->SlowMotion(0.2f, 0.0f); }, 0.2f},
        {"content value and duration", [&] { timeScaling->SlowMotion(); }, 0.3f},
        {"content duration", [&] { timeScaling->SlowMotion(0.6f); }, 0.6f},
    };
    for (const Case& c : cases) {
        // The case before leaves time slowed, so the scale and the step are put back by hand.
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(start());
        c.call();
        engine.Tick(Frame);
        // Taken in scaled time. It bounds the wait to 2 s, so a change that stops short ends in a
        // failed check and not in an endless loop.
        const double began = engine.time().time;
        // Every step writes both, so the physics step tracks the scale all the way.
        while (std::abs(Time::timeScale() - c.value) > 1e-6f && engine.time().time - began < 2.0) {
            EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start() * Time::timeScale()) << c.name;
            engine.Tick(Frame);
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), c.value) << c.name;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start() * c.value) << c.name;
    }
    // A transition of 0 lands at the next update, not later.
    timeScaling->SlowMotion(0.25f, 0.0f);
    engine.Tick(Frame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.25f * start());
}

// With reduced motion on, a duration of 0 is stretched to MinimumEase, while 0.8 s is left as it
// is. The cases build on each other: the return starts from the 0.2 of the dip, and the last one
// from the 1 of the return.
TEST_F(TimeScaling, UnderReducedMotionASuddenChangeIsEasedOverAtLeastTheMinimum) {
    Platform::Accessibility::SetReducedMotion(true);
    struct Case {
        const char* name;
        std::function<void()> call;
        float target;
        float seconds; // scaled time the change should take
    } cases[] = {
        {"a dip at once", [&] { timeScaling->SlowMotion(0.2f, 0.0f); }, 0.2f,
         Platform::Accessibility::MinimumEase},
        {"a return at once", [&] { timeScaling->Reset(0.0f); }, 1.0f, Platform::Accessibility::MinimumEase},
        {"a longer change keeps its length", [&] { timeScaling->SlowMotion(0.5f, 0.8f); }, 0.5f, 0.8f},
    };
    for (const Case& c : cases) {
        const float from = Time::timeScale();
        c.call();
        engine.Tick(Frame);
        // After one frame, more than 5 % of the way has to be left. For the dip from 1 to 0.2 that
        // means the scale is still above 0.24, so it did not jump.
        EXPECT_GT(std::abs(Time::timeScale() - c.target), 0.05f * std::abs(from - c.target)) << c.name;
        const double began = engine.time().time;
        ASSERT_TRUE(TickUntil([&] { return std::abs(Time::timeScale() - c.target) < 1e-6f; })) << c.name;
        // Measured from after the first tick, hence the tolerance.
        EXPECT_NEAR(engine.time().time - began, c.seconds, 0.05) << c.name;
    }
}

// Each call against the content's values and against the asset's own defaults, under a
// non-linear content ease: how long it takes to reach its target (seconds of scaled time) and
// where it stands half-way.
TEST_F(TimeScaling, EachCallTakesItsDurationAlongTheContentEase) {
    // "Defaults" leaves out the value and the time, so its cases show the asset's own: 0.2 and 0.5
    // s.
    ASSERT_TRUE(db.LoadText("eased.json", R"({"assets": [
      {"type": "TimeScalingSystem", "name": "Eased", "_slowMotionValue": 0.3, "_transitionTime": 0.4,
       "_ease": "InQuad"},
      {"type": "TimeScalingSystem", "name": "Defaults", "_ease": "InQuad"}]})"));
    auto& eased = *db.Find<Norvane::Game::TimeScalingSystem>("Eased");
    auto& defaults = *db.Find<Norvane::Game::TimeScalingSystem>("Defaults");
    struct Case {
        const char* name;
        std::function<void()> call;
        float from, to, duration;
    } cases[] = {
        {"SlowMotion()", [&] { eased.SlowMotion(); }, 1.0f, 0.3f, 0.4f},
        {"SlowMotion(value)", [&] { eased.SlowMotion(0.6f); }, 1.0f, 0.6f, 0.4f},
        {"SlowMotion(value, duration)", [&] { eased.SlowMotion(0.5f, 0.8f); }, 1.0f, 0.5f, 0.8f},
        {"default SlowMotion()", [&] { defaults.SlowMotion(); }, 1.0f, 0.2f, 0.5f},
        {"default SlowMotion(value)", [&] { defaults.SlowMotion(0.6f); }, 1.0f, 0.6f, 0.5f},
        {"Reset()", [&] { eased.Reset(); }, 0.2f, 1.0f, 0.4f},
        {"Reset(duration)", [&] { eased.Reset(0.8f); }, 0.2f, 1.0f, 0.8f},
        {"default Reset()", [&] { defaults.Reset(); }, 0.2f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // Set directly, because a transition starts from whatever the scale is at the time.
        Time::SetTimeScale(c.from);
        c.call();
        const double began = engine.time().time;
        // -1 means not yet. If the target is not reached within 3 scaled seconds, reached stays at
        // -1 and the duration check fails.
        double reached = -1.0, halfWay = -1.0;
        float halfValue = 0.0f;
        while (reached < 0.0 && engine.time().time - began < 3.0) {
            engine.Tick(Frame);
            const double t = engine.time().time - began;
            // Takes the first frame at or past the middle and keeps its exact time, so the
            // expected value is worked out for that moment and not for the ideal half.
            if (halfWay < 0.0 && t >= c.duration / 2) halfWay = t, halfValue = Time::timeScale();
            if (std::abs(Time::timeScale() - c.to) < 1e-6f) reached = t;
        }
        EXPECT_NEAR(reached, c.duration, 2 * Frame) << c.name;
        // InQuad squares the progress. For SlowMotion(), half-way gives 1 - 0.7 * 0.25 = 0.825,
        // where a linear ease would stand at 0.65; the tolerance of 0.042 tells the two apart.
        const double progress = std::min(halfWay / c.duration, 1.0);
        EXPECT_NEAR(halfValue, c.from + (c.to - c.from) * progress * progress, 0.06 * std::abs(c.to - c.from))
            << c.name << " at " << halfWay << " s";
    }
}

// The end of a slow motion holds a dip for 0.1 scaled seconds and then starts a return to 1. A
// slow motion asked for during that hold has to cancel the waiting return, or time would speed up
// again in the middle of it.
TEST_F(TimeScaling, AKillSoonAfterASlowMotionEndKeepsItsSlowMotion) {
    for (float after : {0.0f, 0.05f, 0.09f}) {
        Channel("OnSlowMotionEnd").Invoke();
        engine.Advance(after);
        timeScaling->SlowMotion(0.3f, 0.0f); // the next kill, before the settle's return begins
        // 2 s at a scale of 0.3 is 0.6 scaled seconds, well past the point where the return would
        // have begun.
        engine.Advance(2.0f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f) << "slow motion " << after << " s after the end";
        // Back to normal speed, so each round starts alike.
        timeScaling->Reset(0.0f);
        engine.Advance(0.1f);
    }
}

TEST_F(TimeScaling, AResetStartsWhereTheSlowingHadGotToAndKeepsTheSlowedStepUntilItEnds) {
    timeScaling->SlowMotion(0.5f, 1.0f);
    // The slowing from 1 to 0.5 is linear, so 0.75 is its middle.
    ASSERT_TRUE(TickUntil([] { return Time::timeScale() <= 0.75f; }));
    const float reached = Time::timeScale();
    // About 0.015, three quarters of the normal 0.02.
    const float slowedStep = Time::fixedDeltaTime();
    EXPECT_FLOAT_EQ(slowedStep, start() * reached);
    timeScaling->Reset(1.0f);
    engine.Tick(Frame);
    // Linear over one scaled second: one frame moves it by at most a frame's worth.
    EXPECT_GE(Time::timeScale(), reached);
    EXPECT_LT(Time::timeScale(), reached + 0.02f);
    const double began = engine.time().time;
    while (Time::timeScale() < 1.0f && engine.time().time - began < 2.0) {
        // On the way back only the scale moves. The step stays at its slowed value and is restored
        // in one go at the end.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), slowedStep);
        engine.Tick(Frame);
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(engine.time().time - began, 1.0, 2 * Frame);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start());
}

// The step is restored by the reset's completion, so a reset that gets replaced never restores it.
// The slow motion that took over writes its own step, 0.4 * 0.02 = 0.008, and that value stays
// until a later reset runs to its end.
TEST_F(TimeScaling, AReplacedResetLeavesTheStepToTheNextCompletedOne) {
    timeScaling->SlowMotion(0.2f, 0.0f);
    engine.Tick(Frame);
    timeScaling->Reset(0.5f);
    // Stops part of the way, well before the reset's 0.5 scaled seconds are over.
    engine.AdvanceFrames(10);
    // Replaced half way: the completion that restores the step never runs.
    timeScaling->SlowMotion(0.4f, 0.0f);
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.4f * start());
    Channel("OnRestart").Invoke(); // Reset over the content's 0.4 s
    // At a scale of at most 1, 0.2 real seconds are at most 0.2 of the 0.4 scaled ones, so the
    // reset is surely still running.
    engine.Advance(0.2f);
    EXPECT_GT(Time::timeScale(), 0.4f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.4f * start());
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start());
}

// Start times scale would give a step of 0 here, so the step may follow the scale down only as far
// as some positive value.
TEST_F(TimeScaling, FreezingKeepsAPositivePhysicsStep) {
    timeScaling->SlowMotion(0.0f, 0.0f);
    engine.AdvanceFrames(3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_GT(Time::fixedDeltaTime(), 0.0f);
}

TEST_F(TimeScaling, SlowMotionEndDipsToAFifthThenEasesBackAndRestoresGravity) {
    Channel("OnSlowMotionStart").Invoke();
    // The value comes from the content's _gravity; the end of slow motion puts back the usual
    // -9.81 at once, without an ease.
    EXPECT_EQ(Platform::Physics::gravity(), Platform::Vector3(0.0f, -2.5f, 0.0f));

    Channel("OnSlowMotionEnd").Invoke();
    EXPECT_EQ(Platform::Physics::gravity(), Platform::Vector3(0.0f, -9.81f, 0.0f));
    // Both clocks are noted at the raise, because the hold is counted in scaled time but felt in
    // real time.
    const double raised = engine.time().time;
    const double realRaised = engine.time().unscaledTime;
    engine.Tick(Frame);
    // The dip has no transition: it is complete after a single tick.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.2f * start());
    // The scale rests at exactly 0.2 during the hold, so the first value above it marks the start
    // of the return.
    ASSERT_TRUE(TickUntil([] { return Time::timeScale() > 0.2f; }));
    // 0.1 s of scaled time: the first frame still at full speed, the rest at a fifth of it.
    EXPECT_NEAR(engine.time().time - raised, 0.1, 2 * Frame);
    // The first frame gives a full frame of scaled time, the rest a fifth as much. With frames of
    // 1/60 s that is 0.017 + 0.083 / 0.2, about 0.43 s.
    EXPECT_NEAR(engine.time().unscaledTime - realRaised, Frame + (0.1 - Frame) / 0.2, 2 * Frame);
    const double returning = engine.time().time;
    ASSERT_TRUE(TickUntil([] { return Time::timeScale() == 1.0f; }));
    // The return takes 0.5 scaled seconds, and the step is back in the same frame in which the
    // scale reaches 1.
    EXPECT_NEAR(engine.time().time - returning, 0.5, 2 * Frame);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start());
}

// Each case starts a settle while another is still under way. Whichever one wins, both the scale
// and the step have to come back to normal.
TEST_F(TimeScaling, BackToBackSettlesEndAtNormalSpeed) {
    struct Case {
        const char* name;
        std::function<void()> raise;
    } cases[] = {
        {"two slow-motion ends",
         [&] {
             Channel("OnSlowMotionEnd").Invoke();
             // Three frames keep the second raise inside the first one's hold.
             engine.AdvanceFrames(3);
             Channel("OnSlowMotionEnd").Invoke();
         }},
        // A spawn raises level-spawned, then slow-motion end: two settles at once.
        {"a level spawn", [&] { handler->SpawnLevel(-1); }},
        {"an end during the first settle's return",
         [&] {
             Channel("OnSlowMotionEnd").Invoke();
             // By 0.7 s the hold is over and the return, which takes more than 0.5 real seconds,
             // has not finished.
             engine.Advance(0.7f);
             Channel("OnSlowMotionEnd").Invoke();
         }},
    };
    for (const Case& c : cases) {
        c.raise();
        engine.Tick(Frame);
        // Makes sure the raise did slow time; otherwise the checks after it would pass without a
        // settle.
        EXPECT_LT(Time::timeScale(), 1.0f) << c.name;
        // Hold and return add up to 0.6 scaled seconds, which even at a fifth of the speed take 3
        // s.
        engine.Advance(4.0f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.name;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start()) << c.name;
    }
}

TEST_F(TimeScaling, TheSlowMotionVolumeSlowsThePlayerOnly) {
    ASSERT_TRUE(db.LoadText("volume.json", R"({"type": "Template", "name": "Volume",
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
                        { "type": "SlowMotionTrigger", "_timeScalingSystem": "@TimeScaling",
                          "_value": 0.5, "_transitionDuration": 0, "_resetDuration": 0.3 } ]})"));
    // The same walk twice, with only the tag changed. The untagged one goes first and must leave
    // the scale at 1.
    for (const char* tag : {"Untagged", "Player"}) {
        Platform::Scene& scene = engine.scene();
        Platform::SceneObject& volume = scene.Instantiate(*db.FindTemplate("Volume")->root());
        Platform::SceneObject& walker = scene.CreateObject("Walker");
        walker.SetTag(tag);
        // The box reaches from z = -1 to 1 and the sphere has a radius of 0.25. At 5 units a
        // second it touches after 1.75 units, 0.35 s, and is out again after another 2.5 units,
        // 0.5 scaled seconds.
        walker.transform().SetPosition({0.0f, 0.0f, -3.0f});
        walker.AddComponent<Platform::SphereCollider>().SetRadius(0.25f);
        auto& body = walker.AddComponent<Platform::Rigidbody>();
        // Keeps the walk straight, so the body does not fall past the volume.
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, 0.0f, 5.0f});

        std::vector<float> scales;
        for (int i = 0; i < 240; ++i) {
            engine.Tick(Frame);
            // Stores a scale only when it differs from the one before, so the list holds the
            // changes and not the frames.
            if (scales.empty() || scales.back() != Time::timeScale()) scales.push_back(Time::timeScale());
        }
        // Removed at once, so that the second pass meets only its own volume and walker.
        scene.DestroyImmediate(volume);
        scene.DestroyImmediate(walker);
        if (std::string(tag) != "Player") {
            EXPECT_EQ(scales, std::vector<float>{1.0f});
            continue;
        }
        // In: straight to 0.5. Out: an eased climb back to 1.
        ASSERT_GE(scales.size(), 4u);
        // Full speed before entry, then 0.5 with nothing in between, because _transitionDuration
        // is 0.
        EXPECT_FLOAT_EQ(scales[0], 1.0f);
        EXPECT_FLOAT_EQ(scales[1], 0.5f);
        EXPECT_GT(scales[2], 0.5f);
        EXPECT_LT(scales[2], 1.0f);
        EXPECT_FLOAT_EQ(scales.back(), 1.0f);
        // A linear climb of 0.5 over 0.3 scaled seconds, in frames of at least half a frame.
        EXPECT_GE(scales.size(), 2u + static_cast<size_t>(0.3f / Frame) - 2);
        // The reset on leaving ran to its end, which is what restores the step.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), start());
    }
}
