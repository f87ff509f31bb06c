#pragma once
// A fixture for pixel tests: an engine drawing with OpenGL into SDL's offscreen context.
// Skips (saying why) only when no GL 3.3 context can be made at all.
#include "platform/app/Engine.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class OffscreenRenderTest : public ::testing::Test {
protected:
    // Call from SetUp, then return if IsSkipped().
    void OpenOffscreen(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Platform::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.offscreen = true;
        settings.vsync = false;
        std::string error;
        window = Platform::Window::Open(settings, error);
        if (!window) GTEST_SKIP() << "no OpenGL context can be created: " << error;
        auto backend = Platform::CreateGLRenderBackend(*window, error);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 renderer: " << error;
        engine = std::make_unique<Platform::Engine>();
        module = &engine->AddModule<Platform::RenderModule>(std::move(backend));
        module->SetDrawEveryFrame(true);
    }
    void TearDown() override {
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

    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::Engine> engine;
    Platform::RenderModule* module = nullptr;
};
