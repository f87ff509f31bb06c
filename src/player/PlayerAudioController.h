#pragma once
// The bowman's footsteps: a looping sound that plays while he walks and falls silent on the
// channels the level names, at its end and at a failure.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/IPauseable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Norvane::Game::Player {

class PlayerAudioController : public Platform::Component, public IPauseable {
    BOWMAN_CONTENT(PlayerAudioController);

public:
    void OnEnable() override;
    void OnDisable() override;

    void PlayFootstep();
    void Stop();
    void Pause() override { Stop(); }
    void Resume() override { PlayFootstep(); }

private:
    using Channel = Systems::Core::Events::SimpleEvent;
    template <class Fn> void ForEachChannel(Fn&& fn);

    Platform::Ref<VeskAudioData> _footstepAudio;
    Platform::Ref<VeskAudioSystem> _audioSystem;
    Platform::Ref<Channel> _onStart;
    Platform::Ref<Channel> _onLevelComplete;
    Platform::Ref<Channel> _onLevelFailed;
    std::vector<Platform::Ref<Channel>> _onFootstepStopEvents;
    std::vector<Platform::Ref<Channel>> _onFootStepStartEvents;
};

} // namespace Norvane::Game::Player
