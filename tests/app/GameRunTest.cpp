// The frame loop of a run, driven pass by pass on a headless engine with an empty scene.
#include "GameRun.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Options shared by the runs here: no window, a fixed seed so that runs repeat, and a data folder
// named by process id to keep parallel test processes apart.
Options Headless() {
    Options o;
    o.headless = true;
    o.seed = 1;
    o.dataDir =
        (std::filesystem::temp_directory_path() / ("bowman-run-" + std::to_string(getpid()))).string();
    return o;
}

TEST(GameRun, APausedRunStillEndsAtItsFrameLimitAndItsClockRuns) {
    Options o = Headless();
    o.frames = 30;
    GameRun run(o);
    ASSERT_TRUE(run.OpenDevices());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(run.Frame());
    run.SetPaused(true);
    int passes = 0;
    // The cap of 1000 ends the loop if the frame limit is ever ignored while paused. Five passes
    // ran before the pause, so 25 of the 30 are left.
    while (run.Frame() && passes < 1000)
        ++passes;
    EXPECT_EQ(passes, 25) << "the limit counts paused passes too";
    EXPECT_EQ(run.engine().time().frameCount, 5) << "nothing ticks while paused";
    // The play clock advances on paused passes as well: 30 passes of 1/60 s make 0.5 s, although
    // just five frames ticked.
    EXPECT_NEAR(run.playClock(), 30.0 / 60.0, 1e-6);
    EXPECT_EQ(run.Finish(), 0);
}

// A pause can have two causes, the player's and the lost focus, and the game runs only when
// neither holds. Escape pressed while the focus is away still counts as the player's, so regaining
// focus does not undo it.
TEST(GameRun, RegainingFocusEndsOnlyThePauseThatLosingItBrought) {
    enum Step { Escape, Unescape, Lose, Gain };
    const std::vector<std::pair<std::vector<Step>, bool>> cases = {
        {{Lose}, true},
        {{Lose, Gain}, false},
        {{Escape, Lose, Gain}, true},
        {{Lose, Escape, Gain}, true},
        {{Escape, Lose, Unescape}, true},
        {{Escape, Lose, Unescape, Gain}, false},
        {{Escape, Unescape}, false},
    };
    for (const auto& [steps, paused] : cases) {
        // A new run for each case keeps one sequence's pause state out of the next.
        GameRun run(Headless());
        ASSERT_TRUE(run.OpenDevices());
        for (Step s : steps) {
            if (s == Escape || s == Unescape) run.SetPaused(s == Escape);
            if (s == Lose || s == Gain) run.SetFocused(s == Gain);
        }
        EXPECT_EQ(run.paused(), paused)
            << "case of " << steps.size() << " steps ending with " << steps.back();
    }
}

// The pause menu asks to hold a pause that losing the focus brought; its resume ends both.
TEST(GameRun, AHeldPauseOutlastsTheFocusUntilAResumeIsAskedFor) {
    Options o = Headless();
    o.frames = 100;
    GameRun run(o);
    ASSERT_TRUE(run.OpenDevices());
    ASSERT_TRUE(run.Frame());
    run.SetFocused(false);
    // The request takes effect in the next call to Frame, which is why a pass follows each request
    // before the state is checked.
    Platform::Application::RequestPause(true);
    ASSERT_TRUE(run.Frame());
    run.SetFocused(true);
    ASSERT_TRUE(run.Frame());
    EXPECT_TRUE(run.paused());
    Platform::Application::RequestPause(false);
    ASSERT_TRUE(run.Frame());
    EXPECT_FALSE(run.paused());
    // Taken once: the next pass leaves the game running.
    ASSERT_TRUE(run.Frame());
    EXPECT_FALSE(run.paused());
    EXPECT_EQ(run.Finish(), 0);
}

} // namespace
