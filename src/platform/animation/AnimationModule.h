#pragma once
// The engine's animation step: after routines and tweens and before LateUpdate, every enabled
// Animator advances by the frame's scaled time (or real time, by its update mode) and then
// every RigBuilder bends the animated pose.
#include "platform/engine/EngineModule.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Animator;
class RigBuilder;

class AnimationModule final : public EngineModule {
public:
    AnimationModule() = default;
    AnimationModule(const AnimationModule&) = delete;
    AnimationModule& operator=(const AnimationModule&) = delete;

    // The module of the current engine, added to it on first use.
    static AnimationModule& Get();
    // Null when the current engine has none (or there is no engine).
    static AnimationModule* Find();

    void Animate(Engine& engine) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(RigBuilder& builder);
    void Remove(RigBuilder& builder);
    size_t animatorCount() const { return _animators.size() - _animatorHoles; }

private:
    void Compact();
    template <class T> static void AddTo(std::vector<T*>& list, T& item);
    template <class T> static void RemoveFrom(std::vector<T*>& list, T& item, size_t& holes);
    template <class T> static void Squeeze(std::vector<T*>& list, size_t& holes);

    // Enabled ones in order of enabling; null where removed during a step.
    std::vector<Animator*> _animators;
    std::vector<RigBuilder*> _builders;
    size_t _animatorHoles = 0;
    size_t _builderHoles = 0;
    int _iterating = 0;
};

} // namespace Platform
