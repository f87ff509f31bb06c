/*
 * Two triggers drive the cameras here: a collider tagged "Player" entering the volume, and the
 * vault-open channel. Both go through SwitchCamera with the same priority, and the second also
 * plays the door's animator state. The two are independent, so the channel opens the vault even if
 * the player's arrival was never seen.
 */
#include "heist/VaultController.h"

#include "core/Log.h"
#include "heist/CameraSwitch.h"
#include "platform/animation/Animator.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

namespace {
// Enough to win over the 0 that SwitchCamera gives the outgoing camera.
constexpr int VaultCameraPriority = 1;
}

void VaultController::DescribeContent(Platform::TypeBuilder<VaultController>& t) {
    t.Field("_vaultPinCamera", &VaultController::_vaultPinCamera);
    t.Field("_clearCamera", &VaultController::_clearCamera);
    t.Field("_lensBrain", &VaultController::_lensBrain);
    t.Field("_onVaultOpen", &VaultController::_onVaultOpen);
}

void VaultController::Awake() {
    _animator = GetComponent<Platform::Animator>();
}

void VaultController::OnEnable() {
    if (SimpleEvent* c = _onVaultOpen.Get()) c->Subscribe(Action<>::Of(this, &VaultController::OpenVault));
}

void VaultController::OnDisable() {
    if (SimpleEvent* c = _onVaultOpen.Get()) c->Unsubscribe(Action<>::Of(this, &VaultController::OpenVault));
}

void VaultController::OnTriggerEnter(Platform::Collider& other) {
    // _opened records that the close-up was shown, not that the door is open. Nothing in this
    // class resets it, so walking in again does not pull the camera back to the keypad.
    if (_opened || !other.sceneObject().CompareTag("Player")) return;
    _opened = true;
    SwitchCamera(_lensBrain.Get(), _vaultPinCamera.Get(), VaultCameraPriority);
}

void VaultController::OpenVault() {
    SwitchCamera(_lensBrain.Get(), _clearCamera.Get(), VaultCameraPriority);
    if (Platform::Animator* animator = _animator.Get())
        animator->Play(HingeState);
    else
        Log::Warning("the vault has no animator to swing its door", sceneObject().name());
}

} // namespace Norvane::Game
