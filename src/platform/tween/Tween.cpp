#include "platform/tween/Tween.h"

#include "platform/scene/Object.h"

#include <algorithm>

namespace Platform {

using namespace TweenDetail;

namespace {
void SetFlag(Slot& s, uint8_t flag, bool on) {
    s.flags = on ? static_cast<uint8_t>(s.flags | flag) : static_cast<uint8_t>(s.flags & ~flag);
}
} // namespace

bool Tween::IsPlaying() const {
    const Slot* s = TweenEngine::Resolve(*this);
    return s && !(s->flags & Flag::Paused);
}

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = TweenEngine::Resolve(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    Slot* s = TweenEngine::Resolve(*this);
    if (s && s->phase == Phase::Pending) s->cold->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    Slot* s = TweenEngine::Resolve(*this);
    if (s && s->phase == Phase::Pending) SetFlag(*s, Flag::SpeedBased, speedBased);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Slot* s = TweenEngine::Resolve(*this);
    if (s && s->phase == Phase::Pending) SetFlag(*s, Flag::Relative, relative);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (Slot* s = TweenEngine::Resolve(*this)) {
        s->cold->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (Slot* s = TweenEngine::Resolve(*this)) s->timeScale = std::max(scale, 0.0f);
    return *this;
}

float Tween::timeScale() const {
    const Slot* s = TweenEngine::Resolve(*this);
    return s ? s->timeScale : 0.0f;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (Slot* s = TweenEngine::Resolve(*this)) SetFlag(*s, Flag::Unscaled, unscaled);
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (Slot* s = TweenEngine::Resolve(*this)) {
        s->cold->link = Ref<const Object>(&owner);
        SetFlag(*s, Flag::Linked, true);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenEngine* engine = nullptr;
    if (Slot* s = TweenEngine::Resolve(*this, &engine)) engine->Kill(*s, complete);
}

void Tween::Pause() {
    if (Slot* s = TweenEngine::Resolve(*this)) SetFlag(*s, Flag::Paused, true);
}

void Tween::Play() {
    if (Slot* s = TweenEngine::Resolve(*this)) SetFlag(*s, Flag::Paused, false);
}

float Tween::Duration() const {
    const Slot* s = TweenEngine::Resolve(*this);
    if (!s || (s->phase == Phase::Pending && (s->flags & Flag::SpeedBased))) return 0.0f;
    return s->cold->duration;
}

float Tween::Elapsed() const {
    const Slot* s = TweenEngine::Resolve(*this);
    return s ? s->position : 0.0f;
}

int Tween::CompletedLoops() const {
    const Slot* s = TweenEngine::Resolve(*this);
    return s ? s->cycle : 0;
}

} // namespace Platform
