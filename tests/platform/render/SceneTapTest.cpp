// Scene taps reach what the player sees: an invisible trigger volume in front of a keypad does
// not take the taps meant for its keys, unless it asks to be tappable.
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {
struct Taps : Component {
    int count = 0;
    void OnMouseDown() override { ++count; }
};
} // namespace

// Runs four combinations of the two flags. The expected counts follow the volume's own flag alone,
// so a result that changed with the global query rule would fail.
TEST(SceneTap, TriggersInFrontTakeTapsOnlyWhenTheyAskForThem) {
    for (bool globalRule : {true, false})
        for (bool volumeTappable : {false, true}) {
            Engine engine;
            Screen::SetSize(540, 960);
            InputModule& input = engine.AddModule<InputModule>();
            Physics::SetQueriesHitTriggers(globalRule);
            SceneObject& cam = engine.scene().CreateObject("Camera");
            cam.SetTag("MainCamera");
            cam.transform().SetPosition({0, 0, -10});
            Camera& camera = cam.AddComponent<Camera>();
            SceneObject& key = engine.scene().CreateObject("Key 1");
            key.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.1f});
            Taps& keyTaps = key.AddComponent<Taps>();
            SceneObject& volume = engine.scene().CreateObject("Alarm volume");
            // With its size of 4 by 4 by 1, the volume centred here spans z -1.5 to -0.5. That
            // puts it between the camera at z -10 and the key's near face at z -0.05, so a ray to
            // the key meets it first.
            volume.transform().SetPosition({0, 0, -1});
            auto& box = volume.AddComponent<BoxCollider>();
            box.SetSize({4, 4, 1});
            box.SetIsTrigger(true);
            box.SetTappable(volumeTappable);
            Taps& volumeTaps = volume.AddComponent<Taps>();

            // The tap is aimed at the world origin, where the key is, and its ray also crosses the
            // middle of the volume.
            input.Tap(Vector2(camera.WorldToScreenPoint({0, 0, 0})));
            engine.AdvanceFrames(2);
            // Exactly one of the two objects gets the tap. The streamed flags tell which
            // combination failed.
            EXPECT_EQ(keyTaps.count, volumeTappable ? 0 : 1) << globalRule << volumeTappable;
            EXPECT_EQ(volumeTaps.count, volumeTappable ? 1 : 0) << globalRule << volumeTappable;
        }
}
