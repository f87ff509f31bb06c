#pragma once
// Owns time, the scene, routines, tweens and every facility module, and runs the frame.
#include "platform/engine/Accessibility.h"
#include "platform/engine/EngineModule.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenEngine.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Platform {

class Engine {
public:
    static constexpr float TestFrame = 1.0f / 60.0f;

    // The new engine becomes current (Time, Scene and the facades reach it).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    TimeState& time() { return _time; }
    Scene& scene() { return _scene; }
    RoutineScheduler& routines() { return _routines; }
    TweenEngine& tweens() { return _tweens; }
    AccessibilityPreferences& accessibility() { return _accessibility; }

    template <class M, class... Args> M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        _modules.push_back({std::type_index(typeid(M)), std::move(m)});
        return ref;
    }
    template <class M> M* GetModule() const {
        for (const auto& e : _modules)
            if (e.type == std::type_index(typeid(M))) return static_cast<M*>(e.module.get());
        return nullptr;
    }
    // The first module that also implements interface `I`, or null: how a facility reaches
    // another one it must not include (the renderer asks for the UI's 2D draws).
    template <class I> I* FindModuleAs() const {
        for (const auto& e : _modules)
            if (auto* m = dynamic_cast<I*>(e.module.get())) return m;
        return nullptr;
    }

    // One frame of `realDelta` seconds of real time.
    void Tick(float realDelta);
    // A pass while the game is paused: pointer and key events reach the UI (a pause menu's
    // buttons work), and nothing else runs; no time passes.
    void TickPaused();
    // Ticks frames of 1/60 s real time until `seconds` have passed.
    void Advance(float seconds);
    void AdvanceFrames(int frames);

    // The lifecycle pause (losing focus) and quit.
    void SetApplicationPaused(bool paused);
    void QuitApplication();

private:
    void BecomeCurrent();

    struct ModuleEntry {
        std::type_index type;
        std::unique_ptr<EngineModule> module;
    };

    TimeState _time;
    double _fixedAccumulator = 0.0;
    std::vector<ModuleEntry> _modules;
    RoutineScheduler _routines;
    TweenEngine _tweens;
    AccessibilityPreferences _accessibility;
    Scene _scene;
    Engine* _previous = nullptr;
};

} // namespace Platform
