#pragma once
// The vault on a heist level's path: the player's arrival switches to the keypad close-up (once),
// the vault-open channel to the wide view while the door swings on its hinge.
#include "core/LensBrainReference.h"
#include "core/SimpleEvent.h"
#include "core/VirtualCameraReference.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {
class Animator;
}

namespace Norvane::Game {

class VaultController : public Platform::Component {
    BOWMAN_CONTENT(VaultController);

public:
    static constexpr const char* HingeState = "VaultHinge";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    void OpenVault();

    Platform::Ref<VirtualCameraReference> _vaultPinCamera;
    Platform::Ref<VirtualCameraReference> _clearCamera;
    Platform::Ref<LensBrainReference> _lensBrain;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onVaultOpen;

    Platform::Ref<Platform::Animator> _animator;
    bool _opened = false;
};

} // namespace Norvane::Game
