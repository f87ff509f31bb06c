/*
 * Exercises values and references that content shares between objects, and the components that
 * publish to them or react to them. Variables notify their handlers on SetValue and stay quiet on
 * SetValEventless, while setter components store their own object or camera in a reference asset
 * as they come up. The scene tests mostly create an object held, add and fill its components, then
 * release it, because the components act on their fields at release. References are also checked
 * after their target is destroyed, when they must test false.
 */
#include "ContentFill.h"
#include "core/BoolVariableActivator.h"
#include "core/LensBrainSetter.h"
#include "core/ReactiveVariable.h"
#include "core/ReferenceSetter.h"
#include "core/SharedReference.h"
#include "core/VirtualCameraSetter.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Norvane;
using namespace Norvane::Systems::Core::ReactiveVariables;
using Norvane::Game::ReferenceSetter;
using Norvane::Game::SharedReference;

namespace {
class Counter : public Platform::Asset {
public:
    void Changed() { ++count; }
    // Each call builds a new Action on the same object and method. Removal works with such a fresh
    // copy, so handlers are matched by what they call, not by identity.
    Action<> Handler() { return Action<>::Of(this, &Counter::Changed); }
    int count = 0;
};
} // namespace

TEST(ReactiveVariable, EveryWriteNotifiesAndEventlessWritesDoNot) {
    IntVariable number;
    StringVariable text;
    Counter onNumber, onText;
    number.SetValue(4); // no handler yet: accepted silently
    number.onValueChanged += onNumber.Handler();
    text.onValueChanged += onText.Handler();

    number.SetValue(5);
    number.SetValue(5);
    number.SetValEventless(9);
    text.SetValue("1234");
    text.SetValEventless("");
    // Two from the two writes of 5, since writing an equal value notifies as well. The 4 came
    // before the handler was attached, and the 9 changes the value without a call.
    EXPECT_EQ(onNumber.count, 2);
    EXPECT_EQ(number.Value(), 9);
    EXPECT_EQ(onText.count, 1);
    EXPECT_EQ(text.Value(), "");

    // Combined twice: twice per write; one removal leaves one.
    number.onValueChanged += onNumber.Handler();
    // Attached twice, so one write adds two: 2 + 2 = 4. After one removal the next write adds one,
    // giving 5.
    number.SetValue(1);
    EXPECT_EQ(onNumber.count, 4);
    number.onValueChanged -= onNumber.Handler();
    number.SetValue(2);
    EXPECT_EQ(onNumber.count, 5);
}

TEST(ReactiveVariable, ContentSetsTheValueUnderVal) {
    struct Case {
        // Held through the base class so that a single loop can fill variables of different value
        // types.
        Platform::Asset* variable;
        Platform::Json val;
    };
    IntVariable i;
    FloatVariable f;
    BoolVariable b;
    StringVariable s;
    Vector3Variable v;
    for (const Case& c : {Case{&i, 7}, Case{&f, 2.5}, Case{&b, true}, Case{&s, "4321"}, Case{&v, {1, 2, 3}}})
        CoreTest::Fill(*c.variable, {{"val", c.val}});
    EXPECT_EQ(i.Value(), 7);
    EXPECT_EQ(f.Value(), 2.5f);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(s.Value(), "4321");
    EXPECT_EQ(v.Value(), Platform::Vector3(1, 2, 3));
}

TEST(SharedReference, SettersPublishQuietlyAndSetValueNotifies) {
    Platform::Engine engine;
    SharedReference reference;
    reference.SetName("Player");
    Counter changes;
    reference.onValueChanged += changes.Handler();

    auto& first = engine.scene().CreateHeld("First");
    CoreTest::Fill(first.AddComponent<ReferenceSetter>(), {{"_reference", "@Player"}}, {&reference});
    auto& second = engine.scene().CreateHeld("Second");
    CoreTest::Fill(second.AddComponent<ReferenceSetter>(), {{"_reference", "@Player"}}, {&reference});
    // Publishing happens at release, not when the field is filled, so the order of the Release
    // calls decides which object the reference ends up with.
    engine.scene().Release(first);
    EXPECT_EQ(reference.ThisSceneObject.Get(), &first);
    engine.scene().Release(second); // the one enabled last wins
    EXPECT_EQ(reference.ThisSceneObject.Get(), &second);
    // Two setters have written to the reference by now, both without notifying.
    EXPECT_EQ(changes.count, 0);

    reference.SetValue(&first);
    EXPECT_EQ(reference.ThisSceneObject.Get(), &first);
    EXPECT_EQ(changes.count, 1);
    engine.scene().DestroyImmediate(first);
    EXPECT_FALSE(reference.ThisSceneObject);
}

TEST(CameraReferences, TheSetterEnabledLastPublishesItsCamera) {
    Platform::Engine engine;
    Norvane::Game::VirtualCameraReference cameraReference;
    cameraReference.SetName("Camera");
    Norvane::Game::LensBrainReference brainReference;
    brainReference.SetName("Brain");
    // The camera is added before its setter and both before the release, so the setter finds a
    // camera on its own object when it comes up.
    auto camera = [&](const char* name) -> Platform::VirtualCamera& {
        auto& object = engine.scene().CreateHeld(name);
        auto& c = object.AddComponent<Platform::VirtualCamera>();
        CoreTest::Fill(object.AddComponent<Norvane::Game::VirtualCameraSetter>(),
                       {{"_cameraReference", "@Camera"}}, {&cameraReference});
        engine.scene().Release(object);
        return c;
    };
    // The result is dropped on purpose: this camera is published just so that the second one has
    // something to replace.
    camera("First");
    auto& second = camera("Second");
    EXPECT_EQ(cameraReference.camera.Get(), &second);

    auto& main = engine.scene().CreateHeld("Main Camera");
    auto& brain = main.AddComponent<Platform::LensBrain>();
    CoreTest::Fill(main.AddComponent<Norvane::Game::LensBrainSetter>(), {{"_lensBrainReference", "@Brain"}},
                   {&brainReference});
    engine.scene().Release(main);
    EXPECT_EQ(brainReference.brain.Get(), &brain);

    // A setter with nothing to publish says so and leaves the reference as it was.
    Platform::LogCapture log;
    auto& bare = engine.scene().CreateHeld("Bare");
    CoreTest::Fill(bare.AddComponent<Norvane::Game::VirtualCameraSetter>(), {{"_cameraReference", "@Camera"}},
                   {&cameraReference});
    engine.scene().Release(bare);
    EXPECT_EQ(cameraReference.camera.Get(), &second);
    EXPECT_TRUE(log.Contains("VirtualCameraSetter on \"Bare\" finds no VirtualCamera"));
    engine.scene().DestroyImmediate(second.sceneObject());
    EXPECT_FALSE(cameraReference.camera);
}

namespace {
// Stands in for a screen that the activator has to find through the interface. One test puts it on
// the activator's parent, the other on the same object.
class Screen : public Platform::Component, public Norvane::Systems::Utility::IReactivatableScreen {
public:
    void ReactivateCurrentState() override { ++reactivations; }
    int reactivations = 0;
};
} // namespace

TEST(BoolVariableActivator, ShowsOneSetOrTheOtherAndReactivatesItsScreen) {
    Platform::Engine engine;
    BoolVariable flag;
    flag.SetName("Flag");
    // Set without an event and before the activator exists, so the first state shown has to come
    // from reading the value, not from a notification.
    flag.SetValEventless(true);
    auto& on1 = engine.scene().CreateObject("On1");
    auto& on2 = engine.scene().CreateObject("On2");
    auto& off = engine.scene().CreateObject("Off");
    auto& screenObject = engine.scene().CreateObject("Screen");
    auto& screen = screenObject.AddComponent<Screen>();
    // A child of the screen's object, so the activator has to look up the hierarchy to find its
    // screen.
    auto& holder = engine.scene().CreateHeld("Holder", &screenObject.transform());
    auto& activator = holder.AddComponent<Norvane::Systems::Utility::BoolVariableActivator>();
    CoreTest::Fill(
        activator,
        {{"_variable", "@Flag"}, {"_activeObjects", {"@On1", "@On2"}}, {"_inactiveObjects", {"@Off"}}},
        {&flag, &on1, &on2, &off});
    engine.scene().Release(holder);
    // Reads the three flags afresh on each call, in the order on1, on2, off.
    auto shown = [&] { return std::vector<bool>{on1.activeSelf(), on2.activeSelf(), off.activeSelf()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    flag.SetValue(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // The objects switch at once, but the reactivations wait for their delay. Two are pending
    // here, one from coming up and one from the write, and the next frame delivers both.
    EXPECT_EQ(screen.reactivations, 0);
    engine.AdvanceFrames(1); // 1/60 s covers the 0.01 s delay
    EXPECT_EQ(screen.reactivations, 2);

    activator.SetEnabled(false);
    flag.SetValue(true);
    engine.AdvanceFrames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Disabling detaches the handler, which is why the write of true above changed neither the
    // objects nor the reactivation count.
    EXPECT_EQ(flag.onValueChanged.Count(), 0u);
    EXPECT_EQ(screen.reactivations, 2);
}

TEST(BoolVariableActivator, WithoutObjectsOnlyReactivatesAndWithoutScreenDoesNothing) {
    Platform::Engine engine;
    BoolVariable flag;
    flag.SetName("Flag");
    auto& screenObject = engine.scene().CreateHeld("Screen");
    auto& screen = screenObject.AddComponent<Screen>();
    CoreTest::Fill(screenObject.AddComponent<Norvane::Systems::Utility::BoolVariableActivator>(),
                   {{"_variable", "@Flag"}}, {&flag});
    auto& lone = engine.scene().CreateHeld("Lone");
    CoreTest::Fill(lone.AddComponent<Norvane::Systems::Utility::BoolVariableActivator>(),
                   {{"_variable", "@Flag"}}, {&flag});
    engine.scene().Release(screenObject);
    engine.scene().Release(lone);
    flag.SetValue(true);
    engine.AdvanceFrames(1);
    // One from coming up and one from the write, as with objects attached. The lone activator has
    // no screen to call and must simply get through both steps.
    EXPECT_EQ(screen.reactivations, 2);
}
