#include "platform/cameras/CameraModule.h"

#include "platform/cameras/BlendSettings.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Accessibility.h"
#include "platform/engine/Engine.h"

#include <cmath>

namespace Platform {

CameraModule& CameraModule::Get() {
    Engine& engine = Engine::Current();
    if (auto* m = engine.GetModule<CameraModule>()) return *m;
    return engine.AddModule<CameraModule>();
}

CameraModule* CameraModule::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<CameraModule>() : nullptr;
}

VirtualCamera* CameraModule::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        if (c->priority() <= 0) continue;
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->raisedOrder() > best->raisedOrder()))
            best = c;
    }
    return best;
}

void CameraModule::AddImpulse(const CameraImpulse& impulse) {
    if (impulse.duration <= 0.0f || impulse.amplitude == 0.0f || Accessibility::reducedMotion()) return;
    _impulses.push_back(impulse);
    _impulses.back().elapsed = 0.0f;
}

Vector3 CameraModule::ShakeOffset() const {
    Vector3 sum(0.0f);
    // Switched on mid-shake, reduced motion stills the camera at once.
    if (Accessibility::reducedMotion()) return sum;
    for (const CameraImpulse& i : _impulses) {
        const float left = 1.0f - i.elapsed / i.duration;
        const float envelope = i.amplitude * left * left;
        const float w = 2.0f * Mathf::PI * i.frequency * i.elapsed;
        // Two axes out of step, so the camera wanders instead of sliding along one line; both
        // start at zero so a shake never jumps in.
        sum.x += envelope * std::sin(w);
        sum.y += envelope * std::sin(1.37f * w);
    }
    return sum;
}

void CameraModule::CameraBrain(Engine& engine) {
    const TimeState& time = engine.time();
    for (CameraImpulse& i : _impulses)
        i.elapsed += i.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    std::erase_if(_impulses,
                  [](const CameraImpulse& i) { return i.elapsed >= i.duration - CameraTimeEpsilon; });

    // By index: moving a camera runs no hooks, but a list change must not skip or repeat one.
    for (size_t i = 0; i < _cameras.size(); ++i)
        _cameras[i]->UpdatePose();
    for (size_t i = 0; i < _brains.size(); ++i)
        _brains[i]->UpdateBrain(time.deltaTime, time.unscaledDeltaTime);
}

} // namespace Platform
