/*
 * Blinks a light through a coroutine: Awake finds the light, Start launches the loop, and the loop
 * then runs on its own copies of the light reference and duration.
 */
#include "environment/LightAnimation.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Accessibility.h"
#include "platform/render/Light.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;
using Systems::Utility::Log;

void LightAnimation::DescribeContent(TypeBuilder<LightAnimation>& t) {
    t.Field("_duration", &LightAnimation::_duration);
}

namespace {
Routine Blink(Ref<Light> light, float duration) {
    // With the default 0.5, the light goes off at 0.5 s, on at 1.0 and off again at 1.5.
    co_await Wait(duration);
    while (light) {
        // Under reduced flashes the light holds steady; asked each period, so the setting
        // takes effect while it runs.
        if (!Accessibility::reducedFlashes()) light->SetEnabled(false);
        co_await Wait(duration);
        // The light can vanish during either wait; the loop condition covers only the second.
        if (!light) break;
        // Unconditional, so a light already dark when reduced flashes is switched on still comes
        // back.
        light->SetEnabled(true);
        co_await Wait(duration);
    }
}
} // namespace

void LightAnimation::Awake() {
    _light = GetComponent<Light>();
}

void LightAnimation::Start() {
    if (!_light) {
        Log::Warning("no light to blink", sceneObject().name());
        return;
    }
    _routine.Kill();
    _routine = Routines::Run(Blink(_light, _duration));
    _routine.CancelWith(sceneObject());
}

} // namespace Norvane::Game::Environment
