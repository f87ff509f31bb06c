/*
 * Keeps the enabled animators and rig builders in two lists and steps them on each Animate call.
 * An item stores its own position in its list, so removal needs no search and leaves a null in its
 * place. The nulls are squeezed out at once when no step is running, otherwise when the outermost
 * step ends, so positions hold still under the loops.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/engine/Engine.h"

namespace Platform {

AnimationModule& AnimationModule::Get() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<AnimationModule>()) return *m;
    return engine.AddModule<AnimationModule>();
}

// For callers that are going away: Get would add a module merely to remove something from it.
AnimationModule* AnimationModule::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<AnimationModule>() : nullptr;
}

template <class T> void AnimationModule::AddTo(std::vector<T*>& list, T& item) {
    if (item._registryIndex >= 0) return;
    item._registryIndex = static_cast<int>(list.size());
    list.push_back(&item);
}
template <class T> void AnimationModule::RemoveFrom(std::vector<T*>& list, T& item, size_t& holes) {
    const int i = item._registryIndex;
    // An item that was already removed has index -1 and drops out here, so disabling, destroying
    // and destructing may each call Remove.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != &item) return;
    list[static_cast<size_t>(i)] = nullptr;
    item._registryIndex = -1;
    ++holes;
}
template <class T> void AnimationModule::Squeeze(std::vector<T*>& list, size_t& holes) {
    if (holes == 0) return;
    size_t out = 0;
    for (T* item : list)
        if (item) {
            // Survivors keep their order: A, null, C becomes A, C, and C's index goes from 2 to 1.
            item->_registryIndex = static_cast<int>(out);
            list[out++] = item;
        }
    list.resize(out);
    holes = 0;
}

void AnimationModule::Add(Animator& animator) {
    AddTo(_animators, animator);
}
void AnimationModule::Remove(Animator& animator) {
    RemoveFrom(_animators, animator, _animatorHoles);
    if (_iterating == 0) Compact();
}
void AnimationModule::Add(RigBuilder& builder) {
    AddTo(_builders, builder);
}
void AnimationModule::Remove(RigBuilder& builder) {
    RemoveFrom(_builders, builder, _builderHoles);
    if (_iterating == 0) Compact();
}

void AnimationModule::Compact() {
    Squeeze(_animators, _animatorHoles);
    Squeeze(_builders, _builderHoles);
}

void AnimationModule::Animate(Engine& engine) {
    const TimeState& time = engine.time();
    ++_iterating;
    // Those enabled during the step wait for the next frame.
    const size_t animators = _animators.size();
    // Goes by index and reads the slot afresh, because an event handler may enable an animator,
    // and the list may move in memory as it grows.
    for (size_t i = 0; i < animators; ++i) {
        Animator* a = _animators[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime
                                                                      : time.deltaTime);
    }
    const size_t builders = _builders.size();
    for (size_t i = 0; i < builders; ++i)
        if (RigBuilder* b = _builders[i]; b && b->isActiveAndEnabled()) b->Evaluate();
    --_iterating;
    if (_iterating == 0) Compact();
}

} // namespace Platform
