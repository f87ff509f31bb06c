#pragma once
// Trigger volumes that lock and unlock the follow camera each time the player enters them.
// They find CameraMovement on the main camera's object.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game {

class CameraMovement;

// The follow camera of the scene's main camera; null (with a log line naming `trigger`) if none.
CameraMovement* FindCameraMovement(const Platform::Component& trigger);

class CameraLockPosition : public Platform::Component {
    BOWMAN_CONTENT(CameraLockPosition);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
};

class CameraUnlockPosition : public Platform::Component {
    BOWMAN_CONTENT(CameraUnlockPosition);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
};

class CameraLockRotation : public Platform::Component {
    BOWMAN_CONTENT(CameraLockRotation);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    // 1 holds that Euler angle, 0 lets it follow.
    Platform::Vector3 _lockedAxis{0.0f};
};

class CameraUnlockRotation : public Platform::Component {
    BOWMAN_CONTENT(CameraUnlockRotation);

public:
    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Norvane::Game
