/*
 * Keeps a follow pose in _position and _rotation and copies it to the transform. ResetPosition
 * makes a target object under the player, OnTargetChange glides that target to a new offset, and
 * LateUpdate reads the target's world pose into the follow pose. Position and rotation can be
 * locked separately: a _lock flag stops the plain following, and a _can flag then tells whether
 * LateUpdate or a running blend sets the value.
 */
#include "camera/CameraMovement.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Platform::Quaternion;
using Platform::Ref;
using Platform::Transform;
using Platform::Vector3;
using Systems::Utility::Log;

void CameraMovement::DescribeContent(Platform::TypeBuilder<CameraMovement>& t) {
    t.Field("_player", &CameraMovement::_player);
    t.Field("_target", &CameraMovement::_target);
    t.Field("_onLevelSpawned", &CameraMovement::_onLevelSpawned);
    t.Field("_moveSpeed", &CameraMovement::_moveSpeed);
    t.Field("_rotateSpeed", &CameraMovement::_rotateSpeed);
}

namespace {
// Linear interpolation of rotations the short way round, normalised.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
    // q and -q are the same rotation; a negative dot product means b is the farther of the two,
    // and without the flip the blend would turn the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                     a.z + (b.z - a.z) * t));
}
} // namespace

void CameraMovement::OnEnable() {
    if (_onLevelSpawned) _onLevelSpawned->Subscribe(Action<>::Of(this, &CameraMovement::ResetPosition));
    if (_target) _target->onValueChanged += Action<>::Of(this, &CameraMovement::OnTargetChange);
}

void CameraMovement::OnDisable() {
    if (_onLevelSpawned) _onLevelSpawned->Unsubscribe(Action<>::Of(this, &CameraMovement::ResetPosition));
    if (_target) _target->onValueChanged -= Action<>::Of(this, &CameraMovement::OnTargetChange);
}

void CameraMovement::Start() {
    // A level spawned before the first frame has already reset the camera.
    if (!_started) ResetPosition();
}

void CameraMovement::SetSpeed(float moveSpeed, float rotateSpeed) {
    _moveSpeed = moveSpeed;
    _rotateSpeed = rotateSpeed;
}

Transform* CameraMovement::GetTargetSceneObject() const {
    Platform::SceneObject* target = _targetSceneObject.Get();
    return target ? &target->transform() : nullptr;
}

Platform::SceneObject* CameraMovement::PointOfView() const {
    return _target ? _target->ThisSceneObject.Get() : nullptr;
}

void CameraMovement::ResetPosition() {
    // The start pose is read once, before the first WritePose, because afterwards the transform
    // holds a followed pose. Later resets put back the position only; the rotation stays as it was
    // until LateUpdate reads the new target.
    if (!_started) {
        _started = true;
        _startPosition = transform().position();
        _rotation = transform().rotation();
    }
    _glide.Kill();
    // A lock belongs to a stretch of the level it was made in: the rail of the old level's lock
    // would hold the camera far from the new player.
    KillLocks();
    _position = _startPosition;
    WritePose();

    // A reset without a new player (one level respawned into the same one) must not leave the old
    // target hanging there as a second one.
    Platform::Scene& scene = sceneObject().scene();
    if (Platform::SceneObject* old = _targetSceneObject.Get()) scene.DestroyImmediate(*old);
    _targetSceneObject.Reset();
    Platform::SceneObject* player = _player ? _player->ThisSceneObject.Get() : nullptr;
    // With no player there is no target either, so the camera stays at the start position and
    // LateUpdate does nothing until a later reset finds one.
    if (!player) return;
    Platform::SceneObject& target = scene.CreateObject(TargetName, &player->transform());
    // The point of view's local pose is taken over unchanged as an offset from the player: a local
    // position of (0, 2, -5) under its own parent becomes (0, 2, -5) under the player.
    if (const Platform::SceneObject* pov = PointOfView())
        target.transform().SetLocalPositionAndRotation(pov->transform().localPosition(),
                                                       pov->transform().localRotation());
    else
        Log::Warning("no point of view to place the camera target at", sceneObject().name());
    _targetSceneObject = Ref<Platform::SceneObject>(&target);
}

void CameraMovement::OnTargetChange() {
    _glide.Kill();
    Transform* target = GetTargetSceneObject();
    const Platform::SceneObject* pov = PointOfView();
    // Before there is a camera target the next reset takes the new point of view as it is.
    if (!target || !pov) return;
    _glide.Start(*target, pov->transform(), _moveSpeed, _rotateSpeed);
}

// While _lockPosition is set and _canMove is not, _position is left to the blend; the same goes
// for _lockRotation and _canRotate. Setting a _can flag too early would make this method overwrite
// the blend's steps.
void CameraMovement::LateUpdate() {
    const Transform* target = GetTargetSceneObject();
    if (!target || !PointOfView()) return;
    if (!_lockPosition)
        _position = target->position();
    else if (_canMove)
        _position = _startP + _playerForward * Platform::Distance(_startP, target->position());
    if (!_lockRotation)
        _rotation = target->rotation();
    else if (_canRotate)
        _rotation = Platform::Euler(LockedEuler(*target));
    WritePose();
}

// Factors are meant to be 0 or 1. The held angle is read back from _rotation on each call, so a
// factor of 0.5 would halve it again every frame. With (1, 0, 1), x and z keep the camera's angles
// and y comes from the target.
Vector3 CameraMovement::LockedEuler(const Transform& target) const {
    const Vector3 own = Platform::EulerAngles(_rotation);
    const Vector3 follow = target.eulerAngles();
    Vector3 out;
    // A held angle that happens to be 0 stays held; only a factor of 0 lets an axis follow.
    for (int i = 0; i < 3; ++i)
        out[i] = _lockedRotation[i] == 0.0f ? follow[i] : own[i] * _lockedRotation[i];
    return out;
}

void CameraMovement::Blend(Platform::Tween& tween, Platform::Ease ease, void (CameraMovement::*step)(float),
                           void (CameraMovement::*done)()) {
    // Killing the old tween first keeps a lock and an unlock that overlap from both driving the
    // same value. `done` runs even if the steps were skipped for want of a target, so the flags
    // still reach their final state.
    tween.Kill();
    tween = Platform::Tweens::FromTo(0.0f, 1.0f, LockBlendTime,
                                     [self = Ref<CameraMovement>(this), step](float p) {
                                         if (self && self->GetTargetSceneObject()) {
                                             (self.Get()->*step)(p);
                                             self->WritePose();
                                         }
                                     })
                .SetEase(ease)
                .OnComplete([self = Ref<CameraMovement>(this), done] {
                    if (self) (self.Get()->*done)();
                });
}

void CameraMovement::LockPosition() {
    const Platform::SceneObject* player = _player ? _player->ThisSceneObject.Get() : nullptr;
    if (!player) {
        Log::Warning("no player to lock the camera's rail to", sceneObject().name());
        return;
    }
    // The direction is taken once, so the rail stays straight when the player turns later. It
    // starts at the camera's own follow position.
    _playerForward = player->transform().forward();
    _startP = _position;
    _canMove = false;
    _lockPosition = true;
    Blend(_lockMoveTween, Platform::Ease::Linear, &CameraMovement::StepOntoRail, &CameraMovement::OnRail);
}

// Projects the target onto the rail: from (0, 0, 0) along (0, 0, 1), a target at (3, 0, 4) gives
// (0, 0, 4). Like the other steps it uses the target unchecked and relies on Blend's test.
void CameraMovement::StepOntoRail(float) {
    const Vector3 along = GetTargetSceneObject()->position() - _startP;
    _position = _startP + _playerForward * glm::dot(along, _playerForward);
}

void CameraMovement::OnRail() {
    _canMove = true;
}

// _lockPosition stays set until OffRail; clearing it here would let LateUpdate snap to the target
// at once.
void CameraMovement::UnlockPosition() {
    _canMove = false;
    Blend(_lockMoveTween, Platform::DefaultEase, &CameraMovement::StepOffRail, &CameraMovement::OffRail);
}

void CameraMovement::StepOffRail(float p) {
    // Each step starts from the last result, so the gap closes faster than the ease alone: with a
    // still target, steps at 0.5 and 0.75 leave 0.125 of it. At 1 the camera is on the target,
    // wherever that has moved.
    _position = Platform::Lerp(_position, GetTargetSceneObject()->position(), p);
}

void CameraMovement::OffRail() {
    _lockPosition = false;
    _canMove = true;
}

void CameraMovement::LockRotation(const Vector3& axis) {
    _canRotate = false;
    _lockedRotation = axis;
    _lockRotation = true;
    Blend(_lockRotationTween, Platform::DefaultEase, &CameraMovement::StepIntoHold, &CameraMovement::Held);
}

void CameraMovement::StepIntoHold(float p) {
    _rotation = Nlerp(_rotation, Platform::Euler(LockedEuler(*GetTargetSceneObject())), p);
}

void CameraMovement::Held() {
    _canRotate = true;
}

void CameraMovement::UnlockRotation() {
    _canRotate = false;
    Blend(_lockRotationTween, Platform::DefaultEase, &CameraMovement::StepOutOfHold,
          &CameraMovement::Released);
}

void CameraMovement::StepOutOfHold(float p) {
    _rotation = Nlerp(_rotation, GetTargetSceneObject()->rotation(), p);
}

void CameraMovement::Released() {
    _lockRotation = false;
    _lockedRotation = Vector3(0.0f);
    _canRotate = true;
}

void CameraMovement::KillLocks() {
    // The tweens go before the flags, so that no later step or ending can change the cleared
    // state.
    _lockMoveTween.Kill();
    _lockRotationTween.Kill();
    _lockPosition = _lockRotation = false;
    _canMove = _canRotate = false;
    _lockedRotation = Vector3(0.0f);
}

void CameraMovement::WritePose() {
    transform().SetPositionAndRotation(_position, _rotation);
}

} // namespace Norvane::Game
