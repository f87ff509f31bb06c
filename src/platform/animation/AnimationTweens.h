#pragma once
// Tweens of animation values, killed silently with the component they drive.
#include "platform/tween/Tween.h"

#include <string_view>

namespace Platform {

class Animator;
class SkinnedMeshRenderer;

namespace Tweens {

// A float parameter ("MoveSpeed", "AnimSpeed"), by name or StringToHash identifier.
Tween AnimatorFloat(Animator& animator, int id, float end, float duration);
Tween AnimatorFloat(Animator& animator, std::string_view name, float end, float duration);
// A blend shape's weight, 0 to 100.
Tween BlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float end, float duration);

} // namespace Tweens
} // namespace Platform
