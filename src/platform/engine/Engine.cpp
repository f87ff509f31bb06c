/*
 * Tracks which engine is current and runs its frame in a fixed order of phases. Constructing an
 * engine points the time, scene, routine and tween accessors at its own members, and destroying it
 * hands them back to the engine that was current before. That link is a raw pointer, so nested
 * engines must be destroyed in reverse order of construction.
 */
#include "platform/engine/Engine.h"

#include <cassert>
#include <cmath>

namespace Platform {
namespace {
Engine* current = nullptr;
}

Engine::Engine() : _previous(current) {
    BecomeCurrent();
}

Engine::~Engine() {
    // Components' OnDestroy may still reach modules, routines and tweens, so the scene goes first.
    _scene.Clear();
    // Modules are destroyed while this engine is still current, so their destructors can still
    // reach its time and scene.
    _modules.clear();
    current = _previous;
    if (current) {
        current->BecomeCurrent();
    } else {
        Time::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
        RoutineScheduler::SetCurrent(nullptr);
        TweenEngine::SetCurrent(nullptr);
    }
}

void Engine::BecomeCurrent() {
    current = this;
    Time::SetCurrent(&_time);
    Scene::SetCurrent(&_scene);
    RoutineScheduler::SetCurrent(&_routines);
    TweenEngine::SetCurrent(&_tweens);
}

Engine& Engine::Current() {
    assert(current && "no engine");
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::Tick(float realDelta) {
    _time.BeginFrame(realDelta);

    // By index: a hook may add a module (facilities are created on first use).
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->Input(*this);

    // The accumulator counts scaled time, so slow motion runs fewer fixed steps per frame.
    _fixedAccumulator += _time.deltaTime;
    // With a step of 0.02 s and 0.05 s accumulated, two steps run and about 0.01 s carries over to
    // the next frame. The second test keeps a zero step from looping forever.
    while (_fixedAccumulator >= _time.fixedDeltaTime && _time.fixedDeltaTime > 0.0f) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        _time.fixedTime += _time.fixedDeltaTime;
        _scene.FixedUpdate();
        for (size_t i = 0; i < _modules.size(); ++i)
            _modules[i].module->FixedStep(*this, _time.fixedDeltaTime);
    }

    _scene.StartAndUpdate();
    _routines.Update(_time);
    _tweens.Update(_time);
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->Animate(*this);
    _scene.LateUpdate();
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->CameraBrain(*this);
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->Render(*this);
    _scene.FlushDestroys(_time.deltaTime);
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->EndFrame(*this);
}

void Engine::TickPaused() {
    for (size_t i = 0; i < _modules.size(); ++i)
        _modules[i].module->Input(*this);
}

void Engine::Advance(float seconds) {
    // Rounded to the nearest whole frame: 0.5 s becomes 30 ticks, and less than half a frame runs
    // none.
    int frames = static_cast<int>(std::lround(seconds / TestFrame));
    AdvanceFrames(frames);
}

void Engine::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Tick(TestFrame);
}

void Engine::SetApplicationPaused(bool paused) {
    _scene.BroadcastApplicationPause(paused);
}
void Engine::QuitApplication() {
    _scene.BroadcastApplicationQuit();
}

} // namespace Platform
