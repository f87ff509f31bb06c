#pragma once
// The game's window and its OpenGL 3.3 core context, through SDL. Without a display SDL's
// offscreen driver gives a real context with no window on screen, so frames can still be
// drawn and saved.
#include "platform/window/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct WindowSettings {
    // Logical size; the drawable may be larger on a high-density display.
    int width = 540;
    int height = 960;
    std::string title = "Bowman";
    bool vsync = true;
    bool resizable = true;
    // A window that is never shown (drawing for screenshots only).
    bool hidden = false;
    // SDL's offscreen driver, with no display at all.
    bool offscreen = false;
    bool fullscreen = false;
    // A window wider than the portrait reference shape (9:16) shows a portrait area of that
    // shape in its middle and fills the sides; the game sees only that area.
    bool portraitArea = false;
};

// The part of the drawable the game draws into, in pixels from the bottom-left corner.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// What happened to the window since the last poll.
struct WindowEvents {
    bool quit = false;        // closed, or the process was asked to end
    bool focusLost = false;   // in the order they came: a loss and a regain in one poll
    bool focusGained = false; // leave the window focused
    bool focused = true;      // after the poll
    std::vector<KeyCode> pressed;
};

// The windowing library's version at run time and at build time ("2.26.5 (built with 2.26.5)").
std::string WindowLibraryVersion();

class Window {
public:
    // Null with the reason in `error` when no window or context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    // Whether a display server is reachable (X11 or Wayland in the environment).
    static bool DisplayAvailable();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the game's area in pixels (the whole drawable unless portraitArea trims it);
    // Screen follows it at every poll.
    int width() const;
    int height() const;
    ScreenArea area() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // The size in points while not full screen: what to open with next time.
    int windowedWidth() const;
    int windowedHeight() const;
    bool fullscreen() const;
    // Desktop full screen (the display's own mode) or back to the window; false with SDL's
    // reason logged when the display refuses.
    bool SetFullscreen(bool on);
    bool offscreen() const;
    // SDL's video driver ("x11", "wayland", "offscreen").
    std::string driver() const;

    void MakeCurrent();
    void Swap();
    void* GetProcAddress(const char* name) const;

    // Moves pointer, touch and key events into `input` (when given) and reports focus and
    // closing. The mouse's left button is pointer 0; touches are pointers from 1, without the
    // mouse events SDL would otherwise make up for them.
    WindowEvents PollEvents(InputModule* input);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
