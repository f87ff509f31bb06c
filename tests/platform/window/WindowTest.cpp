// The window on SDL's offscreen driver: the portrait area of a landscape window, and where a
// click inside it lands.
#include "platform/window/Window.h"

#include "platform/engine/Engine.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace Platform;

namespace {

std::unique_ptr<Window> Open(int width, int height, bool portraitArea) {
    // SDL reads this variable when its video subsystem starts, so it has to be set before
    // Window::Open. The last argument lets it replace a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.portraitArea = portraitArea;
    std::string error;
    auto window = Window::Open(settings, error);
    // A fatal ASSERT needs a function returning void, so a failure is only recorded here with its
    // reason, and the callers assert the pointer before using it.
    EXPECT_TRUE(window) << error;
    return window;
}

TEST(Window, ALandscapeWindowShowsAPortraitAreaInItsMiddleAndClicksLandInIt) {
    struct Case {
        int width, height;
        bool portraitArea;
        ScreenArea area;
    };
    // The area is as tall as the window and 9:16 wide: 540 * 9 / 16 = 303.75, taken as 304, with
    // (960 - 304) / 2 = 328 to its left. At 720 by 960 the width is 540 and the left margin 90.
    const Case cases[] = {
        {960, 540, true, {328, 0, 304, 540}},
        {540, 960, true, {0, 0, 540, 960}},  // portrait already: all of it
        {720, 960, true, {90, 0, 540, 960}}, // wider than 9:16 but not landscape, trimmed too
        {960, 540, false, {0, 0, 960, 540}},
    };
    for (const Case& c : cases) {
        // Engine, observer and click start afresh for each case, so a click kept from an earlier
        // window cannot satisfy a later one.
        Engine engine;
        auto& input = engine.AddModule<InputModule>();
        std::optional<Vector2> clicked;
        input.SetQueueObserver([&](const PointerEvent* p, KeyCode, bool, int) {
            if (p && p->kind == PointerEvent::Kind::Down) clicked = p->position;
        });
        auto window = Open(c.width, c.height, c.portraitArea);
        ASSERT_TRUE(window);
        const ScreenArea a = window->area();
        EXPECT_EQ(a.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_EQ(a.width, c.area.width) << c.width << "x" << c.height;
        EXPECT_EQ(a.height, c.area.height) << c.width << "x" << c.height;
        EXPECT_EQ(Screen::width(), c.area.width) << "the game sees the area alone";
        EXPECT_EQ(window->drawableWidth(), c.width);

        // A click at the middle of the window is the middle of the game's area.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // Given in window coordinates: in the first case x is 480, which less the left margin of
        // 328 gives 152, half of the area's 304.
        e.button.x = c.width / 2;
        e.button.y = c.height / 2;
        SDL_PushEvent(&e);
        window->PollEvents(&input);
        ASSERT_TRUE(clicked) << c.width << "x" << c.height;
        EXPECT_NEAR(clicked->x, c.area.width / 2.0f, 1.0f) << c.width << "x" << c.height;
        EXPECT_NEAR(clicked->y, c.area.height / 2.0f, 1.0f) << c.width << "x" << c.height;
    }
}

TEST(Window, FullScreenAndBackKeepsTheWindowedSizeToOpenWithNextTime) {
    auto window = Open(800, 600, true);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->fullscreen());
    ASSERT_TRUE(window->SetFullscreen(true));
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(window->windowedWidth(), 800) << "full screen is not a size to remember";
    ASSERT_TRUE(window->SetFullscreen(false));
    EXPECT_FALSE(window->fullscreen());
    // Leaving full screen has to bring back both sides of the size given to Open.
    EXPECT_EQ(window->windowedWidth(), 800);
    EXPECT_EQ(window->windowedHeight(), 600);
}

} // namespace
