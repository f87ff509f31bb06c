/*
 * Runs tweens inside a real engine and checks what they write, when they end and which callbacks
 * fire. A test starts a tween through Tweens, configures it with chained setters, moves time on
 * with Advance (seconds) or AdvanceFrames (60 frames to the second), then looks at the target
 * value and the Tween handle. Nothing is written until time moves, so the setters may come in the
 * same statement as the creation. Getters, setters and callbacks mostly capture locals by
 * reference, so a tween has to end or be killed before time moves on without those locals.
 */
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own engine and no tween
// carries over from the test before.
class TweenTest : public ::testing::Test {
protected:
    void AdvanceFrames(int frames) { engine.AdvanceFrames(frames); }

    // A float tween from `value` (read at start) to `end`.
    Tween FloatTo(float& value, float end, float duration) {
        // Both lambdas hold a reference to value, so it must stay alive and in place for as long
        // as the tween can still be updated.
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    // Must be declared before scene, which is initialized from it.
    Engine engine;
    Scene& scene = engine.scene();
};

// Compares each component by itself, so a failure shows which axis is off; what labels the check
// in the output.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistanceAtStart) {
    // seconds is the distance divided by the speed that make passes where a duration would
    // otherwise go.
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        float seconds;
    };
    // Starting from the origin the legs are 3 and 4 long, so 7 units at 7 per second take 1 s. The
    // straight line to the last point would be only 5.
    const std::vector<Vector3> corner{{0, 0, 3}, {4, 0, 3}};
    const Case cases[] = {
        {"move 10 at 5/s",
         [](Transform& t) {
             return Tweens::Move(t, {10, 0, 0}, 5.0f);
         },
         2.0f},
        {"turn 90 at 45 deg/s",
         [](Transform& t) {
             return Tweens::LocalRotate(t, Vector3{0, 90, 0}, 45.0f);
         },
         2.0f},
        {"relative turn 270 at 90 deg/s",
         [](Transform& t) {
             // Relative turns go the whole 270 degrees, 3 s at 90 per second. The shortest way
             // would be 90 degrees and take 1 s.
             return Tweens::LocalRotate(t, Vector3{0, 270, 0}, 90.0f, RotateMode::Relative);
         },
         3.0f},
        {"path 3 + 4 at 7/s", [&](Transform& t) { return Tweens::Path(t, corner, 7.0f); }, 1.0f},
        {"no distance",
         [](Transform& t) {
             // The target is where the object already stands, so the duration comes out as 0 and
             // the tween must end in its first frame.
             return Tweens::Move(t, {0, 0, 0}, 5.0f);
         },
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = scene.CreateObject(c.name);
        Tween tween = c.make(object.transform()).SetSpeedBased().SetEase(Ease::Linear);
        // The distance depends on the start value, which is read only when the tween starts, so
        // the duration cannot be known yet.
        EXPECT_EQ(tween.Duration(), 0.0f) << "unknown before it starts";
        const int frames = static_cast<int>(std::lround(c.seconds * 60.0f));
        if (frames > 0) {
            AdvanceFrames(1);
            EXPECT_NEAR(tween.Duration(), c.seconds, 1e-4f);
            // With the frame above this makes frames - 1 in all, 119 of 120 for a 2 s case. The
            // two frames after the check go one past the end, which leaves room for rounding in
            // the summed frame times.
            AdvanceFrames(frames - 2);
            EXPECT_TRUE(tween.IsActive()) << "a frame before its time";
            AdvanceFrames(2);
        } else {
            AdvanceFrames(1);
        }
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EveryValueTypeReachesItsMidpoint) {
    // Has one field for each value type that can be tweened, with start values chosen so that the
    // midpoint differs from both ends.
    struct Owner : Object {
        float f = 1.0f;
        Vector2 v2{0.0f, 2.0f};
        Vector3 v3{0.0f, 0.0f, 4.0f};
        Color color{1.0f, 0.0f, 0.0f, 1.0f};
        Quaternion q = QuaternionIdentity;
    } owner;
    float progress = -1.0f;
    Tweens::Property(owner, owner.f, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Property(owner, owner.v2, Vector2{2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::Property(owner, owner.v3, Vector3{2.0f, -2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::Property(owner, owner.color, Color{0.0f, 1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // The quaternion goes through a getter and a setter, with owner passed first, so this form of
    // To is covered beside Property.
    Tweens::To(
        owner, [&] { return owner.q; }, [&](const Quaternion& q) { owner.q = q; }, Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::FromTo(10.0f, 20.0f, 1.0f, [&](float p) { progress = p; }).SetEase(Ease::Linear);
    // Half of the 1 s duration with a linear ease, so each value must be the mean of its ends: 1
    // and 3 give 2, 10 and 20 give 15.
    engine.Advance(0.5f);
    EXPECT_NEAR(owner.f, 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(owner.v2, Vector2{1.0f, 1.0f}), 0.0f, 1e-4f);
    ExpectNear(owner.v3, {1.0f, -1.0f, 2.0f}, 1e-4f, "Vector3");
    EXPECT_NEAR(glm::distance(owner.color, Color{0.5f, 0.5f, 0.0f, 0.5f}), 0.0f, 1e-4f);
    EXPECT_NEAR(Angle(owner.q, Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(progress, 15.0f, 1e-3f);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
    float value = 0.0f;
    int completed = 0, killed = 0;
    Tween tween =
        FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
            ++killed;
        });
    engine.Advance(0.5f);
    // Kill without an argument leaves the value at 5, half of 10, and calls OnKill but not
    // OnComplete.
    tween.Kill();
    const float stoppedAt = value;
    EXPECT_NEAR(stoppedAt, 5.0f, 1e-3f);
    engine.Advance(1.0f);
    // Exact comparison on purpose: a dead tween must not write at all, not even a value close to
    // the old one.
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tween.IsActive());
    // The engine has had updates since the kill, so the tween must be gone from its count as well
    // as dead to its handle.
    EXPECT_EQ(engine.tweens().Count(), 0u);

    // A dead handle ignores everything.
    tween.Kill(true);
    tween.Complete();
    tween.Play();
    // Setters on a dead handle must still return something that can be chained.
    tween.SetTimeScale(3.0f).SetEase(Ease::OutBounce);
    engine.Advance(0.1f);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, KillWithCompletionLandsOnTheEndOfTheLastLoop) {
    float value = 1.0f;
    int completed = 0;
    // Still in its delay: completing reads the start value first.
    Tween tween =
        FloatTo(value, 2.0f, 1.0f).SetDelay(5.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] {
            ++completed;
        });
    engine.Advance(0.5f);
    // Each loop adds 2 - 1 = 1 to the start value of 1, so the end of the third loop is 1 + 3 * 1
    // = 4, not the 2 given as the end.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompletingFromItsOwnUpdateEndsItOnce) {
    float value = 0.0f;
    int updates = 0, completed = 0;
    // Declared before it is assigned because the OnUpdate lambda refers to it. The callback first
    // runs in a later update, when the handle is already set.
    Tween tween;
    tween = FloatTo(value, 3.0f, 1.0f)
                .OnUpdate([&] {
                    ++updates;
                    tween.Complete();
                })
                .OnComplete([&] { ++completed; });
    // The first frame completes the tween from inside its own callback. The other two show that
    // neither callback runs a second time.
    AdvanceFrames(3);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    // A paused tween counts as active but not as playing; IsActive turns false only once it has
    // ended or been killed.
    EXPECT_FALSE(tween.IsPlaying());
    engine.Advance(2.0f);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    engine.Advance(0.5f);
    // The 2 s spent paused do not count: 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    // A row is one looping tween from 0 to 1 with 1 s per loop; end is the value it must be left
    // with once all loops are done.
    struct Case {
        LoopType type;
        Ease ease;
        int loops;
        float at[3]; // values at 0.5 s, 1.25 s, 2.5 s
        float end;
    };
    // At 1.25 s a tween is a quarter into its second loop: restart gives 0.25, yoyo comes back
    // down to 0.75, incremental adds to the finished loop and gives 1.25. The yoyo of two loops is
    // over at 2 s, back at 0, so it still reads 0 at 2.5 s.
    const Case cases[] = {
        {LoopType::Restart, Ease::Linear, 3, {0.5f, 0.25f, 0.5f}, 1.0f},
        {LoopType::Yoyo, Ease::Linear, 3, {0.5f, 0.75f, 0.5f}, 1.0f},
        {LoopType::Yoyo, Ease::Linear, 2, {0.5f, 0.75f, 0.0f}, 0.0f},
        // The way back plays the curve backwards: a quarter into it is OutQuad(0.75).
        {LoopType::Yoyo, Ease::OutQuad, 3, {0.75f, 0.9375f, 0.75f}, 1.0f},
        {LoopType::Incremental, Ease::Linear, 3, {0.5f, 1.25f, 2.5f}, 3.0f},
    };
    for (const auto& c : cases) {
        // Puts the loop type in the tens and the loop count in the units.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float value = 0.0f;
        int completed = 0;
        Tween tween = FloatTo(value, 1.0f, 1.0f).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        engine.Advance(0.5f);
        EXPECT_NEAR(value, c.at[0], 1e-4f);
        engine.Advance(0.75f);
        EXPECT_NEAR(value, c.at[1], 1e-4f);
        engine.Advance(1.25f);
        EXPECT_NEAR(value, c.at[2], 1e-4f);
        // Three loops need 0.5 s more after the 2.5 s already run, and 0.1 s is added as a margin.
        // Two loops are finished by now.
        if (c.loops > 2) engine.Advance(c.loops - 2.5f + 0.1f);
        EXPECT_FLOAT_EQ(value, c.end);
        // OnComplete belongs to the whole tween, so it fires once and not at the end of each loop.
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessIncrementalRelativeMoveKeepsGoing) {
    auto& enemy = scene.CreateObject("enemy");
    // The offset is 1 unit long at 2 units per second, so a loop lasts 0.5 s. After 10.25 s that
    // makes 20.5 loops: 20 completed and z at 20.5.
    Tween tween = Tweens::Move(enemy.transform(), Vectors::forward, 2.0f)
                      .SetRelative()
                      .SetSpeedBased()
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental);
    engine.Advance(10.25f);
    EXPECT_NEAR(enemy.transform().position().z, 20.5f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.CompletedLoops(), 20);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrTurnByTheAngles) {
    auto& shortest = scene.CreateObject("shortest");
    auto& relative = scene.CreateObject("relative");
    // 270 degrees is the same orientation as -90, so the default mode turns the other way round.
    Tweens::LocalRotate(shortest.transform(), Vector3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalRotate(relative.transform(), Vector3{0, 270, 0}, 1.0f, RotateMode::Relative)
        .SetEase(Ease::Linear);
    engine.Advance(0.5f);
    // Half of -90 against half of +270.
    ExpectNear(shortest.transform().forward(), Euler(0, -45, 0) * Vectors::forward, 1e-3f, "shortest");
    ExpectNear(relative.transform().forward(), Euler(0, 135, 0) * Vectors::forward, 1e-3f, "relative");

    // A fan: a full turn per loop, on and on.
    auto& fan = scene.CreateObject("fan");
    // A turn of 360 degrees ends in the orientation it began with, so blending between the two
    // orientations would not move at all; the angle itself has to be tweened. After 3.25 turns the
    // quarter left over turns forward into right.
    Tweens::LocalRotate(fan.transform(), Vector3{0, 360, 0}, 1.0f, RotateMode::Relative)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    engine.Advance(3.25f);
    ExpectNear(fan.transform().forward(), Vectors::right, 1e-3f, "fan after 3.25 turns");
}

// Its value lives inside a scene object, so lambdas that refer to it must not run once the object
// is gone.
struct Holder : Component {
    float value = 0.0f;
};

TEST_F(TweenTest, LinkedTweenDiesWithItsObjectWithoutCallbacks) {
    auto& object = scene.CreateObject("owner");
    auto& holder = object.AddComponent<Holder>();
    int updates = 0, completed = 0, killed = 0;
    Tween tween =
        Tweens::To([&holder] { return holder.value; }, [&holder](float v) { holder.value = v; }, 1.0f, 1.0f)
            .SetLink(object)
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { ++completed; })
            .OnKill([&] { ++killed; });
    engine.Advance(0.25f);
    const int updatesBefore = updates;
    EXPECT_GT(updatesBefore, 0);
    // Destroy takes effect only after the next frame has run its tweens, so one more update is
    // counted. After that the link drops the tween without calling OnComplete or OnKill.
    scene.Destroy(object);
    engine.Advance(1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(updates, updatesBefore + 1) << "the frame of Destroy still runs it; none after";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST_F(TweenTest, TransformTweensNeverTouchADestroyedObject) {
    auto& object = scene.CreateObject("target");
    int completed = 0;
    // No SetLink here: tweens made from a transform must notice by themselves that their object is
    // gone.
    Tween move = Tweens::Move(object.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    const std::vector<Vector3> points{{0, 0, 1}};
    // Still waiting in its delay when the object goes at 0.25 s, while move is already running, so
    // both states are covered.
    Tween path = Tweens::Path(object.transform(), points, 1.0f).SetDelay(0.5f);
    engine.Advance(0.25f);
    // Frees the object at once, without the extra frame that Destroy allows.
    scene.DestroyImmediate(object);
    // Under AddressSanitizer a write through the freed transform would fail here.
    engine.Advance(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(path.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ZeroLengthTweensLandOnTheirEndAtTheNextUpdate) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float end;
    };
    // From 1 to 4 a loop adds 3, so three increments end on 1 + 3 * 3 = 10, and two yoyos end back
    // on 1. An endless tween of zero length would never use up its loops, so it lands on the end
    // value and completes once.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, 4.0f},
        {"three increments", 3, LoopType::Incremental, 10.0f},
        {"two yoyos", 2, LoopType::Yoyo, 1.0f},
        {"endless", -1, LoopType::Restart, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 1.0f;
        int completed = 0;
        Tween tween = FloatTo(value, 4.0f, 0.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        EXPECT_EQ(value, 1.0f) << "nothing happens before the update";
        AdvanceFrames(1);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Advance(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 2.0f; // changed during the delay: the tween starts from here
    // The first 0.25 s uses up the delay and 0.5 s is left for the tween. Halfway from 2 to 10 is
    // 2 + 8 * 0.5 = 6; a start value read at creation would give 5.
    engine.Advance(0.25f + 0.5f);
    EXPECT_NEAR(value, 6.0f, 1e-3f);
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, OwnTimeScaleAndUnscaledUpdateUnderSlowMotion) {
    struct Case {
        const char* name;
        bool unscaled;
        float ownScale;
        float realSeconds; // to run a 1 s tween at a time scale of 0.2
    };
    // Real time is 1 s divided by the scales that apply: 1 / (0.2 * 2) = 2.5 s when scaled with an
    // own scale of 2, 1 / 0.5 = 2 s when unscaled with 0.5. SetUpdate(true) leaves out the global
    // scale but not the tween's own.
    const Case cases[] = {
        {"scaled", false, 1.0f, 5.0f},
        {"scaled, own scale 2", false, 2.0f, 2.5f},
        {"unscaled", true, 1.0f, 1.0f},
        {"unscaled, own scale 0.5", true, 0.5f, 2.0f},
    };
    Time::SetTimeScale(0.2f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        Tween tween =
            FloatTo(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(c.unscaled).SetTimeScale(c.ownScale);
        const int frames = static_cast<int>(std::lround(c.realSeconds * 60.0f));
        AdvanceFrames(frames / 2);
        EXPECT_NEAR(value, 0.5f, 1e-3f);
        // Brings the total to frames - 1, such as 299 of 300 in the first case; the two frames
        // below then go one past the end.
        AdvanceFrames(frames - frames / 2 - 1);
        EXPECT_TRUE(tween.IsActive()) << "a frame before its time";
        AdvanceFrames(2);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FLOAT_EQ(value, 1.0f);
    }
}

TEST_F(TweenTest, TimeScaleTweenSlowsAnotherTween) {
    float value = 0.0f;
    // Moves 1 unit per second, so value reads directly as the seconds the walk has covered.
    Tween walk = FloatTo(value, 100.0f, 100.0f).SetEase(Ease::Linear);
    // The scale falls evenly from 1 to 0 and averages 0.5 over the second. It changes in steps of
    // a frame, which shifts the sum by about half a frame, 0.008, hence the wide margin on value
    // below.
    Tweens::TimeScale(walk, 0.0f, 1.0f).SetEase(Ease::Linear);
    engine.Advance(1.0f);
    EXPECT_EQ(walk.timeScale(), 0.0f);
    // Over the eased-out second the walk covered half a second's worth.
    EXPECT_NEAR(value, 0.5f, 0.02f);
    const float stopped = value;
    engine.Advance(1.0f);
    EXPECT_EQ(value, stopped);
}

TEST_F(TweenTest, PathLooksAheadAndLocksAxes) {
    auto& walker = scene.CreateObject("walker");
    const std::vector<Vector3> corner{{0, 0, 10}, {10, 0, 10}};
    // The path starts at the walker's position, so both legs are 10 long and 20 units in 2 s make
    // 10 per second. At 0.25 s it is 2.5 along the first leg, at 1.5 s it is 5 along the second.
    Tween tween = Tweens::Path(walker.transform(), corner, 2.0f, {.lookAhead = 0.01f}).SetEase(Ease::Linear);
    engine.Advance(0.25f);
    ExpectNear(walker.transform().position(), {0, 0, 2.5f}, 1e-3f, "first leg");
    ExpectNear(walker.transform().forward(), Vectors::forward, 1e-3f, "first leg");
    engine.Advance(1.25f);
    ExpectNear(walker.transform().position(), {5, 0, 10}, 1e-3f, "second leg");
    ExpectNear(walker.transform().forward(), Vectors::right, 1e-3f, "second leg");
    engine.Advance(0.5f);
    EXPECT_FALSE(tween.IsActive());
    ExpectNear(walker.transform().position(), {10, 0, 10}, 1e-4f, "end");
    ExpectNear(walker.transform().forward(), Vectors::right, 1e-3f, "at the end it keeps the last heading");

    // Up a slope: with pitch locked the walker stays upright.
    struct Case {
        Axis lock;
        Vector3 forward;
    };
    // The slope rises as much as it goes forward, so its unit direction is (0, h, h).
    const float h = std::sqrt(0.5f);
    const Case cases[] = {{Axis::None, {0, h, h}}, {Axis::X, {0, 0, 1}}};
    for (const auto& c : cases) {
        auto& climber = scene.CreateObject("climber");
        const std::vector<Vector3> slope{{0, 10, 10}};
        // No ease is set because it does not matter here: the path is one straight leg and has the
        // same heading wherever the climber is on it.
        Tweens::Path(climber.transform(), slope, 1.0f, {.lookAhead = 0.01f, .lockRotation = c.lock});
        engine.Advance(0.5f);
        ExpectNear(climber.transform().forward(), c.forward, 1e-3f, c.lock == Axis::X ? "locked" : "free");
    }
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
    // With full elasticity the value swings to both sides of the start; with none it only ever
    // moves out in the direction of the punch and back.
    struct Case {
        float elasticity;
        bool dipsBelowStart;
    };
    for (const auto& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        auto& object = scene.CreateObject("punched");
        object.transform().SetLocalScale(Vector3(2.0f));
        // Outside the range the scale can reach, 1.5 to 2.5, so the first update replaces both.
        float highest = 0.0f, lowest = 10.0f;
        Tween tween = Tweens::PunchScale(object.transform(), Vector3(0.5f), 1.0f, 10, c.elasticity)
                          .SetEase(Ease::Linear)
                          .OnUpdate([&] {
                              highest = std::max(highest, object.transform().localScale().x);
                              lowest = std::min(lowest, object.transform().localScale().x);
                          });
        engine.Advance(1.0f);
        EXPECT_FALSE(tween.IsActive());
        ExpectNear(object.transform().localScale(), Vector3(2.0f), 1e-6f, "back where it began");
        // Start 2 plus punch 0.5 gives 2.5 as the limit; reaching 2.4 shows that the first swing
        // uses nearly all of the punch.
        EXPECT_GT(highest, 2.4f);
        EXPECT_LE(highest, 2.5f);
        if (c.dipsBelowStart)
            EXPECT_LT(lowest, 1.7f);
        else
            EXPECT_GE(lowest, 2.0f);
    }
}

TEST_F(TweenTest, OldHandlesDoNotReachAReusedSlot) {
    float a = 0.0f, b = 0.0f;
    Tween first = FloatTo(a, 1.0f, 1.0f);
    first.Kill();
    AdvanceFrames(1); // the slot goes back to the pool
    // May take over the slot that first used, so the slot alone cannot tell the two handles apart.
    // The old handle must neither stop nor pause the new tween.
    Tween second = FloatTo(b, 1.0f, 1.0f);
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_NE(first, second);

    // A handle outliving its engine is dead, not dangling.
    Tween orphan;
    {
        // A tween started while this engine lives belongs to it and not to the fixture's engine. c
        // is destroyed before inner, so taking the engine down must not call the setter.
        Engine inner;
        float c = 0.0f;
        orphan = FloatTo(c, 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(TweenTest, EveryEaseDrivesItsTweenBothWaysOfAYoyo) {
    // The per-frame pass evaluates the curves apart from Evaluate; both must agree.
    std::vector<float> values(EaseCount, 0.0f);
    std::vector<Tween> tweens;
    for (int e = 0; e < EaseCount; ++e)
        tweens.push_back(
            FloatTo(values[e], 1.0f, 1.0f).SetEase(static_cast<Ease>(e)).SetLoops(2, LoopType::Yoyo));
    for (const bool back : {false, true}) {
        // 20 frames reach a third of the way out. 60 more make 80 in all, a third of the way into
        // the loop back, where the curve is read at 1 - 1/3.
        AdvanceFrames(back ? 60 : 20);
        for (int e = 0; e < EaseCount; ++e) {
            // Elapsed counts within the current loop, and with a duration of 1 s it is also the
            // progress that Evaluate takes.
            const float t = tweens[e].Elapsed();
            EXPECT_NEAR(values[e], Evaluate(static_cast<Ease>(e), back ? 1.0f - t : t), 1e-5f)
                << EaseName(static_cast<Ease>(e)) << (back ? " on the way back" : "");
        }
    }
}

TEST_F(TweenTest, OfTwoTweensOnOneValueTheLaterCreatedWritesLast) {
    // Clocks advance grouped by ease, values are written in creation order: neither the
    // ease, a change of ease on the way, nor the value type may change who wins.
    struct Case {
        const char* name;
        Ease first, second;
        bool reEase; // the earlier tween changes its ease after both started
    };
    const Case cases[] = {
        {"same ease", Ease::Linear, Ease::Linear, false},
        {"earlier tween's ease passes later", Ease::OutBounce, Ease::Linear, false},
        {"later tween's ease passes first", Ease::Linear, Ease::OutBounce, false},
        {"ease changed while running", Ease::InQuad, Ease::InQuad, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        Tween earlier = FloatTo(value, -10.0f, 1.0f).SetEase(c.first);
        FloatTo(value, 10.0f, 1.0f).SetEase(c.second);
        AdvanceFrames(2);
        if (c.reEase) earlier.SetEase(Ease::Linear);
        AdvanceFrames(10);
        // The earlier tween pulls towards -10 and the later one towards 10, so the sign alone
        // tells who wrote last.
        EXPECT_GT(value, 0.0f);
        // Both tweens are only 12 of 60 frames in and refer to value, which goes away at the end
        // of this pass of the loop.
        engine.tweens().KillAll();
    }

    // A Vector2 tween on a point and a later float tween on its x: x is the float's.
    Vector2 point{0.0f, 0.0f};
    Tweens::To([&] { return point; }, [&](const Vector2& p) { point = p; }, Vector2{-10.0f, -10.0f}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return point.x; }, [&](float x) { point.x = x; }, 10.0f, 1.0f).SetEase(Ease::OutCubic);
    AdvanceFrames(12);
    // The point's tween writes x as well and would leave it negative. That y is negative shows
    // that it did run.
    EXPECT_GT(point.x, 0.0f);
    EXPECT_LT(point.y, 0.0f);
}

TEST_F(TweenTest, KillFromACallbackStopsALaterWriteAndReEasingKeepsTheTime) {
    // A callback that kills a later tween stops its write in the same frame; one that slows
    // a running tween down keeps it where it stands.
    float killed = 0.0f, slowed = 0.0f, driver = 0.0f;
    Tween victim, runner;
    // Created first, so its callback runs before the victim's value is written in the same frame.
    FloatTo(driver, 1.0f, 1.0f).OnUpdate([&] {
        if (driver > 0.2f) victim.Kill();
    });
    victim = FloatTo(killed, 1.0f, 1.0f).SetEase(Ease::Linear);
    runner = FloatTo(slowed, 1.0f, 1.0f).SetEase(Ease::Linear);
    float before = 0.0f;
    // before is taken ahead of each frame, so when the loop ends it holds the value from just
    // before the frame that killed the victim.
    while (victim.IsActive()) {
        before = killed;
        AdvanceFrames(1);
    }
    EXPECT_EQ(killed, before) << "no write in the frame of its kill";
    const float elapsed = runner.Elapsed();
    runner.SetTimeScale(0.0f);
    AdvanceFrames(5);
    EXPECT_EQ(runner.Elapsed(), elapsed);
    runner.SetTimeScale(1.0f).SetEase(Ease::InQuad);
    AdvanceFrames(1);
    // The runner was frozen for five frames, so only the one frame since then is added to elapsed.
    // The new curve applies from the start of the tween, not from the point where the ease
    // changed.
    EXPECT_NEAR(slowed, Evaluate(Ease::InQuad, elapsed + 1.0f / 60.0f), 1e-4f)
        << "the ease moved, not the time";
}

TEST_F(TweenTest, CapturesDieWhenTheirTweenIsReleased) {
    // Setters of any size: small ones sit in the slot, large ones on the heap.
    auto token = std::make_shared<int>(0);
    struct Case {
        const char* name;
        std::function<Tween()> make;
    };
    float value = 0.0f;
    // The outer lambdas take the token by reference and do not raise the count themselves; only
    // the captures handed to a tween do.
    const Case cases[] = {
        {"small setter",
         [&] {
             return Tweens::To([&] { return value; }, [&value, token](float v) { value = v + *token; }, 1.0f,
                               0.5f);
         }},
        {"large setter",
         [&] {
             // 48 bytes that make the setter large. The zeros, like the zero in the token, leave
             // the value written unchanged.
             std::array<double, 6> padding{};
             return Tweens::To(
                 [&] { return value; },
                 [&value, token, padding](float v) { value = v + static_cast<float>(padding[0]); }, 1.0f,
                 0.5f);
         }},
        {"getter and callbacks",
         [&] {
             return Tweens::To([&value, token] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                 .OnUpdate([token] {})
                 .OnComplete([token] {})
                 .OnKill([token] {});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween = c.make();
        EXPECT_GT(token.use_count(), 1);
        // 0.5 s is 30 frames, and one more is a margin for rounding.
        AdvanceFrames(31);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FLOAT_EQ(value, 1.0f);
        // The tween has ended, but its captures need not be released before the next update.
        AdvanceFrames(1);
        EXPECT_EQ(token.use_count(), 1);
        // The next case must again have a distance to cover, or it would pass without writing
        // anything.
        value = 0.0f;
    }
    {
        Engine inner;
        // The handles are thrown away; a tween keeps running without one, since the engine owns
        // it.
        for (const auto& c : cases)
            c.make();
        inner.AdvanceFrames(1);
        EXPECT_GT(token.use_count(), 1);
    }
    EXPECT_EQ(token.use_count(), 1) << "an engine going away releases its running tweens";
}

TEST_F(TweenTest, TweensStartedInCallbacksRunFromTheNextUpdate) {
    float value = 0.0f;
    Tween next;
    // Zero length makes this tween complete in the first frame, and its callback starts another of
    // zero length. Run in the same update, the new one would already have put value back to 0
    // before the check below.
    FloatTo(value, 1.0f, 0.0f).OnComplete([&] { next = FloatTo(value, 0.0f, 0.0f); });
    AdvanceFrames(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(next.IsActive());
    AdvanceFrames(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(next.IsActive());
}

} // namespace
