/*
 * Passes each preference through to the current engine; without one the getters return false, the
 * same as the struct's defaults, and the setters drop the value without a word.
 */
#include "platform/engine/Accessibility.h"

#include "platform/engine/Engine.h"

namespace Platform {

bool Accessibility::reducedMotion() {
    return Engine::HasCurrent() && Engine::Current().accessibility().reducedMotion;
}
bool Accessibility::reducedFlashes() {
    return Engine::HasCurrent() && Engine::Current().accessibility().reducedFlashes;
}
void Accessibility::SetReducedMotion(bool on) {
    if (Engine::HasCurrent()) Engine::Current().accessibility().reducedMotion = on;
}
void Accessibility::SetReducedFlashes(bool on) {
    if (Engine::HasCurrent()) Engine::Current().accessibility().reducedFlashes = on;
}

} // namespace Platform
