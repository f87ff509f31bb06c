/*
 * Implements the tween handle, which holds no tween state itself: each call resolves the handle to
 * a Slot and reads it or has the engine change it. When nothing resolves, setters do nothing and
 * getters return false or zero. Setters return the handle either way, so a chain of calls carries
 * on. Some settings take effect only while the slot is still Pending.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/Object.h"

#include <algorithm>

namespace Platform {

using namespace TweenDetail;

bool Tween::IsPlaying() const {
    const Slot* s = TweenEngine::Resolve(*this);
    // Looks at the pause flag alone, so a tween still Pending counts as playing.
    return s && !(s->flags & Flag::Paused);
}

Tween& Tween::SetEase(Ease ease) {
    TweenEngine* engine = nullptr;
    // Goes through the engine because clocks are grouped by ease, so a started tween's clock has
    // to change sets.
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetEase(*s, ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    Slot* s = TweenEngine::Resolve(*this);
    // Ignored once the tween has left Pending; a negative delay becomes 0.
    if (s && s->phase == Phase::Pending) s->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    TweenEngine* engine = nullptr;
    Slot* s = TweenEngine::Resolve(*this, &engine);
    // Also for Pending tweens only, as is Relative below; a later call is dropped without notice.
    if (s && s->phase == Phase::Pending) engine->SetFlag(*s, Flag::SpeedBased, speedBased);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenEngine* engine = nullptr;
    Slot* s = TweenEngine::Resolve(*this, &engine);
    if (s && s->phase == Phase::Pending) engine->SetFlag(*s, Flag::Relative, relative);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetLoops(*s, count, type);
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetTimeScale(*s, scale);
    return *this;
}

float Tween::timeScale() const {
    const Slot* s = TweenEngine::Resolve(*this);
    // 0 can mean a scale of 0 or a tween that no longer resolves.
    return s ? s->timeScale : 0.0f;
}

Tween& Tween::SetUpdate(bool unscaled) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetFlag(*s, Flag::Unscaled, unscaled);
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) {
        // The owner is stored before the flag is raised, so a first link never shows Linked
        // without its owner. A second call replaces the owner.
        s->link = Ref<const Object>(&owner);
        engine->SetFlag(*s, Flag::Linked, true);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->Kill(*s, complete);
}

void Tween::Pause() {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetFlag(*s, Flag::Paused, true);
}

void Tween::Play() {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->SetFlag(*s, Flag::Paused, false);
}

float Tween::Duration() const {
    const Slot* s = TweenEngine::Resolve(*this);
    // A speed-based tween reports 0 until it leaves Pending, so 0 here does not prove that the
    // tween is gone.
    if (!s || (s->phase == Phase::Pending && (s->flags & Flag::SpeedBased))) return 0.0f;
    return s->duration;
}

float Tween::Elapsed() const {
    TweenEngine* engine = nullptr;
    const Slot* s = TweenEngine::Resolve(*this, &engine);
    // Asked of the engine rather than read from the slot, unlike the duration and cycle count.
    return s ? engine->Elapsed(*s) : 0.0f;
}

int Tween::CompletedLoops() const {
    const Slot* s = TweenEngine::Resolve(*this);
    return s ? s->cycle : 0;
}

} // namespace Platform
