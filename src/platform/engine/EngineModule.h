#pragma once
// A facility the engine ticks (physics, animation, cameras, rendering, input, audio). Each
// phase is called on every module in the order they were added.
namespace Platform {

class Engine;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Pointer and key events, before physics.
    virtual void Input(Engine&) {}
    // After the components' FixedUpdate, once per fixed step of `step` seconds.
    virtual void FixedStep(Engine&, float /*step*/) {}
    // After routines and tweens, before LateUpdate.
    virtual void Animate(Engine&) {}
    // After LateUpdate.
    virtual void CameraBrain(Engine&) {}
    virtual void Render(Engine&) {}
    // After the end-of-frame destroys.
    virtual void EndFrame(Engine&) {}
};

} // namespace Platform
