#pragma once
// The follow camera on the main camera's object. An invisible "CameraTarget" hangs under the
// player at the current point of view's local pose; after everything has moved in the frame the
// camera takes its pose. Pointing the point-of-view reference elsewhere glides the target to the
// new offset. Lock triggers put the camera on a straight rail or hold some of its angles; the
// unlocks blend it back to free following within one second of game time.
//
// The camera keeps its own follow pose and writes it to the transform every frame, so that what
// the brain adds on top (a virtual camera's view, a shake) never creeps into the following.
#include "camera/PointOfViewGlide.h"
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game {

class CameraMovement : public Platform::Component {
    BOWMAN_CONTENT(CameraMovement);

public:
    static constexpr const char* TargetName = "CameraTarget";
    // Game seconds a lock or an unlock takes to blend in.
    static constexpr float LockBlendTime = 1.0f;

    void LockPosition();
    void UnlockPosition();
    // Per Euler axis: 1 holds the camera's angle, 0 lets it follow the camera target.
    void LockRotation(const Platform::Vector3& axis);
    void UnlockRotation();

    // Units and degrees per second, for glides started from now on.
    void SetSpeed(float moveSpeed, float rotateSpeed);
    Platform::Vector2 GetSpeed() const { return {_moveSpeed, _rotateSpeed}; }
    // Null until a level's player is there.
    Platform::Transform* GetTargetSceneObject() const;

    // Back to the start position with a fresh camera target under the player.
    void ResetPosition();

    bool positionLocked() const { return _lockPosition; }
    bool rotationLocked() const { return _lockRotation; }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OnTargetChange();
    Platform::SceneObject* PointOfView() const;
    Platform::Vector3 LockedEuler(const Platform::Transform& target) const;
    // A lock or unlock blend of LockBlendTime game seconds: `step` with the eased progress while
    // there is a camera target, `done` at the end.
    void Blend(Platform::Tween& tween, Platform::Ease ease, void (CameraMovement::*step)(float),
               void (CameraMovement::*done)());
    void StepOntoRail(float progress);
    void OnRail();
    void StepOffRail(float progress);
    void OffRail();
    void StepIntoHold(float progress);
    void Held();
    void StepOutOfHold(float progress);
    void Released();
    void KillLocks();
    void WritePose();

    Platform::Ref<SharedReference> _player;
    Platform::Ref<SharedReference> _target;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    float _moveSpeed = 5.0f;
    float _rotateSpeed = 90.0f;

    Platform::Vector3 _startPosition{0.0f};
    Platform::Ref<Platform::SceneObject> _targetSceneObject;
    PointOfViewGlide _glide;
    bool _lockPosition = false;
    bool _lockRotation = false;
    bool _canMove = false;
    bool _canRotate = false;
    Platform::Vector3 _lockedRotation{0.0f};
    Platform::Vector3 _playerForward{0.0f, 0.0f, 1.0f};
    Platform::Vector3 _startP{0.0f};
    Platform::Tween _lockMoveTween;
    Platform::Tween _lockRotationTween;

    // The follow pose, as this component last set it.
    Platform::Vector3 _position{0.0f};
    Platform::Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _started = false;
};

} // namespace Norvane::Game
