/*
 * Drives rumble on game controllers through SDL, and also provides a backend that does nothing.
 * SDL's controller support starts on the first request for the controller count, which rescans the
 * devices as well. Rumble only looks up the list left by that scan, so a caller must ask for the
 * count first. An index is a position in that list and can shift when an earlier controller is
 * unplugged.
 */
#include "platform/haptics/HapticsBackend.h"
#include "platform/log/EngineLog.h"
#include "platform/math/Math.h"

#include <SDL.h>
#include <algorithm>
#include <string>
#include <vector>

namespace Platform {
namespace {

class NullHapticsBackend final : public HapticsBackend {
public:
    std::string_view name() const override { return "null"; }
    int controllerCount() override { return 0; }
    void Rumble(int, float, float, int) override {}
};

class ControllerHapticsBackend final : public HapticsBackend {
public:
    // Controllers are closed before the subsystem they belong to shuts down, and the subsystem is
    // released only if this object started it.
    ~ControllerHapticsBackend() override {
        for (Pad& p : _pads)
            SDL_GameControllerClose(p.controller);
        if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::string_view name() const override { return "game controller"; }

    int controllerCount() override {
        Refresh();
        return static_cast<int>(_pads.size());
    }

    void Rumble(int index, float low, float high, int milliseconds) override {
        if (index < 0 || index >= static_cast<int>(_pads.size())) return;
        // Maps 0..1 onto SDL's 16-bit motor range, rounded to nearest: 0.5 gives 32768, and 1
        // gives 65535 without overflowing.
        const auto level = [](float v) { return static_cast<Uint16>(Mathf::Clamp01(v) * 65535.0f + 0.5f); };
        // A controller without motors reports -1; that is not worth a log line per pulse.
        SDL_GameControllerRumble(_pads[static_cast<size_t>(index)].controller, level(low), level(high),
                                 static_cast<Uint32>(std::max(0, milliseconds)));
    }

private:
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };

    bool Init() {
        if (_initialised) return true;
        // A failed start is remembered, so the warning is logged once and SDL is not asked again.
        if (_failed) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            EngineLog::Warning(std::string("Haptics: no game-controller support, nothing will rumble (") +
                               SDL_GetError() + ")");
            _failed = true;
            return false;
        }
        _initialised = true;
        return true;
    }

    // Drops unplugged controllers and opens new ones; cheap enough to run on every pulse.
    void Refresh() {
        if (!Init()) return;
        // Brings SDL's controller state up to date before the attached checks below.
        SDL_GameControllerUpdate();
        std::erase_if(_pads, [](const Pad& p) {
            if (SDL_GameControllerGetAttached(p.controller)) return false;
            SDL_GameControllerClose(p.controller);
            return true;
        });
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
            if (!SDL_IsGameController(i)) continue;
            // The device index i can change as controllers come and go, while the instance id
            // stays with one connection, so the id tells whether this controller is already open.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (std::any_of(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.id == id; })) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (!c) continue;
            _pads.push_back({id, c});
            const char* padName = SDL_GameControllerName(c);
            EngineLog::Info(std::string("Haptics: rumble on controller \"") +
                            (padName ? padName : "unnamed") + "\"");
        }
    }

    std::vector<Pad> _pads;
    bool _initialised = false;
    bool _failed = false;
};

} // namespace

std::unique_ptr<HapticsBackend> CreateNullHapticsBackend() {
    return std::make_unique<NullHapticsBackend>();
}
std::unique_ptr<HapticsBackend> CreateControllerHapticsBackend() {
    return std::make_unique<ControllerHapticsBackend>();
}

} // namespace Platform
