#pragma once
// The hand shown at the keypad during the close-up: it comes in some time after the pin zoom
// and plays its way out when the vault opens.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {
class Animator;
class SkinnedMeshRenderer;
} // namespace Platform

namespace Norvane::Game {

class VaultPinHandController : public Platform::Component {
    BOWMAN_CONTENT(VaultPinHandController);

public:
    static constexpr const char* BeginState = "Begin";
    static constexpr const char* EndState = "End";
    // Seconds of game time from the end state to the hand's hiding.
    static constexpr float HideDelay = 0.1f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPinZoom();
    void OnVaultOpen();
    void ShowHand(bool shown);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onPinZoom;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onVaultOpen;
    // Seconds of game time from the pin zoom to the hand's appearance.
    float _delay = 0.0f;
    Platform::Ref<Platform::SceneObject> _handGO;
    Platform::Ref<Platform::SkinnedMeshRenderer> _handMesh;

    Platform::Ref<Platform::Animator> _animator;
};

} // namespace Norvane::Game
