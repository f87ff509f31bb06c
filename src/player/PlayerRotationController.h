#pragma once
// Turns the bowman's upper body and bow towards a target through the rig's aim constraint
// (never his transform), fades the aim in and out, and puts the bow in the hand on the side
// of the enemies. Targets come from encounters and from touches, snapped to an enemy's head
// or body.
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "gameflow/LevelHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/content/ContentType.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/tween/Tween.h"

#include <optional>

namespace Norvane::Game::Player {

class PlayerRotationController : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(PlayerRotationController);

public:
    static constexpr const char* TargetObjectName = "RotationTargetTransform";
    static constexpr float RayLength = 1000.0f;
    static constexpr float EnemyTimeBetweenArrows = 0.0f;
    static constexpr float OtherTimeBetweenArrows = 0.1f;
    static constexpr float AimTime = 0.1f;  // seconds of real time
    static constexpr float FadeTime = 1.0f; // seconds of real time
    static constexpr float SideOffset = 75.0f;

    void Awake() override;
    void OnTriggerExit(Platform::Collider& other) override;

    // Aims through the pointer's position on screen; the point aimed at, or none on a miss.
    std::optional<Platform::Vector3> Rotate();
    // With a parent the aim follows it and the bow takes the side `right`.
    void SetTarget(const Platform::Vector3& target, Platform::Transform* parent, bool right);
    void ResetWeight();
    void Stop() override { ResetWeight(); }

    bool isRight() const { return _right; }
    Platform::Transform* rotationTarget() const;
    // The enemy root the last touch ray hit, if it hit one.
    Platform::SceneObject* lastEnemyHit() const { return _lastEnemyHit.Get(); }
    // The layers a touch ray meets.
    Platform::LayerMask touchLayers() const { return Platform::LayerMask{~_layerMask.value}; }

private:
    void SetSide(bool right);
    void SetupAnimRigging(const Platform::Vector3& target, Platform::Transform* parent);
    void SetWeights(float weight);

    Platform::Ref<Platform::MultiAimConstraint> _aimConstraint;
    Platform::Ref<Platform::Rig> _rig;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Platform::SceneObject> _bow;
    Platform::Ref<Platform::SceneObject> _leftHand;
    Platform::Ref<Platform::SceneObject> _rightHand;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _timeBetweenArrows;
    Platform::LayerMask _layerMask;
    Platform::Vector3 _bowRightPosition{0.0f};
    Platform::Vector3 _bowRightRotation{0.0f};

    Platform::Ref<Platform::SceneObject> _rotationTargetTransform;
    Platform::Ref<Platform::RigBuilder> _rigBuilder;
    Platform::Ref<Platform::Camera> _camera;
    bool _notFirstTarget = false;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Vector3 _bowLeftPosition{0.0f};
    Platform::Vector3 _bowLeftRotation{0.0f};
    bool _right = false;

    Platform::Tween _moveTween;
    Platform::Tween _weightTween;
    Platform::Tween _fadeTween;
    Platform::Ref<Platform::SceneObject> _lastEnemyHit;

    static int IsAttacking();
    static int RightSide();
};

} // namespace Norvane::Game::Player
