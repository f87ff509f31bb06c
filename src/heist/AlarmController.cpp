/*
 * Drives camera, sound and movement from the alarm channels. A start schedules a camera cut
 * through _alarmDelayRoutine; a new start, a level spawn or disabling the asset kills that
 * routine. A stop switches the view, starts the fade and raises _onStartMoving in the same call,
 * so walking does not wait for the sound.
 */
#include "heist/AlarmController.h"

// VeskAudioData.h calls into the system, which must be defined in this file.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "heist/CameraSwitch.h"
#include "platform/cameras/LensBrain.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;

void AlarmController::DescribeContent(Platform::TypeBuilder<AlarmController>& t) {
    t.Field("_onAlarmStarted", &AlarmController::_onAlarmStarted);
    t.Field("_onAlarmStopped", &AlarmController::_onAlarmStopped);
    t.Field("_onStartMoving", &AlarmController::_onStartMoving);
    t.Field("_onLevelSpawned", &AlarmController::_onLevelSpawned);
    t.Field("_alarmDelay", &AlarmController::_alarmDelay);
    t.Field("_alarmAudio", &AlarmController::_alarmAudio);
    t.Field("_alarmCamera", &AlarmController::_alarmCamera);
    t.Field("_prevCamera", &AlarmController::_prevCamera);
    t.Field("_lensBrain", &AlarmController::_lensBrain);
}

void AlarmController::OnEnable() {
    if (SimpleEvent* c = _onAlarmStarted.Get())
        c->Subscribe(Action<>::Of(this, &AlarmController::OnAlarmStarted));
    if (SimpleEvent* c = _onAlarmStopped.Get())
        c->Subscribe(Action<>::Of(this, &AlarmController::OnAlarmStopped));
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Subscribe(Action<>::Of(this, &AlarmController::OnLevelSpawned));
}

void AlarmController::OnDisable() {
    if (SimpleEvent* c = _onAlarmStarted.Get())
        c->Unsubscribe(Action<>::Of(this, &AlarmController::OnAlarmStarted));
    if (SimpleEvent* c = _onAlarmStopped.Get())
        c->Unsubscribe(Action<>::Of(this, &AlarmController::OnAlarmStopped));
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Unsubscribe(Action<>::Of(this, &AlarmController::OnLevelSpawned));
    // A cut still waiting must not fire once the channels are unbound.
    _alarmDelayRoutine.Kill();
}

void AlarmController::OnAlarmStarted() {
    if (!_alarmCamera || !_alarmCamera->camera) return;
    _alarmDelayRoutine.Kill();
    _alarmDelayRoutine =
        Platform::Routines::CallDelayed(_alarmDelay, [self = Platform::Ref<AlarmController>(this)] {
            // The cameras are looked up when the delay ends, not when it starts, so a reference
            // changed meanwhile is followed.
            if (self) SwitchCamera(self->_lensBrain.Get(), self->_alarmCamera.Get(), CameraPriority);
        });
    // Ties the wait to the object that carries the brain, so it ends with that object.
    if (_lensBrain && _lensBrain->brain) _alarmDelayRoutine.CancelWith(_lensBrain->brain->sceneObject());
}

// The cut belonged to the level just replaced; letting it run would pull the new level to the
// alarm view.
void AlarmController::OnLevelSpawned() {
    _alarmDelayRoutine.Kill();
}

void AlarmController::OnAlarmStopped() {
    SwitchCamera(_lensBrain.Get(), _prevCamera.Get(), CameraPriority);
    // The fade starts at full volume whatever the present one is, and holds its own reference,
    // checked on each step in case the audio is gone.
    if (_alarmAudio)
        Platform::Tweens::FromTo(1.0f, 0.0f, FadeTime, [audio = _alarmAudio](float volume) {
            if (audio) audio->SetVolume(volume);
        });
    if (SimpleEvent* c = _onStartMoving.Get()) c->Invoke();
}

} // namespace Norvane::Game
