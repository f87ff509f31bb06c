#pragma once
// Connects game events to sounds: a kill sound on every enemy kill (in a shuffled order that is
// rebuilt at every level spawn), slow-motion pitch for kept sounds, and sounds on channels.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Action.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace Norvane::Game {

class AudioEvent {
    BOWMAN_CONTENT(AudioEvent);

public:
    Platform::Ref<VeskAudioData> data;
    Platform::Ref<Systems::Core::Events::SimpleEvent> Event;

    void Activate() const;
};

class AudioHandler : public Platform::Asset {
    BOWMAN_CONTENT(AudioHandler);

public:
    using Asset::Asset;

    void OnEnable() override;
    void OnDisable() override;

    // The indices of the kill sounds, front first.
    std::vector<int32_t> killOrder() const { return {_audioOptions.begin(), _audioOptions.end()}; }

private:
    void OnLevelSpawned();
    void OnSlowMotionStarted();
    void OnSlowMotionStopped();
    void OnEnemyKill();
    void RebuildKillOrder();

    std::vector<Platform::Ref<VeskAudioData>> _enemyKillAudios;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStarted;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStopped;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onEnemyKill;
    Platform::Ref<VeskAudioSystem> _audioSystem;
    std::vector<AudioEvent> _audioEvents;
    std::deque<int32_t> _audioOptions;

    // What OnEnable subscribed, so OnDisable takes out exactly that.
    std::vector<std::pair<Platform::Ref<Systems::Core::Events::SimpleEvent>, Action<>>> _subscriptions;
};

} // namespace Norvane::Game
