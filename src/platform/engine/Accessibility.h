#pragma once
// The player's accessibility preferences, as a phone's system settings report them; on the
// desktop the game's settings screen sets them. They belong to the current engine, so every
// test starts from the defaults.
namespace Platform {

struct AccessibilityPreferences {
    // No camera shake; sudden speed changes are eased.
    bool reducedMotion = false;
    // Flashing lights and screens become steady colour changes.
    bool reducedFlashes = false;
};

class Accessibility {
public:
    // The defaults when there is no engine.
    static bool reducedMotion();
    static bool reducedFlashes();
    static void SetReducedMotion(bool on);
    static void SetReducedFlashes(bool on);

    // The shortest time over which a sudden speed change is eased under reduced motion, in
    // seconds.
    static constexpr float MinimumEase = 0.3f;
};

} // namespace Platform
