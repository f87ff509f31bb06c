/*
 * Plays or stops one footstep sound as event channels fire. Enabling and disabling walk the same
 * list of channel and handler pairs, so what was subscribed is also what gets unsubscribed, as
 * long as the channel refs don't change in between. Pausing and resuming end in the same two
 * handlers.
 */
#include "player/PlayerAudioController.h"

#include "platform/content/FieldCodecs.h"
namespace Norvane::Game::Player {

void PlayerAudioController::DescribeContent(Platform::TypeBuilder<PlayerAudioController>& t) {
    t.Field("_footstepAudio", &PlayerAudioController::_footstepAudio);
    t.Field("_audioSystem", &PlayerAudioController::_audioSystem);
    t.Field("_onStart", &PlayerAudioController::_onStart);
    t.Field("_onLevelComplete", &PlayerAudioController::_onLevelComplete);
    t.Field("_onLevelFailed", &PlayerAudioController::_onLevelFailed);
    t.Field("_onFootstepStopEvents", &PlayerAudioController::_onFootstepStopEvents);
    t.Field("_onFootStepStartEvents", &PlayerAudioController::_onFootStepStartEvents);
}

// Calls fn(channel, handler) for every subscription this component holds.
template <class Fn> void PlayerAudioController::ForEachChannel(Fn&& fn) {
    // The actions are built afresh on each walk, so unsubscribing relies on two actions with the
    // same object and method counting as equal.
    const Action<> play = Action<>::Of(this, &PlayerAudioController::PlayFootstep);
    const Action<> stop = Action<>::Of(this, &PlayerAudioController::Stop);
    if (Channel* c = _onStart.Get()) fn(*c, play);
    if (Channel* c = _onLevelComplete.Get()) fn(*c, stop);
    if (Channel* c = _onLevelFailed.Get()) fn(*c, stop);
    for (const auto& ref : _onFootStepStartEvents)
        if (Channel* c = ref.Get()) fn(*c, play);
    for (const auto& ref : _onFootstepStopEvents)
        if (Channel* c = ref.Get()) fn(*c, stop);
}

void PlayerAudioController::OnEnable() {
    ForEachChannel([](Channel& c, const Action<>& a) { c.Subscribe(a); });
}

void PlayerAudioController::OnDisable() {
    ForEachChannel([](Channel& c, const Action<>& a) { c.Unsubscribe(a); });
}

void PlayerAudioController::PlayFootstep() {
    if (VeskAudioData* audio = _footstepAudio.Get()) audio->Play();
}

void PlayerAudioController::Stop() {
    // Stopping needs both refs, while playing needs the audio data alone; with either one unset
    // this does nothing.
    VeskAudioData* audio = _footstepAudio.Get();
    VeskAudioSystem* system = _audioSystem.Get();
    if (audio && system) system->StopAudioData(*audio, 0);
}

} // namespace Norvane::Game::Player
