/*
 * Subscribes sounds and audio system calls to event channels while the asset is enabled. OnEnable
 * records each subscription and OnDisable undoes exactly those. A level spawn stops all sounds and
 * shuffles the indices of the kill sounds into a queue; each enemy kill then plays the front one
 * and moves it to the back. Kills before the first spawn are silent, as the queue is still empty.
 */
#include "audio/AudioHandler.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void AudioEvent::DescribeContent(Platform::TypeBuilder<AudioEvent>& t) {
    t.Field("data", &AudioEvent::data);
    t.Field("Event", &AudioEvent::Event);
}

void AudioHandler::DescribeContent(Platform::TypeBuilder<AudioHandler>& t) {
    t.Field("_enemyKillAudios", &AudioHandler::_enemyKillAudios);
    t.Field("_onLevelSpawned", &AudioHandler::_onLevelSpawned);
    t.Field("_onSlowMotionStarted", &AudioHandler::_onSlowMotionStarted);
    t.Field("_onSlowMotionStopped", &AudioHandler::_onSlowMotionStopped);
    t.Field("_onEnemyKill", &AudioHandler::_onEnemyKill);
    t.Field("_audioSystem", &AudioHandler::_audioSystem);
    t.Field("_audioEvents", &AudioHandler::_audioEvents);
}

void AudioEvent::Activate() const {
    if (VeskAudioData* d = data.Get()) d->Play();
}

void AudioHandler::OnEnable() {
    // A missing channel is logged and skipped, so one unset reference doesn't keep the remaining
    // events from being connected.
    auto subscribe = [&](const Platform::Ref<SimpleEvent>& channel, Action<> action, const char* what) {
        if (!channel) {
            Log::Error("The audio handler " + name() + " has no channel for " + what);
            return;
        }
        channel->Subscribe(action);
        // The same action is kept because Unsubscribe needs it to find the subscription again.
        _subscriptions.emplace_back(channel, std::move(action));
    };
    for (size_t i = 0; i < _audioEvents.size(); ++i) {
        const std::string what = "audio event " + std::to_string(i);
        // The lambda holds its own copy of the event, so it doesn't depend on the vector's storage
        // staying in place.
        subscribe(_audioEvents[i].Event, Action<>::Of(this, [event = _audioEvents[i]] { event.Activate(); }),
                  what.c_str());
    }
    subscribe(_onLevelSpawned, Action<>::Of(this, &AudioHandler::OnLevelSpawned), "_onLevelSpawned");
    subscribe(_onSlowMotionStarted, Action<>::Of(this, &AudioHandler::OnSlowMotionStarted),
              "_onSlowMotionStarted");
    subscribe(_onSlowMotionStopped, Action<>::Of(this, &AudioHandler::OnSlowMotionStopped),
              "_onSlowMotionStopped");
    subscribe(_onEnemyKill, Action<>::Of(this, &AudioHandler::OnEnemyKill), "_onEnemyKill");
}

void AudioHandler::OnDisable() {
    for (auto& [channel, action] : _subscriptions)
        if (SimpleEvent* c = channel.Get()) c->Unsubscribe(action);
    // Without this, enabling again would add to the old entries and a later disable would
    // unsubscribe them twice.
    _subscriptions.clear();
}

void AudioHandler::OnLevelSpawned() {
    if (VeskAudioSystem* s = _audioSystem.Get())
        s->StopAll();
    else
        Log::Error("The audio handler " + name() + " has no audio system");
    // Runs even when the audio system is missing, since the kill sounds play through their own
    // assets.
    RebuildKillOrder();
}

// Shuffles by giving each index a random key and sorting by it: keys 0.7, 0.2 and 0.5 for 0, 1 and
// 2 give the order 1, 2, 0. Equal keys keep their index order.
void AudioHandler::RebuildKillOrder() {
    _audioOptions.clear();
    std::vector<std::pair<float, int32_t>> keyed;
    keyed.reserve(_enemyKillAudios.size());
    for (int32_t i = 0; i < static_cast<int32_t>(_enemyKillAudios.size()); ++i)
        keyed.emplace_back(Platform::Random::Range(0.0f, 1.0f), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, index] : keyed)
        _audioOptions.push_back(index);
}

void AudioHandler::OnEnemyKill() {
    // Before the first level spawn, or with no kill sounds, there is nothing to play.
    if (_audioOptions.empty()) return;
    const int32_t index = _audioOptions.front();
    _audioOptions.pop_front();
    // Rotating the queue plays each sound once before any index repeats: 1, 2, 0 becomes 2, 0, 1.
    // An empty reference still uses up its turn, silently.
    _audioOptions.push_back(index);
    if (VeskAudioData* sound = _enemyKillAudios[static_cast<size_t>(index)].Get()) sound->Play();
}

void AudioHandler::OnSlowMotionStarted() {
    if (VeskAudioSystem* s = _audioSystem.Get()) s->StartSlowMotion();
}

void AudioHandler::OnSlowMotionStopped() {
    if (VeskAudioSystem* s = _audioSystem.Get()) s->StopSlowMotion();
}

} // namespace Norvane::Game
