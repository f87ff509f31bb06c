/*
 * Drives coroutine routines through a real engine and checks when they step, stop and free their
 * frames. Routines::Run performs the first step at once and returns a handle; later steps come
 * from engine frames, on the clock of the segment the routine was given. The small coroutines at
 * the top report through references to the test's locals, so those locals must outlive the
 * routine. Tests advance the engine by frames or seconds and compare the counters, usually as one
 * first step plus one per frame. FrameProbe shows whether a coroutine frame was freed, which the
 * handle alone can't tell.
 */
#include "platform/routines/Routines.h"

#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Lives in a routine's frame; tells whether the frame has been destroyed.
struct FrameProbe {
    // In the body the parameter hides the member of the same name, so this clears the caller's
    // flag and leaves the pointer alone. A flag used by an earlier routine can therefore be passed
    // again.
    explicit FrameProbe(bool& destroyed) : destroyed(&destroyed) { destroyed = false; }
    // Runs when the coroutine reaches its end and also when a suspended frame is destroyed, so the
    // flag covers finished and killed routines alike.
    ~FrameProbe() { *destroyed = true; }
    bool* destroyed;
};

// The reference is kept in the coroutine frame and written only after the wait, so the caller's
// flag has to live that long.
Routine SetAfter(float seconds, bool& done) {
    co_await Wait(seconds);
    done = true;
}

// Counts its steps, one per segment step.
Routine CountSteps(int& steps) {
    // Never ends by itself; it stops only when killed, cancelled or destroyed with its engine.
    // Until then the count is 1 from Run plus 1 per frame stepped.
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

Routine WaitWithProbe(float seconds, bool& destroyed, bool& finished) {
    FrameProbe probe(destroyed);
    co_await Wait(seconds);
    // Set only when the wait has run out. Together with the probe it separates a killed routine
    // (destroyed, not finished) from a completed one (both).
    finished = true;
}

class RoutinesTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no routine carries over from one to the
    // next. The engine must stay declared before the scene reference, which is initialised from
    // it.
    Engine engine;
    Scene& scene = engine.scene();
};

struct ClockCase {
    const char* name;
    Segment segment;
    float timeScale;
    int frames; // 1/60 s frames until a 1 s wait ends
};

// At scale 0.2 a frame of 1/60 s adds only 1/300 s of scaled time, so a scaled wait of 1 s takes
// 300 frames. The real-time and slow segments ignore the scale and take 60.
TEST_F(RoutinesTest, OneSecondWaitRunsOnItsSegmentsClock) {
    const ClockCase cases[] = {
        {"scaled at 1", Segment::Update, 1.0f, 60},
        {"scaled at 0.2", Segment::Update, 0.2f, 300},
        {"real time at 0.2", Segment::RealtimeUpdate, 0.2f, 60},
        {"real time at 0", Segment::RealtimeUpdate, 0.0f, 60},
        {"slow at 0.2", Segment::SlowUpdate, 0.2f, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        RoutineHandle h = Routines::Run(SetAfter(1.0f, done), c.segment);
        // Stopping one frame short and then adding one pins the end to an exact frame: a wait
        // ending early fails the first pair of checks, a late one the second.
        engine.AdvanceFrames(c.frames - 1);
        EXPECT_FALSE(done);
        EXPECT_TRUE(h.IsRunning());
        engine.AdvanceFrames(1);
        EXPECT_TRUE(done);
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(RoutinesTest, RealtimeWaitTakesOneSecondAndScaledWaitFiveWhileScaleIsPointTwo) {
    Time::SetTimeScale(0.2f);
    bool real = false, scaled = false;
    Routines::Run(SetAfter(1.0f, real), Segment::RealtimeUpdate);
    Routines::Run(SetAfter(1.0f, scaled));
    // Scaled time is a fifth of real time: 0.198 s after this call, 0.2 s when the real-time wait
    // ends, 0.98 s after 4.9 s, and the full 1 s only at 5 s.
    engine.Advance(0.99f);
    EXPECT_FALSE(real);
    engine.Advance(0.01f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    engine.Advance(3.9f);
    EXPECT_FALSE(scaled);
    engine.Advance(0.1f);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutinesTest, SlowUpdateStepsSevenTimesPerSecondOfRealTime) {
    // With scaled time stopped, steps that still come must be paced by real time.
    Time::SetTimeScale(0.0f);
    int slow = 0, everyFrame = 0;
    Routines::Run(CountSteps(slow), Segment::SlowUpdate);
    Routines::Run(CountSteps(everyFrame), Segment::RealtimeUpdate);
    EXPECT_EQ(slow, 1); // the first step, inside Run
    engine.Advance(1.0f);
    EXPECT_EQ(slow, 1 + 7);
    EXPECT_EQ(everyFrame, 1 + 60);
    // Three seconds in total at seven steps each give 21, on top of the step inside Run.
    engine.Advance(2.0f);
    EXPECT_EQ(slow, 1 + 21);

    // Long frames still step once each, and the cadence is not lost.
    int longFrames = 0;
    // A slow interval is 1/7 s, about 0.143 s, so each frame of 0.3 s spans two of them. Missed
    // steps are not made up: three frames give three steps, not six.
    Routines::Run(CountSteps(longFrames), Segment::SlowUpdate);
    for (int i = 0; i < 3; ++i)
        engine.Tick(0.3f);
    EXPECT_EQ(longFrames, 1 + 3);
}

// NextFrame counts frames and not time, so ten frames add ten steps to the first one. Wait counts
// scaled seconds, which do not pass at scale 0, so it never ends here.
TEST_F(RoutinesTest, ScaledNextFrameStillStepsAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    int steps = 0;
    bool done = false;
    Routines::Run(CountSteps(steps));
    Routines::Run(SetAfter(0.1f, done));
    engine.AdvanceFrames(10);
    EXPECT_EQ(steps, 11);
    EXPECT_FALSE(done);
}

TEST_F(RoutinesTest, FirstStepRunsInsideRunAndTheNextOneNextFrame) {
    int steps = 0;
    RoutineHandle h = Routines::Run(CountSteps(steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
    engine.AdvanceFrames(1);
    EXPECT_EQ(steps, 2);
    engine.AdvanceFrames(3);
    EXPECT_EQ(steps, 5);
}

// Starts a counting routine from its first Update.
class Starter : public Component {
public:
    int steps = 0;
    void Update() override {
        // Run performs the first step before it returns, so steps is already 1 when this Update
        // ends. The flag keeps later Updates from starting a second routine.
        if (!started) Routines::Run(CountSteps(steps));
        started = true;
    }
    bool started = false;
};

// The inner routine is started from the second step, while the scheduler is in the middle of
// stepping this one.
Routine StartAnother(int& innerSteps, int& outerSteps) {
    ++outerSteps;
    co_await NextFrame();
    ++outerSteps;
    Routines::Run(CountSteps(innerSteps));
    co_await NextFrame();
    ++outerSteps;
}

TEST_F(RoutinesTest, RoutinesStartedDuringAFrameStepAgainOnlyFromTheNextFrame) {
    // Started in a component's Update: this frame's routine pass leaves it alone.
    auto& starter = scene.CreateObject("Starter").AddComponent<Starter>();
    engine.AdvanceFrames(1);
    EXPECT_EQ(starter.steps, 1);
    engine.AdvanceFrames(1);
    EXPECT_EQ(starter.steps, 2);

    // Started inside another routine's step.
    int inner = 0, outer = 0;
    Routines::Run(StartAnother(inner, outer));
    EXPECT_EQ(outer, 1);
    // In this frame the outer routine reaches its second step and starts the inner one, whose only
    // step is the one inside Run. If the running pass also picked up the new routine, inner would
    // be 2 here.
    engine.AdvanceFrames(1);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
    engine.AdvanceFrames(1);
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(inner, 2);
}

TEST_F(RoutinesTest, KillPauseAndResume) {
    int steps = 0;
    RoutineHandle h = Routines::Run(CountSteps(steps));
    engine.AdvanceFrames(2);
    EXPECT_EQ(steps, 3);

    // Pausing holds back the steps but does not end the routine, so it counts as running and
    // paused at once. The five paused frames are not made up after Resume, which is followed by
    // one step per frame again.
    h.Pause();
    EXPECT_TRUE(h.IsPaused());
    EXPECT_TRUE(h.IsRunning());
    engine.AdvanceFrames(5);
    EXPECT_EQ(steps, 3);
    h.Resume();
    engine.AdvanceFrames(1);
    EXPECT_EQ(steps, 4);

    // Copies of a handle refer to the same routine, so a kill through one shows in the others.
    RoutineHandle copy = h;
    copy.Kill();
    EXPECT_FALSE(h.IsRunning());
    engine.AdvanceFrames(3);
    EXPECT_EQ(steps, 4);
    // The killed routine must also have left the scheduler's count, not merely have stopped
    // stepping.
    EXPECT_EQ(engine.routines().Count(), 0u);

    // Dead and empty handles ignore everything.
    for (RoutineHandle dead : {h, RoutineHandle{}}) {
        dead.Resume();
        dead.Pause();
        dead.Kill();
        dead.CancelWith(scene.CreateObject("x"));
        EXPECT_FALSE(dead.IsRunning());
        EXPECT_FALSE(dead.IsPaused());
    }
}

TEST_F(RoutinesTest, PausedWaitDoesNotRunDown) {
    bool done = false;
    RoutineHandle h = Routines::Run(SetAfter(1.0f, done));
    engine.Advance(0.5f);
    h.Pause();
    engine.Advance(2.0f);
    EXPECT_FALSE(done);
    h.Resume();
    engine.Advance(0.49f);
    EXPECT_FALSE(done);
    engine.Advance(0.02f);
    EXPECT_TRUE(done);
}

TEST_F(RoutinesTest, KilledAndFinishedRoutinesFreeTheirFrames) {
    bool destroyed = false, finished = false;
    RoutineHandle h = Routines::Run(WaitWithProbe(5.0f, destroyed, finished));
    engine.Advance(1.0f);
    EXPECT_FALSE(destroyed);
    h.Kill();
    // The frame is freed inside Kill itself, with no engine frame in between, so objects in the
    // routine are destroyed at the moment of the call.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(finished);

    Routines::Run(WaitWithProbe(0.5f, destroyed, finished));
    engine.Advance(0.5f);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(destroyed);
}

// Uses no fixture because the engine has to die before the test ends, while the handle lives on
// outside the inner scope.
TEST(RoutineSchedulerLifetime, DyingEngineDestroysWaitingFramesAndLeavesHandlesDead) {
    bool destroyed = false, finished = false;
    RoutineHandle h;
    {
        Engine engine;
        h = Routines::Run(WaitWithProbe(10.0f, destroyed, finished));
        engine.Advance(0.5f);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(h.IsRunning());
    // The scheduler behind this handle is gone by now, so these calls have to be ignored like
    // those on any dead handle.
    h.Kill();
    h.Resume();
}

// Stands in for a component method started as a routine: it ends its own routine mid-step.
Routine KillSelf(std::shared_ptr<RoutineHandle> self, int& steps, bool& destroyed) {
    FrameProbe probe(destroyed);
    ++steps;
    // Run stores the handle in the shared object only after this first step has returned, so self
    // must not be used before this wait.
    co_await NextFrame();
    ++steps;
    self->Kill();
    // The handle reads as dead at once, although the routine is still in the middle of its step.
    EXPECT_FALSE(self->IsRunning());
    ++steps; // the step goes on to its next co_await
    co_await NextFrame();
    ++steps;
}

TEST_F(RoutinesTest, KillFromInsideItsOwnStepEndsAtItsNextAwait) {
    auto self = std::make_shared<RoutineHandle>();
    int steps = 0;
    bool destroyed = false;
    *self = Routines::Run(KillSelf(self, steps, destroyed));
    // The count is 1 inside Run, then 2 and 3 in this frame on either side of the kill. The frame
    // can't be freed while its code is running, so it goes when the step suspends, and the fourth
    // increment is never reached.
    engine.AdvanceFrames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(destroyed);
    engine.AdvanceFrames(2);
    EXPECT_EQ(steps, 3);
}

Routine KillEverything(int& steps) {
    ++steps;
    co_await NextFrame();
    // This kills the calling routine too. As with a kill through its own handle, the step runs on
    // to the next co_await, so the count reaches 2 and never 3.
    Routines::KillAll();
    ++steps;
    co_await NextFrame();
    ++steps;
}

TEST_F(RoutinesTest, KillAllFromInsideAStep) {
    int killer = 0, others = 0;
    bool destroyed = false, finished = false;
    Routines::Run(CountSteps(others));
    Routines::Run(KillEverything(killer));
    // Put in another segment to show that KillAll is not limited to the segment being stepped. Its
    // wait of 1 s is far from over when the probe reports it destroyed.
    Routines::Run(WaitWithProbe(1.0f, destroyed, finished), Segment::SlowUpdate);
    engine.AdvanceFrames(1);
    EXPECT_EQ(killer, 2);
    EXPECT_EQ(others, 2); // stepped before the killer this frame
    EXPECT_TRUE(destroyed);
    engine.AdvanceFrames(3);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(killer, 2);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

class Owner : public Component {};

TEST_F(RoutinesTest, CancelWithEndsTheRoutineWithItsObject) {
    SceneObject& obj = scene.CreateObject("Owner");
    int steps = 0;
    bool destroyed = false, finished = false;
    // CancelWith returns the handle, so tying a routine to its owner can be chained onto Run.
    RoutineHandle counting = Routines::Run(CountSteps(steps)).CancelWith(obj);
    RoutineHandle waiting = Routines::Run(WaitWithProbe(10.0f, destroyed, finished)).CancelWith(obj);
    engine.AdvanceFrames(2);
    EXPECT_EQ(steps, 3);

    // Destroy takes effect at the end of the frame, so the counter still gets that frame's step: 1
    // in Run, 2 frames and this one make 4. The handles read as dead right after it.
    scene.Destroy(obj);
    engine.AdvanceFrames(1); // destroyed at the end of this frame
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(counting.IsRunning());
    EXPECT_FALSE(waiting.IsRunning());
    engine.AdvanceFrames(1);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(finished);
}

TEST_F(RoutinesTest, CancelWithInactiveEndsWhenTheObjectIsDeactivated) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent.transform());
    int onDestroy = 0, onInactive = 0;
    RoutineHandle a = Routines::Run(CountSteps(onDestroy)).CancelWith(child);
    RoutineHandle b = Routines::Run(CountSteps(onInactive)).CancelWith(child, CancelOn::Inactive);
    engine.AdvanceFrames(1);
    // The child is not switched off itself but becomes inactive through its parent. That ends only
    // the routine tied with CancelOn::Inactive, which stays at 2; the other goes on to 1 + 1 + 2 =
    // 4.
    parent.SetActive(false);
    engine.AdvanceFrames(2);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(onDestroy, 4);
    EXPECT_EQ(onInactive, 2);
}

TEST_F(RoutinesTest, CancelWithComponent) {
    SceneObject& obj = scene.CreateObject("Obj");
    Owner& destroyedOwner = obj.AddComponent<Owner>();
    Owner& disabledOwner = obj.AddComponent<Owner>();
    int a = 0, b = 0;
    RoutineHandle ha = Routines::Run(CountSteps(a)).CancelWith(destroyedOwner);
    RoutineHandle hb = Routines::Run(CountSteps(b)).CancelWith(disabledOwner, CancelOn::Inactive);
    engine.AdvanceFrames(1);
    EXPECT_TRUE(ha.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
    // Disabling counts as inactive although the object stays active, so b gets no further step and
    // stays at 2. The destroyed component lasts until the frame ends, which gives a one more step,
    // to 3.
    disabledOwner.SetEnabled(false);
    scene.Destroy(destroyedOwner);
    engine.AdvanceFrames(2);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
}

TEST_F(RoutinesTest, CallDelayedFiresOnceOnItsClock) {
    // At half speed a scaled delay of 1 s takes 2 s of real time, which keeps the two clocks apart
    // in the checks below.
    Time::SetTimeScale(0.5f);
    int scaled = 0, real = 0, killed = 0, immediate = 0;
    Routines::CallDelayed(1.0f, [&] { ++scaled; });
    Routines::CallDelayed(
        1.0f, [&] { ++real; }, Segment::RealtimeUpdate);
    RoutineHandle cancelled = Routines::CallDelayed(0.5f, [&] { ++killed; });
    Routines::CallDelayed(0.0f, [&] { ++immediate; });
    // Even a delay of zero does not call from inside CallDelayed; the function runs in the next
    // frame.
    EXPECT_EQ(immediate, 0);
    engine.AdvanceFrames(1);
    EXPECT_EQ(immediate, 1);
    cancelled.Kill();
    // About 1.017 s of real time has passed after this call, but only 0.508 s of scaled time, so
    // just the real-time call is due. Another second takes scaled time to about 1.008 s.
    engine.Advance(1.0f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    engine.Advance(1.0f);
    EXPECT_EQ(scaled, 1);
    engine.Advance(3.0f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(immediate, 1);
}

TEST_F(RoutinesTest, CallDelayedTiedToAnObjectDoesNotOutliveIt) {
    SceneObject& obj = scene.CreateObject("Obj");
    int calls = 0;
    Routines::CallDelayed(0.5f, [&] { ++calls; }).CancelWith(obj);
    // The object goes at the end of the first frame, long before the 0.5 s delay is over, and
    // takes the pending call with it.
    scene.Destroy(obj);
    engine.Advance(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutinesTest, ADelayedCallsCapturesLiveUntilItRunsOrIsKilled) {
    // Captures bigger than a std::function keeps inline, and a std::function itself.
    auto fired = std::make_shared<int>(0), killed = std::make_shared<int>(0),
         wrapped = std::make_shared<int>(0);
    // The 64 zero bytes only make the capture large; adding padding[0] uses the array without
    // changing the sum, so each call adds 1.
    const std::array<char, 64> padding{};
    Routines::CallDelayed(0.5f, [fired, padding] { *fired += 1 + padding[0]; });
    RoutineHandle cancelled = Routines::CallDelayed(0.5f, [killed, padding] { *killed += 1 + padding[0]; });
    Routines::CallDelayed(0.5f, std::function<void()>([wrapped] { ++*wrapped; }));
    Routines::CallDelayed(0.5f, std::function<void()>());
    // One count is the test's own pointer and the other the copy held by the pending call. A
    // further copy left behind anywhere would show up here or in the checks for 1 below.
    EXPECT_EQ(fired.use_count(), 2);
    cancelled.Kill();
    EXPECT_EQ(killed.use_count(), 1) << "a killed call lets go of its captures";
    engine.Advance(1.0f);
    EXPECT_EQ(*fired, 1);
    EXPECT_EQ(*wrapped, 1);
    EXPECT_EQ(*killed, 0);
    EXPECT_EQ(fired.use_count(), 1) << "a call that has run lets go of its captures";
    EXPECT_EQ(wrapped.use_count(), 1);
}

Routine UntilFlag(const bool& flag, int& resumedAt, Engine& engine) {
    // The lambda reads the caller's variable through the reference on each check, so a change made
    // after the routine has started is seen.
    co_await Until([&] { return flag; });
    resumedAt = static_cast<int>(engine.time().frameCount);
}

TEST_F(RoutinesTest, UntilResumesAtTheFirstStepItsPredicateHolds) {
    bool flag = false;
    int resumedAt = -1;
    Routines::Run(UntilFlag(flag, resumedAt, engine));
    engine.AdvanceFrames(5);
    EXPECT_EQ(resumedAt, -1);
    // Five frames have passed with the flag false, so the first check that finds it true is in
    // frame 6.
    flag = true;
    engine.AdvanceFrames(1);
    EXPECT_EQ(resumedAt, 6);

    // Already true: no suspension at all.
    int already = -1;
    // The predicate holds at once, so the routine runs to its end inside Run and records the
    // current frame, still 6.
    Routines::Run(UntilFlag(flag, already, engine));
    EXPECT_EQ(already, 6);
}

Routine Child(float seconds, std::vector<std::string>& log, bool& destroyed) {
    FrameProbe probe(destroyed);
    log.push_back("child start");
    co_await Wait(seconds);
    log.push_back("child mid");
    co_await Wait(seconds);
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log, bool& childDestroyed) {
    log.push_back("parent start");
    // The child's first step runs within this same step, and the parent resumes in the step in
    // which the child ends, with no frame lost on either side.
    co_await Child(0.5f, log, childDestroyed);
    log.push_back("parent after child");
    co_await NextFrame();
    log.push_back("parent end");
}

TEST_F(RoutinesTest, AwaitingARoutineRunsItInsideTheCaller) {
    std::vector<std::string> log;
    bool childDestroyed = false;
    RoutineHandle h = Routines::Run(Parent(log, childDestroyed), Segment::RealtimeUpdate);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    engine.Advance(0.5f);
    EXPECT_EQ(log.back(), "child mid");
    engine.Advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child mid", "child end",
                                             "parent after child"}));
    // The child's frame is freed as soon as the await is over, while the parent is still waiting
    // for its next frame.
    EXPECT_TRUE(childDestroyed);
    engine.AdvanceFrames(1);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(h.IsRunning());

    // Killing the caller destroys the routine it awaits.
    log.clear();
    RoutineHandle k = Routines::Run(Parent(log, childDestroyed));
    // 0.7 s falls in the child's second wait, which runs from 0.5 s to 1 s. The last entry is
    // therefore "child mid", and it must stay so after the kill.
    engine.Advance(0.7f);
    EXPECT_FALSE(childDestroyed);
    k.Kill();
    EXPECT_TRUE(childDestroyed);
    engine.Advance(1.0f);
    EXPECT_EQ(log.back(), "child mid");
}

Routine Throws(int& steps) {
    ++steps;
    co_await NextFrame();
    throw std::runtime_error("bad content");
}

Routine AwaitsThrower(int& steps, bool& destroyed) {
    FrameProbe probe(destroyed);
    // The exception leaves the child through this await and ends this routine as well, so the
    // increment below is never reached and steps stays at 1.
    co_await Throws(steps);
    ++steps;
}

TEST_F(RoutinesTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogCapture capture;
    int steps = 0;
    bool destroyed = false;
    RoutineHandle h = Routines::Run(AwaitsThrower(steps, destroyed));
    // The exception is thrown in this frame. It must stop at the scheduler and become a log line
    // instead of leaving AdvanceFrames.
    engine.AdvanceFrames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(capture.Contains("Routine stopped by an exception: bad content"));
}

} // namespace
