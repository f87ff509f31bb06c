/*
 * Plays a two-step tutorial by raising content channels by name and checks what the tutorial
 * system does in return. The tests read its effects in three places: the fixture's trace of pause
 * and resume lines, the hint object now shown, and the step index. OnTutorialLoad has to be raised
 * first, since start channels have no effect before it. The first test raises the step channels
 * directly; the second lets a trigger component in the level start a step and compares the hint's
 * pointer with the camera's projection of a point.
 */
#include "TutorialFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "tutorial/TutorialStepInvoker.h"
#include "tutorial/TutorialSystem.h"

using namespace TutorialTest;
using Norvane::Game::Tutorial::TutorialSystem;
using Lines = std::vector<std::string>;

namespace {

TEST_F(Tutorial, StepsShowTheirHintsInOrderAndOnlyPausingStepsPauseAndResume) {
    auto& tutorial = *db.Find<TutorialSystem>("Tutorial");
    Channel("AimShown").Invoke(); // before the load: nothing waits for it
    EXPECT_FALSE(tutorial.currentStepGO());
    Channel("OnTutorialLoad").Invoke();
    Channel("WalkShown").Invoke(); // not step 0's channel
    EXPECT_FALSE(tutorial.currentStepGO());

    Channel("AimShown").Invoke();
    EXPECT_EQ(trace, (Lines{"pause walk", "pause animation", "OnTutorialPause"}));
    // A Ref rather than a raw pointer, because the hint is destroyed later in the test: the Ref
    // then turns false, where a raw pointer would dangle.
    Platform::Ref<Platform::SceneObject> aimHint(tutorial.currentStepGO());
    ASSERT_TRUE(aimHint);
    EXPECT_TRUE(aimHint->transform().IsChildOf(*handler->GetLevelParent()));
    EXPECT_TRUE(tutorial.pausing());
    // Raising the start channel again during its own step must not pause a second time, so the
    // trace keeps its three lines.
    Channel("AimShown").Invoke();
    EXPECT_EQ(trace.size(), 3u);

    trace.clear();
    Channel("AimDone").Invoke();
    EXPECT_EQ(trace, (Lines{"resume walk", "resume animation", "OnTutorialResume"}));
    EXPECT_FALSE(tutorial.pausing());
    engine.AdvanceFrames(1);
    EXPECT_FALSE(aimHint);

    trace.clear();
    Channel("WalkShown").Invoke();
    Platform::Ref<Platform::SceneObject> walkHint(tutorial.currentStepGO());
    EXPECT_TRUE(walkHint);
    EXPECT_FALSE(tutorial.pausing());
    Channel("WalkDone").Invoke();
    engine.AdvanceFrames(1);
    EXPECT_FALSE(walkHint);
    EXPECT_EQ(trace, Lines{}); // the step without pause raises no resume either
    // Both steps are done, so the index is one past the last step, and step 0's start channel no
    // longer shows a hint.
    EXPECT_EQ(tutorial.currentStepIndex(), 2);
    Channel("AimShown").Invoke();
    EXPECT_FALSE(tutorial.currentStepGO());

    // A load starts over, and a load in the middle of a step forgets that step's stop.
    Channel("OnTutorialLoad").Invoke();
    Channel("AimShown").Invoke();
    Channel("OnTutorialLoad").Invoke();
    EXPECT_FALSE(tutorial.pausing());
    trace.clear();
    // The forgotten step takes no stop: nothing is resumed and the index stays at 0, so step 0 can
    // still be started, with its full pause.
    Channel("AimDone").Invoke();
    EXPECT_EQ(trace, Lines{});
    EXPECT_EQ(tutorial.currentStepIndex(), 0);
    Channel("AimShown").Invoke();
    EXPECT_EQ(trace, (Lines{"pause walk", "pause animation", "OnTutorialPause"}));
}

TEST_F(Tutorial, AStepInvokerStartsItsStepOnceAndPinsTheHintToItsPointUntilTheStepEnds) {
    ASSERT_TRUE(db.LoadText("invoker.json", R"({"assets": [{"type": "Template", "name": "Invoker",
        "components": [{"type": "BoxCollider", "isTrigger": true},
          {"type": "TutorialStepInvoker", "_tutorialStartEvent": "@AimShown", "_tutorialStopEvent": "@AimDone",
           "_position": "#Point", "_tutorialSystem": "@Tutorial"}],
        "children": [{"name": "Point", "position": [1, 2, 10]}]}]})"))
        << Errors();
    auto& tutorial = *db.Find<TutorialSystem>("Tutorial");
    Channel("OnTutorialLoad").Invoke();
    Platform::SceneObject& invoker =
        engine.scene().Instantiate(*db.FindTemplate("Invoker")->root(), handler->GetLevelParent());
    auto& component = *invoker.GetComponent<Norvane::Game::Tutorial::TutorialStepInvoker>();
    Platform::Transform& point = *invoker.transform().Find("Point");
    Platform::Camera& camera = *Platform::Camera::main();

    // Only the player counts.
    component.OnTriggerEnter(*invoker.GetComponent<Platform::Collider>());
    EXPECT_FALSE(tutorial.currentStepGO());

    Platform::Collider& player = *Player().GetComponent<Platform::Collider>();
    component.OnTriggerEnter(player);
    Platform::SceneObject* hint = tutorial.currentStepGO();
    ASSERT_TRUE(hint);
    // Captures the variable hint by reference, so once hint is assigned the next step's object,
    // the same call reads that object's first child.
    auto pointer = [&] { return Platform::Vector2(hint->transform().GetChild(0)->position()); };
    // At once, before any frame has run.
    const Platform::Vector2 first(camera.WorldToScreenPoint(point.position()));
    EXPECT_EQ(pointer(), first);

    point.SetPosition({-2, 1, 12});
    engine.AdvanceFrames(1);
    const Platform::Vector2 followed(camera.WorldToScreenPoint(point.position()));
    EXPECT_EQ(pointer(), followed);
    // Guards the check above: without a clear move on the screen, a pointer that never followed
    // would pass it too.
    EXPECT_GT(glm::distance(first, followed), 10.0f);
    component.OnTriggerEnter(player);
    EXPECT_EQ(tutorial.currentStepGO(), hint);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnTutorialPause"), 1);

    // After the stop the pinning ends; the next hint keeps the last position.
    Channel("AimDone").Invoke();
    // Moved once more so that a pinning still running would show: the pointer would then leave the
    // followed position.
    point.SetPosition({3, 0, 8});
    engine.AdvanceFrames(2);
    Channel("WalkShown").Invoke();
    hint = tutorial.currentStepGO();
    ASSERT_TRUE(hint);
    EXPECT_EQ(pointer(), followed);
}

} // namespace
