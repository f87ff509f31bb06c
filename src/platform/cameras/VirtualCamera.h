#pragma once
// A viewpoint the brain on the main camera can show. Each frame, before the brain, it moves its
// own object: to its follow target (plus an offset in the target's space, taking the target's
// rotation when it has nothing to look at) and turned towards its look-at target. Without a
// follow target it stays where it is; without either it is a fixed viewpoint. Content:
//   {"type": "VirtualCamera", "priority": 10, "follow": "#CameraTarget", "lookAt": "#Vault",
//    "followOffset": [0, 1.5, -3], "fieldOfView": 50}
#include "platform/cameras/CameraPose.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>

namespace Platform {

class VirtualCamera : public Component {
    BOWMAN_CONTENT(VirtualCamera);

public:
    // The enabled camera with the highest priority above 0 is live; among equals, the one
    // most recently raised (or enabled).
    int priority() const { return _priority; }
    void SetPriority(int priority);

    Transform* follow() const;
    void SetFollow(Transform* target);
    Transform* lookAt() const;
    void SetLookAt(Transform* target);
    const Vector3& followOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
    // Vertical, in degrees.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // Where it is now (after this frame's move, once the brain has run).
    CameraPose pose() const;
    // Moves the object to its targets; the brain calls it every frame.
    void UpdatePose();
    // Order of the last raise; larger is more recent.
    uint64_t raisedOrder() const { return _raisedOrder; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 0;
    Ref<SceneObject> _follow;
    Ref<SceneObject> _lookAt;
    Vector3 _followOffset{0.0f};
    float _fieldOfView = 60.0f;
    uint64_t _raisedOrder = 0;
};

} // namespace Platform
