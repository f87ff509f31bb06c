#pragma once
// Glides the object a virtual camera follows to the current point of view's local pose, as the
// follow camera glides its camera target. It glides only while the follow camera has a camera
// target (that is, while a level's player is there).
#include "camera/PointOfViewGlide.h"
#include "core/SharedReference.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class LensController : public Platform::Component {
    BOWMAN_CONTENT(LensController);

public:
    // Units and degrees per second, for glides started from now on.
    void SetSpeed(float moveSpeed, float rotateSpeed);
    Platform::Vector2 GetSpeed() const { return {_moveSpeed, _rotateSpeed}; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTargetChange();

    Platform::Ref<SharedReference> _target;
    Platform::Ref<Platform::SceneObject> _cameraTarget;
    float _moveSpeed = 5.0f;
    float _rotateSpeed = 90.0f;
    PointOfViewGlide _glide;
    // The follow camera's camera target, taken at each point-of-view change.
    Platform::Ref<Platform::SceneObject> _targetSceneObject;
};

} // namespace Norvane::Game
