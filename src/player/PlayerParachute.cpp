/*
 * Shows a parachute and starts its animator some time after one event, and on another moves it out
 * from under the player. The two steps are independent: detaching neither waits for a pending
 * launch nor cancels it.
 */
#include "player/PlayerParachute.h"

#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Player {

using Systems::Core::Events::SimpleEvent;

void PlayerParachute::DescribeContent(Platform::TypeBuilder<PlayerParachute>& t) {
    t.Field("_parachuteAnimator", &PlayerParachute::_parachuteAnimator);
    t.Field("_onParachuteLaunch", &PlayerParachute::_onParachuteLaunch);
    t.Field("_onParachuteDetached", &PlayerParachute::_onParachuteDetached);
    t.Field("_delay", &PlayerParachute::_delay);
}

void PlayerParachute::OnEnable() {
    if (SimpleEvent* c = _onParachuteLaunch.Get())
        c->Subscribe(Action<>::Of(this, &PlayerParachute::StartAnim));
    if (SimpleEvent* c = _onParachuteDetached.Get())
        c->Subscribe(Action<>::Of(this, &PlayerParachute::DetachParachute));
}

void PlayerParachute::OnDisable() {
    if (SimpleEvent* c = _onParachuteLaunch.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerParachute::StartAnim));
    if (SimpleEvent* c = _onParachuteDetached.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerParachute::DetachParachute));
}

void PlayerParachute::StartAnim() {
    // A second launch event restarts the wait: with a delay of 2 s and events at 0 s and 1 s, the
    // parachute opens once, at 3 s.
    _launch.Kill();
    _launch = Platform::Routines::CallDelayed(_delay, [self = Platform::Ref<PlayerParachute>(this)] {
                  if (!self) return;
                  Platform::Animator* a = self->_parachuteAnimator.Get();
                  if (!a) return;
                  // Both switches are needed, as an animator runs only when it is enabled and its
                  // object is active.
                  a->sceneObject().SetActive(true);
                  a->SetEnabled(true);
              }).CancelWith(sceneObject());
}

void PlayerParachute::DetachParachute() {
    Platform::Animator* a = _parachuteAnimator.Get();
    if (!a) return;
    // Now a sibling of the player, the parachute no longer follows his moves; true keeps its place
    // in the world.
    a->transform().SetParent(transform().parent(), true);
}

} // namespace Norvane::Game::Player
