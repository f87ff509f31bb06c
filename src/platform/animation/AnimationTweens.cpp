/*
 * Builds tweens for animator parameters and blend shape weights by giving To a getter, a setter
 * and the component that owns the value.
 */
#include "platform/animation/AnimationTweens.h"

#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace Platform::Tweens {

Tween AnimatorFloat(Animator& animator, int id, float end, float duration) {
    // The lambdas run after this call has returned, so they capture a pointer and the id by value.
    Animator* a = &animator;
    return To(
        animator, [a, id] { return a->GetFloat(id); }, [a, id](float v) { a->SetFloat(id, v); }, end,
        duration);
}

Tween AnimatorFloat(Animator& animator, std::string_view name, float end, float duration) {
    // Hashes the name once here, not on each step of the tween.
    return AnimatorFloat(animator, Animator::StringToHash(name), end, duration);
}

Tween BlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float end, float duration) {
    SkinnedMeshRenderer* r = &renderer;
    return To(
        renderer, [r, index] { return r->GetBlendShapeWeight(index); },
        [r, index](float v) { r->SetBlendShapeWeight(index, v); }, end, duration);
}

} // namespace Platform::Tweens
