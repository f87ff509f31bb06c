#pragma once
// The stage a game-frame benchmark plays on: the shipped content loaded with input, UI and
// physics running, the default screen, a main camera behind the origin and a wide ground.
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <cstdlib>
#include <string>

inline Platform::Content::AssetDatabase& OpenGameStage(Platform::Engine& engine) {
    using namespace Platform;
    engine.AddModule<InputModule>();
    UIModule::Get();
    PhysicsWorld::Get();
    auto& db = engine.AddModule<Content::AssetDatabase>();
    if (!db.Load(std::string(BOWMAN_SOURCE_DIR) + "/content")) std::abort();
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    SceneObject& cam = engine.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 3.0f, -6.0f});
    cam.AddComponent<Camera>();
    engine.scene().CreateObject("Ground").AddComponent<BoxCollider>().SetSize({200.0f, 0.2f, 200.0f});
    return db;
}
