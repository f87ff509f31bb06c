/*
 * Opens an SDL window with an OpenGL context and translates SDL's events into the engine's. Open
 * sets hints, starts the video subsystem, then creates the window and its context, and returns
 * null with an error text if one of these fails. PollEvents drains SDL's queue, pushes pointer and
 * key events into the input module, and returns quit, focus and key presses to the caller. Mouse
 * and touch positions both become pixels of the game's area, whose size SyncScreen publishes to
 * Screen.
 */
#include "platform/window/Window.h"

#include "platform/log/EngineLog.h"
#include "platform/window/Screen.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <map>

namespace Platform {

// windowedWidth and windowedHeight are in window units, not drawable pixels, and keep the last
// size outside full screen so that leaving it can restore it. fingers maps SDL's finger ids to
// small pointer ids from 1 up; 0 belongs to the mouse.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool portraitArea = false;
    bool focused = true;
    int windowedWidth = 0, windowedHeight = 0;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;

    // The context goes before its window, and both before the video subsystem. Open relies on this
    // for clean-up: it creates the Impl only after video has started, and each later failure just
    // returns.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ScreenArea Area() const {
        ScreenArea a;
        SDL_GL_GetDrawableSize(window, &a.width, &a.height);
        // Wider than 9:16, the area is cut to a centred strip of full height. A 1920 × 1080
        // drawable gives (9720 + 8) / 16 = 608 wide, the 8 rounding to nearest, and x = (1920 -
        // 608) / 2 = 656. Narrower drawables are used whole.
        if (portraitArea && a.width * 16 > a.height * 9) {
            const int w = std::max(1, (a.height * 9 + 8) / 16);
            a.x = (a.width - w) / 2;
            a.width = w;
        }
        return a;
    }
    void SyncScreen() const {
        const ScreenArea a = Area();
        Screen::SetSize(a.width, a.height);
    }
    // Window coordinates (top-left origin, in points) to pixels of the game's area,
    // bottom-left origin.
    Vector2 ToPixels(int x, int y) const {
        // On a high-density display the drawable is larger than the window: with 800 × 600 points
        // and 1600 × 1200 pixels, (100, 50) becomes (200, 1100). The strip's x is then taken off,
        // so a click in the left bar has a negative x. The y needs no offset, as the strip has
        // full height.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return Vector2(static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)) -
                           static_cast<float>(Area().x),
                       static_cast<float>(wh - y) * static_cast<float>(dh) /
                           static_cast<float>(std::max(wh, 1)));
    }
    // SDL gives finger positions as fractions of the window from the top left, so (0.5, 0.25) on
    // 1600 × 1200 pixels is (800, 900) before the strip's offset.
    Vector2 FingerToPixels(float x, float y) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return Vector2(x * static_cast<float>(dw) - static_cast<float>(Area().x),
                       (1.0f - y) * static_cast<float>(dh));
    }
};

namespace {
KeyCode MapKey(SDL_Keycode k) {
    // Relies on KeyCode listing A to Z and Alpha0 to Alpha9 in unbroken order, as SDL's codes do:
    // SDLK_c is 2 past SDLK_a and gives KeyCode::C.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_F12:
        return KeyCode::F12;
    default:
        return KeyCode::None;
    }
}
} // namespace

// The library loaded at run time can differ from the headers compiled against, so both are
// reported.
std::string WindowLibraryVersion() {
    SDL_version linked, built;
    SDL_GetVersion(&linked);
    SDL_VERSION(&built);
    const auto text = [](const SDL_version& v) {
        return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    };
    return text(linked) + " (built with " + text(built) + ")";
}

// An empty variable counts as unset. With neither set, Open falls back to SDL's offscreen driver.
bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    const bool offscreen = settings.offscreen || !DisplayAvailable();
    // Must come before SDL_InitSubSystem, which picks the video driver.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touches only, and the mouse only as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video") + (offscreen ? " (offscreen driver)" : "") + ": " +
                SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->offscreen = offscreen;
    impl->portraitArea = settings.portraitArea;
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Adaptive sync first, plain vsync where that is refused.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    impl->windowedWidth = settings.width;
    impl->windowedHeight = settings.height;
    // Publishes the size at once, since the first size event may come much later or not at all.
    impl->SyncScreen();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is complete, as deleting it requires.
Window::~Window() = default;

int Window::width() const {
    return _impl->Area().width;
}
int Window::height() const {
    return _impl->Area().height;
}
ScreenArea Window::area() const {
    return _impl->Area();
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return h;
}
int Window::windowedWidth() const {
    return _impl->windowedWidth;
}
int Window::windowedHeight() const {
    return _impl->windowedHeight;
}
bool Window::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers both kinds of full
    // screen.
    return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
}
bool Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return true;
    if (SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        EngineLog::Warning(std::string("Full screen refused: ") + SDL_GetError());
        return false;
    }
    // Back in a window, at the size it had rather than whatever the display leaves it at.
    if (!on) SDL_SetWindowSize(_impl->window, _impl->windowedWidth, _impl->windowedHeight);
    _impl->SyncScreen();
    return true;
}
bool Window::offscreen() const {
    return _impl->offscreen;
}
std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}
void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
}
void Window::Swap() {
    SDL_GL_SwapWindow(_impl->window);
}
void* Window::GetProcAddress(const char* name) const {
    return SDL_GL_GetProcAddress(name);
}

// input may be null: pointer events are then dropped, while quit, focus and pressed keys are still
// returned.
WindowEvents Window::PollEvents(InputModule* input) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.focusLost = true;
            _impl->focused = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.focusGained = true;
            _impl->focused = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (_impl->focused) out.focusLost = true;
                _impl->focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!_impl->focused) out.focusGained = true;
                _impl->focused = true;
                break;
            // Sent for changes made by the program as well, while RESIZED below comes only from
            // outside it.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                _impl->SyncScreen();
                break;
            case SDL_WINDOWEVENT_RESIZED:
                // The player's own resizing; full screen's size is not one to open with.
                if (!fullscreen())
                    SDL_GetWindowSize(_impl->window, &_impl->windowedWidth, &_impl->windowedHeight);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (input && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input->Push(
                    {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                     _impl->ToPixels(e.button.x, e.button.y), true});
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                input->Push({PointerEvent::Kind::Move, 0, _impl->ToPixels(e.motion.x, e.motion.y),
                             (e.motion.state & SDL_BUTTON_LMASK) != 0});
            break;
        case SDL_FINGERDOWN: {
            // Numbers are not reused while a finger is down: with 1 and 2 down and 1 lifted, the
            // next is 3. The count returns to 1 once all are up. The map is maintained even
            // without an input module, so a later call still knows the finger.
            const int id = _impl->nextFinger++;
            _impl->fingers[e.tfinger.fingerId] = id;
            if (input)
                input->Push(
                    {PointerEvent::Kind::Down, id, _impl->FingerToPixels(e.tfinger.x, e.tfinger.y), true});
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = _impl->fingers.find(e.tfinger.fingerId);
            if (input && it != _impl->fingers.end())
                input->Push({PointerEvent::Kind::Move, it->second,
                             _impl->FingerToPixels(e.tfinger.x, e.tfinger.y), true});
            break;
        }
        case SDL_FINGERUP: {
            auto it = _impl->fingers.find(e.tfinger.fingerId);
            if (it == _impl->fingers.end()) break;
            if (input)
                input->Push({PointerEvent::Kind::Up, it->second,
                             _impl->FingerToPixels(e.tfinger.x, e.tfinger.y), true});
            _impl->fingers.erase(it);
            if (_impl->fingers.empty()) _impl->nextFinger = 1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats a held key; only its first press counts.
            if (e.key.repeat) break;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (input) input->PushKey(key, e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN) out.pressed.push_back(key);
            break;
        }
        default:
            break;
        }
    }
    // The state after the last event, so a loss followed by a gain in one call can set both flags
    // and still leave focused true.
    out.focused = _impl->focused;
    return out;
}

} // namespace Platform
