/*
 * Joins an engine scene to the assets it plays. A test makes clips and a controller through
 * Character, fills the controller with states and transitions from the builder functions, attaches
 * an Animator to the root and then advances the engine. States point at their clips and the
 * Animator is given the controller's address, so these assets have to stay alive while the engine
 * runs. The yaw functions turn a pose back into degrees, which a test can compare with the curve
 * it made.
 */
#pragma once
// A small character (Character > Hips > Spine > Head, Hips > Leg) with clips and controllers
// made in code, for the animation tests.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace AnimationTest {

using namespace Platform;

// Degrees the transform's forward is turned about world Y from +Z.
inline float Yaw(const Transform& t) {
    // A forward of +Z gives 0 and +X gives 90. Results lie between -180 and 180, so a turn of 190
    // reads as -170.
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
inline float LocalYaw(const Transform& t) {
    // Leaves out the parents' turns: with Hips at 30 and Spine at 10 degrees about Y, this gives
    // 10 for Spine where Yaw gives 40.
    const Vector3 f = t.localRotation() * Vectors::forward;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

struct Character {
    // Assets outlive the engine's scene.
    std::vector<std::unique_ptr<Asset>> assets;
    Engine engine;
    // The scene owns these objects. Once a test destroys one, its pointer and those of its
    // children must not be used.
    SceneObject* root;
    SceneObject* hips;
    SceneObject* spine;
    SceneObject* head;
    SceneObject* leg;

    Character() {
        Scene& scene = engine.scene();
        root = &scene.CreateObject("Character");
        hips = &scene.CreateObject("Hips", &root->transform());
        // Positions are relative to the parent, so at rest Hips is at height 1.0, Spine at 1.2,
        // Head at 1.7 and Leg at 0.9.
        hips->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        spine = &scene.CreateObject("Spine", &hips->transform());
        spine->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
        head = &scene.CreateObject("Head", &spine->transform());
        head->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        leg = &scene.CreateObject("Leg", &hips->transform());
        leg->transform().SetLocalPosition({0.1f, -0.1f, 0.0f});
    }

    template <class T> T& Own(std::string name) {
        auto a = std::make_unique<T>(std::move(name));
        // Taken before the pointer moves into the list. The asset itself stays where it is on the
        // heap, so the reference survives later growth of the list.
        T& ref = *a;
        assets.push_back(std::move(a));
        return ref;
    }

    // Turns `bone` about Y from 0 to `degrees` over `length` seconds.
    AnimationClip& Turn(const std::string& name, const std::string& bone, float degrees, float length,
                        bool loop) {
        AnimationClip& clip = Own<AnimationClip>(name);
        clip.length = length;
        clip.loop = loop;
        BoneCurve curve;
        curve.bone = bone;
        curve.rotation.Add(0.0f, {0.0f, 0.0f, 0.0f});
        // Rotation between two keys takes the shorter way, so `degrees` should stay within 180
        // either way: 270 would turn backwards to -90.
        curve.rotation.Add(length, {0.0f, degrees, 0.0f});
        clip.curves.push_back(curve);
        return clip;
    }

    Animator& AddAnimator(AnimatorController& controller) {
        Animator& a = root->AddComponent<Animator>();
        a.SetController(&controller);
        return a;
    }
};

inline AnimatorParameter Param(std::string name, AnimatorParameterType type, float defaultFloat = 0.0f) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    p.defaultFloat = defaultFloat;
    return p;
}

inline AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                              float threshold = 0.0f) {
    return {std::move(parameter), mode, threshold};
}

inline AnimatorTransition To(std::string state, std::vector<AnimatorCondition> conditions,
                             float duration = 0.0f) {
    // Without conditions the caller must also set an exit time, or the transition is never taken.
    // A duration of 0 switches at once with no blend.
    AnimatorTransition t;
    t.to = std::move(state);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

inline AnimatorState State(std::string name, AnimationClip* clip,
                           std::vector<AnimatorTransition> transitions = {}) {
    // A null clip is allowed and gives a state that plays nothing.
    AnimatorState s;
    s.name = std::move(name);
    s.clip = clip;
    s.transitions = std::move(transitions);
    return s;
}

} // namespace AnimationTest

// The probes of CharactersTest.cpp and AnimatorTest.cpp.
void RegisterCharactersTestTypes();
void RegisterAnimatorTestTypes();
