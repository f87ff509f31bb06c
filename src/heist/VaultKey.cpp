/*
 * A tap changes the shared entry first and then runs three effects side by side: haptics, a
 * two-part press tween and a timed glow. The tween and the glow timer are kept in members so that
 * a quick second tap can stop them before it starts its own. The rest height and the typed text
 * are read once in Awake, before the first tap.
 */
#include "heist/VaultKey.h"

// VeskAudioData.h calls into the system, which must be defined in this file.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/routines/Routines.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Systems::Utility::Log;

namespace {
int EmissionColor() {
    static const int id = Platform::Shader::PropertyToID("_EmissionColor");
    return id;
}
constexpr Platform::HapticImpulse PressPulse{Platform::HapticImpact::Medium, 0.8f, 0.8f, 80};
} // namespace

void VaultKey::DescribeContent(Platform::TypeBuilder<VaultKey>& t) {
    t.Field("_button", &VaultKey::_button);
    t.Field("_vaultString", &VaultKey::_vaultString);
    t.Field("_renderer", &VaultKey::_renderer);
    t.Field("_tapColorDuration", &VaultKey::_tapColorDuration);
    t.Field("_activeColor", &VaultKey::_activeColor);
}

void VaultKey::Awake() {
    // The object's name is the typed text: a key named "5" turns the entry "12" into "125".
    _keyValue = sceneObject().name();
    // Read while the key is at rest; during a press the current height would be too low.
    _startPosY = transform().localPosition().y;
}

void VaultKey::OnMouseDown() {
    if (VeskAudioData* sound = _button.Get()) sound->Play();
    if (auto* entry = _vaultString.Get())
        entry->SetValue(entry->Value() + _keyValue);
    else
        Log::Error("the key has no entry to type into", sceneObject().name());
    Platform::Haptics::Impulse(PressPulse);
    SetGlow(_activeColor);

    // A press that is still running starts over from the rest height.
    _press.Kill();
    Platform::Transform& t = transform();
    Platform::Vector3 rest = t.localPosition();
    // Only the height is restored. If it were taken from a key still sunk from the last tap, each
    // quick tap would leave the key a little lower. From a rest height of 0.1 the press goes down
    // to 0.092 and back.
    rest.y = _startPosY;
    t.SetLocalPosition(rest);
    const float duration = _tapColorDuration;
    _press = Platform::Tweens::LocalMove(t, rest - Platform::Vector3(0.0f, PressDepth, 0.0f), duration)
                 .OnComplete([self = Platform::Ref<VaultKey>(this), rest, duration] {
                     // The rise takes over _press, so the next tap can stop the key on its way up
                     // as well as on its way down.
                     if (self) self->_press = Platform::Tweens::LocalMove(self->transform(), rest, duration);
                 });

    // Otherwise the earlier tap's timer would darken the later one: with 0.1 s of glow and taps at
    // 0 and 0.06 s, the second would be lit for only 0.04 s.
    _glowOff.Kill();
    _glowOff = Platform::Routines::CallDelayed(_tapColorDuration, [self = Platform::Ref<VaultKey>(this)] {
        if (self) self->SetGlow(Platform::Color(0.0f, 0.0f, 0.0f, 1.0f));
    });
    _glowOff.CancelWith(sceneObject());
}

void VaultKey::SetGlow(const Platform::Color& color) {
    Platform::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    Platform::MaterialPropertyBlock block;
    // Starts from the block the renderer already has, so other properties set on this material are
    // kept when the colour is written back.
    renderer->GetPropertyBlock(block, FaceMaterial);
    block.SetColor(EmissionColor(), color);
    renderer->SetPropertyBlock(block, FaceMaterial);
}

} // namespace Norvane::Game
