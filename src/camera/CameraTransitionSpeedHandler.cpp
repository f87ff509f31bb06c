/*
 * Picks a set of camera blends on each level-spawned event and hands it to the brain. The level
 * handler supplies the current level, and the brain is looked up at that moment through a shared
 * reference.
 */
#include "camera/CameraTransitionSpeedHandler.h"

#include "core/Log.h"
#include "platform/cameras/LensBrain.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void CameraTransitionSpeedHandler::DescribeContent(Platform::TypeBuilder<CameraTransitionSpeedHandler>& t) {
    t.Field("_lensBrain", &CameraTransitionSpeedHandler::_lensBrain);
    t.Field("_levelHandler", &CameraTransitionSpeedHandler::_levelHandler);
    t.Field("_defaultSettings", &CameraTransitionSpeedHandler::_defaultSettings);
    t.Field("_onLevelSpawned", &CameraTransitionSpeedHandler::_onLevelSpawned);
}

void CameraTransitionSpeedHandler::OnEnable() {
    if (_onLevelSpawned)
        _onLevelSpawned->Subscribe(Action<>::Of(this, &CameraTransitionSpeedHandler::OnLevelSpawned));
}

void CameraTransitionSpeedHandler::OnDisable() {
    if (_onLevelSpawned)
        _onLevelSpawned->Unsubscribe(Action<>::Of(this, &CameraTransitionSpeedHandler::OnLevelSpawned));
}

void CameraTransitionSpeedHandler::OnLevelSpawned() {
    // Starting from the defaults means that a level without its own blends also replaces those of
    // the level before. A missing level handler or a level that names no settings ends with the
    // defaults too.
    Platform::BlendSettings* settings = _defaultSettings.Get();
    if (!_levelHandler) {
        Log::Error("no level handler to read the level's camera blends from", name());
    } else if (const Level& level = _levelHandler->GetCurrentLevel(); level.customCameraTransitions) {
        if (Platform::BlendSettings* own = level.cameraTransitionsSettings.Get())
            settings = own;
        else
            Log::Warning("the level wants its own camera blends but names none; using the defaults", name());
    }
    // Without a brain the choice is dropped silently and not kept for a brain that appears later.
    if (Platform::LensBrain* brain = _lensBrain ? _lensBrain->brain.Get() : nullptr)
        brain->SetCustomBlends(settings);
}

} // namespace Norvane::Game
