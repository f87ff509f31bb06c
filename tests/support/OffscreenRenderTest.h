/*
 * Opens a hidden window, builds a GL renderer on it and hands that renderer to a new engine. A
 * test then adds shapes, calls `Frame` to draw, save and decode an image, and reads colours with
 * `At`. `OpenOffscreen` must come first, because `engine` and `module` are null until it succeeds,
 * and `At` needs a completed `Frame`.
 */
#pragma once
// A fixture for pixel tests: an engine drawing with OpenGL into SDL's offscreen context.
// Skips (saying why) only when no GL 3.3 context can be made at all.
#include "platform/engine/Engine.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/window/Window.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

struct Rgb {
    int r, g, b;
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    // Call from SetUp, then return if IsSkipped().
    void OpenOffscreen(int width, int height) {
        // SDL reads this when its video starts, so it must be set before the window opens. The 1
        // replaces a value already present.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Platform::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.offscreen = true;
        settings.vsync = false;
        std::string error;
        window = Platform::Window::Open(settings, error);
        // The skip returns from this function alone, so a caller that carried on would use a null
        // `engine`.
        if (!window) GTEST_SKIP() << "no OpenGL context can be created: " << error;
        auto backend = Platform::CreateGLRenderBackend(*window, error);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 renderer: " << error;
        engine = std::make_unique<Platform::Engine>();
        module = &engine->AddModule<Platform::RenderModule>(std::move(backend));
        module->SetDrawEveryFrame(true);
    }
    void TearDown() override {
        // The engine holds the renderer made on this window, so it goes first.
        engine.reset();
        window.reset();
    }

    Platform::SceneObject& AddShape(Platform::PrimitiveType shape, const Platform::Vector3& position,
                                    const Platform::Vector3& scale, Platform::Material& m) {
        Platform::SceneObject& o = engine->scene().CreateObject("Shape");
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        o.AddComponent<Platform::MeshFilter>().primitive = shape;
        o.AddComponent<Platform::MeshRenderer>().sharedMaterials = {Platform::Ref<Platform::Material>(&m)};
        return o;
    }

    // Draws one frame and reads it back through a PNG, as a screenshot would be.
    void Frame() {
        // The process id keeps test processes running side by side from writing the same file.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("bowman-pixels-" + std::to_string(getpid()) + ".png"))
                .string();
        module->RequestScreenshot(path);
        engine->Tick(1.0f / 60.0f);
        ASSERT_EQ(module->screenshotError(), "");
        int channels = 0;
        // Asking for 3 channels gives RGB whatever the PNG holds, which the index in `At` relies
        // on.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
        ASSERT_TRUE(data) << "screenshot unreadable";
        pixels.assign(data, data + static_cast<size_t>(w * h * 3));
        stbi_image_free(data);
        std::filesystem::remove(path);
    }
    // Bottom-left origin, like screen points.
    Rgb At(int x, int y) const {
        // The decoded rows run from the top, so y is flipped: in a 4 by 3 image, At(1, 0) starts
        // at (2 * 4 + 1) * 3 = 27. x must lie in 0 to w - 1 and y in 0 to h - 1.
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Engine> engine;
    Platform::RenderModule* module = nullptr;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
};
