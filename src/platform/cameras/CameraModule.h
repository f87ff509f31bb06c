#pragma once
// The engine's virtual camera facility. In the frame's camera step, after LateUpdate, it moves
// every enabled virtual camera to its targets, then lets each brain choose, blend and shake.
#include "platform/engine/EngineModule.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace Platform {

class LensBrain;
class VirtualCamera;

// One running shake.
struct CameraImpulse {
    float amplitude = 0.0f; // metres
    float frequency = 0.0f; // hertz
    float duration = 0.0f;  // seconds
    bool ignoreTimeScale = false;
    float elapsed = 0.0f;
};

class CameraModule : public EngineModule {
public:
    CameraModule() = default;
    CameraModule(const CameraModule&) = delete;
    CameraModule& operator=(const CameraModule&) = delete;

    // The module of the current engine, added to it on first use.
    static CameraModule& Get();
    static CameraModule* Find();

    // Enabled virtual cameras and brains, in enabling order.
    const std::vector<VirtualCamera*>& cameras() const { return _cameras; }
    const std::vector<LensBrain*>& brains() const { return _brains; }
    // The camera every brain would show now: highest priority above 0, then most recently
    // raised; null when none is above 0 (the follow camera's own pose shows).
    VirtualCamera* Live() const;

    // Under reduced motion (Accessibility) no shake starts and running ones add nothing.
    void AddImpulse(const CameraImpulse& impulse);
    const std::vector<CameraImpulse>& impulses() const { return _impulses; }
    // The sum of the running shakes, in the camera's own axes (x right, y up, z forward).
    Vector3 ShakeOffset() const;

    void CameraBrain(Engine& engine) override;

private:
    friend class VirtualCamera;
    friend class LensBrain;
    uint64_t NextRaise() { return ++_raises; }

    std::vector<VirtualCamera*> _cameras;
    std::vector<LensBrain*> _brains;
    std::vector<CameraImpulse> _impulses;
    uint64_t _raises = 0;
};

} // namespace Platform
