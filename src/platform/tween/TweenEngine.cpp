#include "platform/tween/TweenEngine.h"

#include <cassert>

namespace Platform {
namespace {
TweenEngine* current = nullptr;
}

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() {
    if (current == this) current = nullptr;
}

TweenEngine& TweenEngine::Current() {
    assert(current && "no tween engine: create an Engine first");
    return *current;
}
void TweenEngine::SetCurrent(TweenEngine* engine) { current = engine; }

void TweenEngine::Update(const TimeState&) {}

} // namespace Platform
