/*
 * Keeps process-wide settings in variables private to this source, so they exist without an
 * engine.
 */
#include "platform/engine/Application.h"

#include <atomic>
#include <utility>

namespace Platform {
namespace {
int frameRate = 60;
std::string dataPath;
bool focused = true;
// Atomic, so another thread may ask to quit; the other variables have no such protection.
std::atomic<bool> quit{false};
// Empty means no request, which differs from false, a request to resume.
std::optional<bool> pauseRequest;
} // namespace

int Application::targetFrameRate() {
    return frameRate;
}
void Application::SetTargetFrameRate(int fps) {
    frameRate = fps;
}
const std::string& Application::persistentDataPath() {
    return dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    // Turns "saves" into "saves/" and leaves an empty path empty.
    if (!path.empty() && path.back() != '/') path += '/';
    dataPath = std::move(path);
}
bool Application::isFocused() {
    return focused;
}
void Application::SetFocused(bool f) {
    focused = f;
}
void Application::Quit() {
    quit = true;
}
bool Application::quitRequested() {
    return quit;
}
void Application::ResetQuit() {
    quit = false;
    // A leftover pause request would otherwise reach the next run.
    pauseRequest.reset();
}
void Application::RequestPause(bool pause) {
    pauseRequest = pause;
}
std::optional<bool> Application::TakePauseRequest() {
    return std::exchange(pauseRequest, std::nullopt);
}

} // namespace Platform
