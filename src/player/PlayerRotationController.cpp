/*
 * Aims the player and his bow at a point by way of a helper object that an aim constraint follows.
 * Rotate finds the point under the pointer and SetTarget takes one directly; either way the bow
 * goes to the hand of the current side, the helper moves to the point and the weights rise to 1.
 * ResetWeight fades the rig out, then releases the helper and clears the attack flag. Awake must
 * come first, since it creates the helper. A new aim ends a running fade, and a fade ends a
 * running rise.
 */
#include "player/PlayerRotationController.h"

#include "core/Log.h"
#include "enemies/EnemyDamageHandler.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/window/Input.h"

namespace Norvane::Game::Player {

using Enemy::EnemyDamageHandler;
using Systems::Utility::Log;

void PlayerRotationController::DescribeContent(Platform::TypeBuilder<PlayerRotationController>& t) {
    t.Field("_aimConstraint", &PlayerRotationController::_aimConstraint);
    t.Field("_rig", &PlayerRotationController::_rig);
    t.Field("_levelHandler", &PlayerRotationController::_levelHandler);
    t.Field("_bow", &PlayerRotationController::_bow);
    t.Field("_leftHand", &PlayerRotationController::_leftHand);
    t.Field("_rightHand", &PlayerRotationController::_rightHand);
    t.Field("_timeBetweenArrows", &PlayerRotationController::_timeBetweenArrows);
    t.Field("_layerMask", &PlayerRotationController::_layerMask);
    t.Field("_bowRightPosition", &PlayerRotationController::_bowRightPosition);
    t.Field("_bowRightRotation", &PlayerRotationController::_bowRightRotation);
}

int PlayerRotationController::IsAttacking() {
    static const int id = Platform::Animator::StringToHash("IsAttacking");
    return id;
}

int PlayerRotationController::RightSide() {
    static const int id = Platform::Animator::StringToHash("RightSide");
    return id;
}

void PlayerRotationController::Awake() {
    _rigBuilder = GetComponentInChildren<Platform::RigBuilder>(true);
    _animator = GetComponentInChildren<Platform::Animator>(true);
    _camera = Platform::Camera::main();
    // The bow's pose in the scene serves as the left-hand one, so it has to be read before SetSide
    // first moves the bow; the right-hand pose comes from the content.
    if (const Platform::SceneObject* bow = _bow.Get()) {
        _bowLeftPosition = bow->transform().localPosition();
        _bowLeftRotation = bow->transform().localEulerAngles();
    }
    Platform::Transform* levelParent = _levelHandler ? _levelHandler->GetLevelParent() : nullptr;
    Platform::SceneObject& target = sceneObject().scene().CreateObject(TargetObjectName, levelParent);
    // A place straight ahead until the first aim: for a player at (0, 0, 5) whose forward is (0,
    // 0, 1), this is (0, 0, 105).
    target.transform().SetPosition(transform().position() + 100.0f * transform().forward());
    _rotationTargetTransform = &target;
}

Platform::Transform* PlayerRotationController::rotationTarget() const {
    Platform::SceneObject* o = _rotationTargetTransform.Get();
    return o ? &o->transform() : nullptr;
}

// Returns the point aimed at, or nothing without a camera or a hit. In those cases the earlier
// aim, the last enemy and the time between arrows stay as they were.
std::optional<Platform::Vector3> PlayerRotationController::Rotate() {
    if (!_camera) _camera = Platform::Camera::main();
    Platform::Camera* camera = _camera.Get();
    if (!camera) return std::nullopt;
    const Platform::Ray ray = camera->ScreenPointToRay(Platform::Input::mousePosition());
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(ray, hit, RayLength, touchLayers(),
                                    Platform::QueryTriggerInteraction::Ignore))
        return std::nullopt;
    Platform::Transform* hitTransform = hit.transform();
    const EnemyDamageHandler* enemy =
        hitTransform ? hitTransform->sceneObject().GetComponent<EnemyDamageHandler>() : nullptr;
    _lastEnemyHit = enemy ? &enemy->sceneObject() : nullptr;
    if (auto* wait = _timeBetweenArrows.Get())
        wait->SetValue(enemy ? EnemyTimeBetweenArrows : OtherTimeBetweenArrows);
    // For an enemy only the height of the touch is used and GetHitPoint supplies the point, so the
    // result may differ from where the ray struck.
    const Platform::Vector3 point = enemy ? enemy->GetHitPoint(hit.point.y) : hit.point;
    SetTarget(point, nullptr, false);
    return point;
}

void PlayerRotationController::SetTarget(const Platform::Vector3& target, Platform::Transform* parent,
                                         bool right) {
    // The side changes only together with a parent. Rotate passes none, so its false is ignored
    // and the bow stays on the side chosen before.
    if (parent) _right = right;
    SetSide(_right);
    SetupAnimRigging(target, parent);
}

void PlayerRotationController::SetSide(bool right) {
    Platform::SceneObject* hand = right ? _rightHand.Get() : _leftHand.Get();
    if (Platform::SceneObject* bow = _bow.Get()) {
        // The hand comes before the pose, because local position and angles are measured from the
        // new parent.
        if (hand) bow->transform().SetParent(&hand->transform(), false);
        bow->transform().SetLocalPosition(right ? _bowRightPosition : _bowLeftPosition);
        bow->transform().SetLocalEulerAngles(right ? _bowRightRotation : _bowLeftRotation);
    }
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetBool(RightSide(), right);
        animator->SetBool(IsAttacking(), true);
    }
}

void PlayerRotationController::SetWeights(float weight) {
    if (Platform::MultiAimConstraint* aim = _aimConstraint.Get()) aim->weight = weight;
    if (Platform::Rig* rig = _rig.Get()) rig->weight = weight;
}

void PlayerRotationController::SetupAnimRigging(const Platform::Vector3& target,
                                                Platform::Transform* parent) {
    Platform::MultiAimConstraint* aim = _aimConstraint.Get();
    Platform::SceneObject* aimTarget = _rotationTargetTransform.Get();
    if (!aim || !aimTarget) {
        Log::Error("no aim constraint or aim target", sceneObject().name());
        return;
    }
    // A fade still running would clear this new aim when it completes and leave the bowman
    // unable to fire; the new target ends it.
    _fadeTween.Kill();
    std::vector<Platform::WeightedTransform> sources = aim->sourceObjects;
    // With a parent the helper rides along with that object; without one it keeps the parent it
    // had.
    if (parent) aimTarget->transform().SetParent(parent, true);
    _moveTween.Kill();
    // The first aim jumps to its point, while later ones glide there from the previous point over
    // AimTime.
    if (!_notFirstTarget)
        aimTarget->transform().SetPosition(target);
    else
        _moveTween = Platform::Tweens::Move(aimTarget->transform(), target, AimTime).SetUpdate(true);
    // The constraint may have no sources yet; slot 0 has to exist before it is written, and it is
    // the slot that ResetWeight empties.
    if (sources.empty()) sources.emplace_back();
    sources[0].transform = aimTarget;
    aim->offset = {0.0f, _right ? -SideOffset : SideOffset, 0.0f};
    aim->sourceObjects = std::move(sources);
    // The rig takes up changed sources when it is built, so this must follow the assignment above.
    if (Platform::RigBuilder* builder = _rigBuilder.Get()) builder->Build();
    _weightTween.Kill();
    // Rises from the constraint's present weight and gives the rig the same value: from 0 it
    // climbs to 1, while a new aim at full weight stays at 1.
    _weightTween =
        Platform::Tweens::To(
            *this, [aim] { return aim->weight; }, [this](float w) { SetWeights(w); }, 1.0f, AimTime)
            .SetUpdate(true);
    _notFirstTarget = true;
}

void PlayerRotationController::ResetWeight() {
    Platform::Rig* rig = _rig.Get();
    if (!rig) return;
    // The rise writes the same rig weight, so it has to end before the fade begins.
    _weightTween.Kill();
    _fadeTween.Kill();
    _fadeTween =
        Platform::Tweens::To(
            *this, [rig] { return rig->weight; }, [rig](float w) { rig->weight = w; }, 0.0f, FadeTime)
            .SetUpdate(true)
            .OnComplete([self = Platform::Ref<PlayerRotationController>(this)] {
                if (!self) return;
                // The fade lowered the rig alone and the constraint kept its weight; clearing both
                // lets the next aim rise from 0.
                self->SetWeights(0.0f);
                if (Platform::MultiAimConstraint* aim = self->_aimConstraint.Get()) {
                    // The slot is emptied but not removed, and the rebuild below makes the rig let
                    // go of the helper.
                    if (!aim->sourceObjects.empty()) aim->sourceObjects[0].transform.Reset();
                    if (Platform::RigBuilder* builder = self->_rigBuilder.Get()) builder->Build();
                }
                if (Platform::Animator* animator = self->_animator.Get())
                    animator->SetBool(IsAttacking(), false);
            });
}

void PlayerRotationController::OnTriggerExit(Platform::Collider& other) {
    // Leaving a volume tagged Target ends the aim through the same fade that
    // PlayerAttackStopTrigger starts on entry.
    if (other.sceneObject().CompareTag("Target")) ResetWeight();
}

} // namespace Norvane::Game::Player
