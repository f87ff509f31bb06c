#pragma once
// Where rumble goes: the desktop's game controllers through SDL, nothing, or a test's recorder.
#include <memory>
#include <string_view>

namespace Platform {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual std::string_view name() const = 0;
    // Controllers connected now (the backend may look for new ones).
    virtual int controllerCount() = 0;
    // Runs both motors of controller `index` at 0..1 for `milliseconds`, replacing what it
    // was doing; 0, 0 stills them.
    virtual void Rumble(int index, float low, float high, int milliseconds) = 0;
};

std::unique_ptr<HapticsBackend> CreateNullHapticsBackend();
// Opens the game-controller subsystem on first use; with no controller it rumbles nothing.
std::unique_ptr<HapticsBackend> CreateControllerHapticsBackend();

} // namespace Platform
