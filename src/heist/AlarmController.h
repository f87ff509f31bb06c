#pragma once
// The heist alarm, an asset that outlives levels: on alarm start it cuts to the alarm view
// after a delay (which a level spawn cancels); on alarm stop it returns to the previous view,
// fades the alarm sound out and sets the player walking on.
#include "core/LensBrainReference.h"
#include "core/SimpleEvent.h"
#include "core/VirtualCameraReference.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Asset.h"

class VeskAudioData;

namespace Norvane::Game {

class AlarmController : public Platform::Asset {
    BOWMAN_CONTENT(AlarmController);

public:
    static constexpr int CameraPriority = 10;
    // Seconds of game time.
    static constexpr float FadeTime = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

    bool cutPending() const { return _alarmDelayRoutine.IsRunning(); }

private:
    void OnAlarmStarted();
    void OnAlarmStopped();
    void OnLevelSpawned();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStarted;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStopped;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStartMoving;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    // Seconds of game time from the alarm start to the camera cut.
    float _alarmDelay = 0.0f;
    Platform::Ref<VeskAudioData> _alarmAudio;
    Platform::Ref<VirtualCameraReference> _alarmCamera;
    Platform::Ref<VirtualCameraReference> _prevCamera;
    Platform::Ref<LensBrainReference> _lensBrain;

    Platform::RoutineHandle _alarmDelayRoutine;
};

} // namespace Norvane::Game
