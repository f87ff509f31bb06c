#pragma once
// Process-wide settings of the running game.
#include <optional>
#include <string>

namespace Platform {

class Application {
public:
    // Frames per second the window loop aims for; -1 = as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Directory for the player's saved data, with a trailing slash; empty until set.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool isFocused();
    static void SetFocused(bool focused);
    // Asks the main loop to end after this frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // Asks the main loop to pause or resume the game before its next frame (the HUD's pause
    // button, a pause menu's resume); the loop takes the latest request once.
    static void RequestPause(bool pause);
    static std::optional<bool> TakePauseRequest();
};

} // namespace Platform
