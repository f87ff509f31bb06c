#pragma once
// One key of a vault's keypad: a tap types the key's object name into the shared entry, sinks
// the key a little and lights its face for the press time.
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

#include <string>

namespace Platform {
class Renderer;
}

class VeskAudioData;

namespace Norvane::Game {

class VaultKey : public Platform::Component {
    BOWMAN_CONTENT(VaultKey);

public:
    // How far a press sinks the key, in local units.
    static constexpr float PressDepth = 0.008f;
    // The renderer's material that glows.
    static constexpr int FaceMaterial = 1;

    void Awake() override;
    void OnMouseDown() override;

    const std::string& keyValue() const { return _keyValue; }

private:
    void SetGlow(const Platform::Color& color);

    Platform::Ref<VeskAudioData> _button;
    Platform::Ref<Systems::Core::ReactiveVariables::StringVariable> _vaultString;
    Platform::Ref<Platform::Renderer> _renderer;
    // Seconds of game time the key sinks, and again to rise; also how long it glows.
    float _tapColorDuration = 0.1f;
    Platform::Color _activeColor{1.0f};

    std::string _keyValue;
    float _startPosY = 0.0f;
    Platform::Tween _press;
    Platform::RoutineHandle _glowOff;
};

} // namespace Norvane::Game
