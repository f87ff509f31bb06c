/*
 * Drives the start-up chain: a SystemsHandler walks a sequence of systems, starts those whose
 * dependencies are ready, and repeats the pass over time until all have reported completion, when
 * it raises an event. The tests build this chain from stub systems in a World, move the engine's
 * clock by hand and compare captured log lines exactly, so the order of lines is part of what they
 * check. The closing test leaves the handler aside and checks how LifecycleEvents turns pausing,
 * resuming and quitting into channels and log lines.
 */
#include "ContentFill.h"
#include "core/Dispatcher.h"
#include "core/InitHandler.h"
#include "core/LifecycleEvents.h"
#include "core/Log.h"
#include "core/NorvaneSystem.h"
#include "core/SystemsHandler.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Norvane;
using Norvane::Systems::Core::NorvaneSystem;
using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::Handler::SystemsHandler;
using Norvane::Systems::Core::Handler::SystemsHandlingSequence;
using Norvane::Systems::Utility::Dispatcher;
using Lines = std::vector<std::string>;

namespace {

// A system whose completion the test controls. With completes on, it reports from inside
// Initialize, so a dependant listed later can start in the same pass. With it off, it stays
// uninitialized until a test invokes onSystemInitialized by hand.
class StubSystem : public NorvaneSystem {
public:
    // False: Initialize returns without reporting completion.
    bool completes = true;
    int initializeCalls = 0;
    void Initialize() override {
        NorvaneSystem::Initialize();
        ++initializeCalls;
        if (completes) onSystemInitialized.Invoke();
    }
};

// Log texts are compared exactly: here a blank stands before the closing colour tag, while End has
// none.
std::string Begin(const std::string& name) {
    return ": <color=#0000FF> " + name + " </color> Initialization BEGIN!";
}
std::string End(const std::string& name) {
    return ": <color=#00FF00> " + name + "</color> Initialization END!";
}
// handled is a running total over the passes and counts systems started, not completed. With three
// systems of which one can start, the first pass gives 1 with 2 left; when the other two follow,
// the next gives 3 with 0 left.
std::string Progress(int handled, int left, const std::string& names) {
    return ": <color=#00FF00>Norvane.Systems.Core.Handler.SystemsHandler: " + std::to_string(handled) +
           " systems.</color>\n<color=#FF0000>Left to handle: (" + std::to_string(left) + ")=[" + names +
           "]</color>";
}
const std::string AllHandled = ": <color=#FFFF00>ALL systems handled!</color>";
const std::string Rerun = ": Rerun loop because systems uninitialized";

// A scene with a dispatcher, and systems, a sequence and a handler wired as content would.
struct World {
    World() {
        engine.scene().CreateObject("Dispatcher").AddComponent<Dispatcher>();
        engine.AdvanceFrames(1);
        // These names are what the @Sequence and @AllHandled references in Wire resolve to.
        done.SetName("AllHandled");
        sequence.SetName("Sequence");
        done.Subscribe(Action<>::Of(&done, [this] { ++doneRaised; }));
    }
    // System() enables each stub by hand, so each is disabled by hand here. The destructor body
    // runs before any member is destroyed, so the engine and the events still exist at this point.
    ~World() {
        for (auto& s : systems)
            s->OnDisable();
    }

    // The stubs live behind unique_ptr, so the returned reference and the pointers kept in
    // sequence entries stay valid when the vector grows.
    StubSystem& System(const std::string& name) {
        auto& s = *systems.emplace_back(std::make_unique<StubSystem>());
        s.SetName(name);
        s.OnEnable();
        return s;
    }
    // The order of these calls is the order in which a pass tries the systems. A system listed
    // ahead of its dependency therefore cannot start in the first pass.
    void Entry(StubSystem& system, std::vector<StubSystem*> dependencies = {}) {
        SystemsHandlingSequence::SystemData entry;
        entry.system = &system;
        for (StubSystem* d : dependencies)
            entry.dependentSystems.emplace_back(d);
        sequence.systemsToHandle.push_back(entry);
    }
    // Without a sequence the field is filled with a null value, which gives a handler that has
    // nothing to walk.
    void Wire(SystemsHandler& handler, bool withSequence = true) {
        CoreTest::Fill(handler,
                       {{"_sequence", withSequence ? Platform::Json("@Sequence") : Platform::Json()},
                        {"_onAllSystemsHandled", "@AllHandled"}},
                       {&sequence, &done});
    }

    // Declared first and so destroyed last: the handler, events and systems below go while the
    // engine is still there.
    Platform::Engine engine;
    std::vector<std::unique_ptr<StubSystem>> systems;
    SystemsHandlingSequence sequence;
    SimpleEvent done;
    SystemsHandler handler;
    int doneRaised = 0;
};

// Gives each TEST_F a World of its own. The table test further down makes its Worlds itself, since
// it needs one per row.
class StartUp : public ::testing::Test, public World {};

} // namespace

TEST_F(StartUp, SystemsWithoutDependenciesAllStartInTheFirstPass) {
    StubSystem& a = System("A");
    StubSystem& b = System("B");
    Entry(a);
    Entry(b);
    Wire(handler);
    Platform::LogCapture log;
    handler.Handle();
    // The handler's lines come during the pass, the systems' lines at the dispatcher's next update.
    EXPECT_EQ(log.Texts(), (Lines{Progress(2, 0, ""), AllHandled}));
    EXPECT_EQ(doneRaised, 1);
    engine.AdvanceFrames(1);
    EXPECT_EQ(log.Texts(),
              (Lines{Progress(2, 0, ""), AllHandled, Begin("A"), End("A"), Begin("B"), End("B")}));
    // Long enough for another pass to show if the loop were still running; the log stays at six
    // lines and the event at one raise.
    engine.Advance(0.5f);
    EXPECT_EQ(log.Texts().size(), 6u);
    EXPECT_EQ(doneRaised, 1);
    EXPECT_FALSE(handler.isHandling());
}

TEST_F(StartUp, AnEntryListedBeforeItsDependencyWaitsForTheNextPass) {
    StubSystem& a = System("A");
    StubSystem& b = System("B");
    StubSystem& c = System("C");
    Entry(b, {&a});
    Entry(a);
    Entry(c, {&b});
    Wire(handler);
    Platform::LogCapture log;
    handler.Handle();
    // B is tried first and finds A not ready, then A starts and completes, then C finds B not
    // ready: 1 handled, 2 left. The diagnostics are written after the pass, which is why A already
    // reads True under B although it held B back.
    const Lines firstPass = {": System not initialized: A", ": System not initialized: B",
                             Progress(1, 2, "B, C"),        Rerun,
                             ": B - is NOT Initialized",    ":  DependencyA - True",
                             ": C - is NOT Initialized",    ":  DependencyB - False"};
    EXPECT_EQ(log.Texts(), firstPass);
    // Two frames bring out A's queued lines but are too short for the next pass, so nothing else
    // is logged.
    engine.AdvanceFrames(2);
    Lines expected = firstPass;
    for (const auto& line : {Begin("A"), End("A")})
        expected.push_back(line);
    EXPECT_EQ(log.Texts(), expected);
    EXPECT_EQ(doneRaised, 0);

    // B completes inside its Initialize, so C follows in the same pass.
    engine.Advance(0.3f);
    for (const auto& line : {Progress(3, 0, ""), AllHandled, Begin("B"), End("B"), Begin("C"), End("C")})
        expected.push_back(line);
    EXPECT_EQ(log.Texts(), expected);
    EXPECT_EQ(doneRaised, 1);
    EXPECT_EQ(handler.systemsHandled().size(), 3u);
    EXPECT_TRUE(handler.systemsLeftToHandle().empty());
}

TEST(StartUpNeverCompleting, KeepsRerunningWithItsDiagnostics) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        Lines firstPass;
    };
    // In the cycle neither system can start, so there is no progress line at all. The system that
    // never reports does start, giving 1 handled and 0 left, yet the loop goes on because it waits
    // for completion, not for the start.
    const Case cases[] = {
        {"dependency cycle",
         [](World& t) {
             StubSystem& a = t.System("A");
             StubSystem& b = t.System("B");
             t.Entry(a, {&b});
             t.Entry(b, {&a});
             t.Wire(t.handler);
         },
         {": System not initialized: B", ": System not initialized: A", Rerun, ": A - is NOT Initialized",
          ":  DependencyB - False", ": B - is NOT Initialized", ":  DependencyA - False"}},
        {"system that never reports",
         [](World& t) {
             StubSystem& a = t.System("A");
             a.completes = false;
             t.Entry(a);
             t.Wire(t.handler);
         },
         {Progress(1, 0, ""), Rerun, ": A - is NOT Initialized"}},
        {"no sequence", [](World& t) { t.Wire(t.handler, false); }, {Rerun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<World>();
        c.build(*t);
        Platform::LogCapture log;
        t->handler.Handle();
        EXPECT_EQ(log.Texts(), c.firstPass);
        // Drops the first pass, so that the counts below cover the reruns alone.
        log.Clear();
        t->engine.Advance(1.0f);
        EXPECT_GE(log.Count("Rerun loop because systems uninitialized"), 5u);
        EXPECT_EQ(log.Count("Left to handle"), 0u); // later passes initialise nothing
        EXPECT_EQ(t->doneRaised, 0);
        EXPECT_TRUE(t->handler.isHandling());
        // Zero for the cycle, whose systems never start, and one for the silent system: a rerun
        // must not initialize a system that has already been started.
        for (auto& s : t->systems)
            EXPECT_LE(s->initializeCalls, 1);
    }
}

TEST_F(StartUp, HandleAgainStartsOverWithOneLoop) {
    StubSystem& a = System("A");
    StubSystem& b = System("B");
    Entry(a);
    Entry(b);
    Wire(handler);
    handler.Handle();
    engine.AdvanceFrames(1);
    ASSERT_TRUE(a.IsInitialized());

    b.completes = false;
    handler.Handle();
    // Starting over initializes finished systems again, and b, which had completed in the first
    // run, no longer counts as initialized.
    EXPECT_EQ(a.initializeCalls, 2);
    EXPECT_EQ(b.initializeCalls, 2);
    EXPECT_FALSE(b.IsInitialized());

    // Started again while its loop was running: still one pass per step, as a lone handler.
    SystemsHandlingSequence otherSequence;
    // Both sequences may carry the same name because each Fill is given its own list of objects to
    // refer to.
    otherSequence.SetName("Sequence");
    StubSystem& c = System("C");
    c.completes = false;
    otherSequence.systemsToHandle.push_back({Platform::Ref<NorvaneSystem>(&c), {}, false});
    SystemsHandler lone;
    CoreTest::Fill(lone, {{"_sequence", "@Sequence"}}, {&otherSequence});
    // Started right before the other handler so that both loops step together. If the restarted
    // handler still had its old loop as well, B would be logged more often than C.
    lone.Handle();
    handler.Handle();
    Platform::LogCapture log;
    engine.Advance(1.0f);
    EXPECT_EQ(log.Count("B - is NOT Initialized"), log.Count("C - is NOT Initialized"));
    // Keeps the equality above from passing with zero on both sides.
    EXPECT_GT(log.Count("C - is NOT Initialized"), 0u);
    // Reports b's completion by hand. The next pass finds nothing left to wait for and raises the
    // event a second time; the first raise came from the first Handle.
    b.onSystemInitialized.Invoke();
    engine.Advance(0.5f);
    EXPECT_EQ(doneRaised, 2);
}

TEST_F(StartUp, TheLifecycleRelayStartsTheChain) {
    StubSystem& a = System("A");
    Entry(a);
    Wire(handler);
    handler.SetName("Handler");
    SimpleEvent awake;
    awake.SetName("Awake");
    Norvane::Game::InitHandler init;
    CoreTest::Fill(init, {{"_onAwake", "@Awake"}, {"_systemsHandler", "@Handler"}}, {&awake, &handler});
    // Enabled before the relay awakes, so that it is already listening when Awake is raised.
    init.OnEnable();

    Platform::LogCapture log;
    // A held object does not awake until Release, which leaves time to fill the relay's fields
    // first.
    auto& relayObject = engine.scene().CreateHeld("Lifecycle");
    auto& relay = relayObject.AddComponent<Norvane::Systems::Core::Events::LifecycleEvents>();
    CoreTest::Fill(relay, {{"_awakeEvent", "@Awake"}}, {&awake});
    engine.scene().Release(relayObject);
    // The whole chain runs inside the raise: the handler's lines come before the relay's own line,
    // which is logged once the event has returned.
    EXPECT_EQ(log.Texts(), (Lines{Progress(1, 0, ""), AllHandled, ": Awake event invoked"}));
    EXPECT_EQ(doneRaised, 1);
    engine.AdvanceFrames(1);
    EXPECT_EQ(log.Texts(), (Lines{Progress(1, 0, ""), AllHandled, ": Awake event invoked",
                                  ": Start event invoked", Begin("A"), End("A")}));
    init.OnDisable();
}

TEST(Lifecycle, PauseResumeAndQuitRaiseTheirChannelsThenLog) {
    using Norvane::Systems::Core::Events::BoolEvent;
    Platform::Engine engine;
    SimpleEvent pause, resume, quit, start;
    BoolEvent flag;
    pause.SetName("Pause");
    resume.SetName("Resume");
    quit.SetName("Quit");
    start.SetName("Start");
    flag.SetName("Flag");
    Lines order;
    // The inner lambda refers to the event itself, not to the loop's pointer, so it remains valid
    // after the loop for as long as the event lives.
    auto record = [&](SimpleEvent& e) {
        e.Subscribe(Action<>::Of(&e, [&order, &e] { order.push_back(e.name()); }));
    };
    for (SimpleEvent* e : {&pause, &resume, &quit, &start})
        record(*e);
    flag.Subscribe(
        Action<bool>::Of(&flag, [&](bool v) { order.push_back(v ? "Flag(true)" : "Flag(false)"); }));
    Platform::LogCapture log;
    auto& object = engine.scene().CreateHeld("Lifecycle");
    auto& relay = object.AddComponent<Norvane::Systems::Core::Events::LifecycleEvents>();
    // _awakeEvent stays unset: the awake line is still logged, but no channel is raised for it.
    CoreTest::Fill(relay,
                   {{"_pauseEv", "@Pause"},
                    {"_resumeEv", "@Resume"},
                    {"_quitEvent", "@Quit"},
                    {"_startEvent", "@Start"},
                    {"_pauseEvent", "@Flag"}},
                   {&pause, &resume, &quit, &start, &flag});
    engine.scene().Release(object);
    // A second relay in the scene is rejected and raises nothing, not even its awake.
    auto& second = engine.scene().CreateHeld("Lifecycle (2)");
    auto& duplicate = second.AddComponent<Norvane::Systems::Core::Events::LifecycleEvents>();
    // Wired to the same channels, and its awake to Start, so that anything it raised would show up
    // as an extra entry in order.
    CoreTest::Fill(duplicate,
                   {{"_pauseEv", "@Pause"},
                    {"_resumeEv", "@Resume"},
                    {"_quitEvent", "@Quit"},
                    {"_startEvent", "@Start"},
                    {"_awakeEvent", "@Start"},
                    {"_pauseEvent", "@Flag"}},
                   {&pause, &resume, &quit, &start, &flag});
    engine.scene().Release(second);
    engine.AdvanceFrames(2);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.QuitApplication();
    // Each change of the pause state raises two channels, the plain one first and then the flag
    // with its value, but logs a single line.
    EXPECT_EQ(order, (Lines{"Start", "Pause", "Flag(true)", "Resume", "Flag(false)", "Quit"}));
    EXPECT_EQ(log.Texts(),
              (Lines{": Awake event invoked", ": Destroying this instance because I found another.",
                     ": Start event invoked", ": Pause event invoked with value: True",
                     ": Pause event invoked with value: False", ": Quit event invoked"}));
}
