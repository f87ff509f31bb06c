/*
 * Shows and hides the keypad hand on two channels, each followed by a delay. The pin zoom waits
 * first, then shows the hand and plays its begin state; the vault opening plays the end state at
 * once and hides the hand afterwards. ShowHand is the one place where visibility changes.
 */
#include "heist/VaultPinHandController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;

void VaultPinHandController::DescribeContent(Platform::TypeBuilder<VaultPinHandController>& t) {
    t.Field("_onPinZoom", &VaultPinHandController::_onPinZoom);
    t.Field("_onVaultOpen", &VaultPinHandController::_onVaultOpen);
    t.Field("_delay", &VaultPinHandController::_delay);
    t.Field("_handGO", &VaultPinHandController::_handGO);
    t.Field("_handMesh", &VaultPinHandController::_handMesh);
}

void VaultPinHandController::Awake() {
    _animator = GetComponent<Platform::Animator>();
}

void VaultPinHandController::OnEnable() {
    // Each channel is optional by itself: without one, only its half of the sequence is left out.
    if (SimpleEvent* c = _onPinZoom.Get())
        c->Subscribe(Action<>::Of(this, &VaultPinHandController::OnPinZoom));
    if (SimpleEvent* c = _onVaultOpen.Get())
        c->Subscribe(Action<>::Of(this, &VaultPinHandController::OnVaultOpen));
}

void VaultPinHandController::OnDisable() {
    if (SimpleEvent* c = _onPinZoom.Get())
        c->Unsubscribe(Action<>::Of(this, &VaultPinHandController::OnPinZoom));
    if (SimpleEvent* c = _onVaultOpen.Get())
        c->Unsubscribe(Action<>::Of(this, &VaultPinHandController::OnVaultOpen));
}

void VaultPinHandController::OnPinZoom() {
    // The wait may outlast this component, so the callback holds a reference and tests it before
    // touching any member.
    auto routine =
        Platform::Routines::CallDelayed(_delay, [self = Platform::Ref<VaultPinHandController>(this)] {
            if (!self) return;
            self->ShowHand(true);
            if (Platform::Animator* animator = self->_animator.Get()) animator->Play(BeginState);
        });
    // The timer is tied to the hand object, not to this component. With no hand assigned it is
    // tied to nothing, and the test of `self` alone covers a component that is gone.
    if (Platform::SceneObject* hand = _handGO.Get()) routine.CancelWith(*hand);
}

void VaultPinHandController::OnVaultOpen() {
    if (Platform::Animator* animator = _animator.Get()) animator->Play(EndState);
    // Hiding at once would cut off the end state, so the hand stays visible for another 0.1 s.
    auto routine =
        Platform::Routines::CallDelayed(HideDelay, [self = Platform::Ref<VaultPinHandController>(this)] {
            if (self) self->ShowHand(false);
        });
    if (Platform::SceneObject* hand = _handGO.Get()) routine.CancelWith(*hand);
}

// Sets the object and its mesh together, as either can be assigned without the other and both must
// be on for the mesh to be seen.
void VaultPinHandController::ShowHand(bool shown) {
    if (Platform::SceneObject* hand = _handGO.Get()) hand->SetActive(shown);
    if (Platform::SkinnedMeshRenderer* mesh = _handMesh.Get()) mesh->SetEnabled(shown);
}

} // namespace Norvane::Game
