#pragma once
// A handle to a running tween. Options are chained setters; every operation on a handle whose
// tween has completed or been killed does nothing, and its queries read as dead.
#include "platform/tween/TweenEngine.h"

#include <utility>

namespace Platform {

class Tween {
public:
    Tween() = default;

    // Created and not yet completed or killed (a tween waiting out its delay is active).
    bool IsActive() const { return TweenEngine::Resolve(*this) != nullptr; }
    // Active and not paused.
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    // Seconds on the tween's own clock before it starts and reads its start value.
    Tween& SetDelay(float seconds);
    // The duration given is a speed (units, or degrees for rotations, per second); the
    // duration follows from the distance when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end given is added to the start value when the tween starts.
    Tween& SetRelative(bool relative = true);
    // `count` cycles in all (-1: forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The tween's own speed factor, on top of the clock it runs on; may change at any time.
    Tween& SetTimeScale(float scale);
    float timeScale() const;
    // Real time (ignores the engine's time scale) when `unscaled`, else game time.
    Tween& SetUpdate(bool unscaled);
    // Killed, without callbacks, when `owner` is destroyed.
    Tween& SetLink(const Object& owner);

    // After every step that wrote a value.
    template <class F> Tween& OnUpdate(F&& fn) {
        TweenEngine* engine = nullptr;
        if (auto* s = TweenEngine::Resolve(*this, &engine); s && !(s->calling & 1)) {
            s->onUpdate.Set(std::forward<F>(fn));
            engine->SetFlag(*s, TweenDetail::Flag::Notify, true);
        }
        return *this;
    }
    // Once, after the last loop has ended (also through Complete and Kill(true)).
    template <class F> Tween& OnComplete(F&& fn) {
        return SetCallback(&TweenDetail::Slot::onComplete, 2, std::forward<F>(fn));
    }
    // Once, when the tween ends by completing or by Kill; not when its link or target dies.
    template <class F> Tween& OnKill(F&& fn) {
        return SetCallback(&TweenDetail::Slot::onKill, 4, std::forward<F>(fn));
    }

    // Stops where it stands; with `complete`, lands on the end of its last loop and completes.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Seconds per loop (for a speed-based tween, known once it has started).
    float Duration() const;
    // Seconds into the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenEngine;
    Tween(uint32_t engine, uint32_t index, uint32_t generation)
        : _engine(engine), _index(index), _generation(generation) {}

    // A callback is not replaced while it runs (its captures would die under it).
    template <class F>
    Tween& SetCallback(InlineFunction<void()> TweenDetail::Slot::*member, uint8_t bit, F&& fn) {
        if (auto* s = TweenEngine::Resolve(*this); s && !(s->calling & bit))
            (s->*member).Set(std::forward<F>(fn));
        return *this;
    }

    uint32_t _engine = 0;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace Platform
