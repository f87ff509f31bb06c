/*
 * Starts an engine, loads the content directory into its asset database, and adds a tagged camera
 * and a ground box before a test body runs. The helpers then spawn templates and walls, move the
 * pointer and fetch assets by name. Results come back by two routes: `Listen` counts the raises of
 * one channel, while the `GameEventWatch` callback gathers JSON lines in `reports` for `Reports`
 * to filter. That callback is installed as the last step of setup and removed in teardown.
 */
#pragma once
// The shipped content on a deterministic engine with real Bullet: the player and enemy
// templates, the combat assets, a main camera and the ground, for the player, enemy and
// target-group tests. Every run of a shot, a death or a level result is recorded.
#include "core/GameEventWatch.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CombatTest {

using namespace Platform;
using Norvane::Systems::Core::Events::GameEventWatch;
using Norvane::Systems::Core::Events::SimpleEvent;

// `frames` gets one frame number per raise, so two raises in frame 7 give a count of 2 and the
// frames 7, 7.
struct Raises : Object {
    int count = 0;
    std::vector<int64_t> frames;
    void Heard() {
        ++count;
        frames.push_back(Time::frameCount());
    }
};

class Combat : public ::testing::Test {
protected:
    Engine engine;
    // Initialised from `engine`, so it must stay declared after it.
    InputModule& input = engine.AddModule<InputModule>();
    Content::AssetDatabase* db = nullptr;
    Camera* camera = nullptr;
    std::vector<nlohmann::json> reports; // "kind" added to each
    std::vector<std::unique_ptr<Raises>> listeners;

    void SetUp() override {
        UIModule::Get();
        PhysicsWorld::Get();
        db = &engine.AddModule<Content::AssetDatabase>();
        ASSERT_TRUE(db->Load(std::string(BOWMAN_SOURCE_DIR) + "/content"))
            << (db->errors().empty() ? "" : db->errors().front().ToString());
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        SceneObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 3.0f, -6.0f});
        cam.transform().SetEulerAngles({12.0f, 0.0f, 0.0f});
        camera = &cam.AddComponent<Camera>();
        SceneObject& ground = engine.scene().CreateObject("Ground");
        auto& box = ground.AddComponent<BoxCollider>();
        box.SetSize({200.0f, 0.2f, 200.0f});
        // Half the height is 0.1, so a centre at -0.1 puts the top face at y = 0.
        box.SetCenter({0.0f, -0.1f, 0.0f});
        Haptics::ClearRecords();
        GameEventWatch::Set([this](std::string_view kind, const nlohmann::json& fields) {
            // The fields arrive const, so a copy takes the added `kind`, which replaces a field of
            // that name if there is one.
            nlohmann::json line = fields;
            line["kind"] = std::string(kind);
            reports.push_back(line);
        });
    }
    // The callback captures `this`, so it must be gone before the fixture is. GoogleTest runs this
    // even when an assertion ended `SetUp` early.
    void TearDown() override { GameEventWatch::Set(nullptr); }

    template <class T> T& Asset(const char* name) {
        T* a = db->Find<T>(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    SimpleEvent& Channel(const char* name) { return Asset<SimpleEvent>(name); }
    // Counts the raises of a channel from now on.
    Raises& Listen(const char* name) {
        // Each listener has its own heap allocation, so the address given to the channel and the
        // returned reference still hold when the vector grows.
        listeners.push_back(std::make_unique<Raises>());
        Raises& r = *listeners.back();
        Channel(name).Subscribe(Norvane::Action<>::Of(&r, &Raises::Heard));
        return r;
    }
    SceneObject& Spawn(const char* tmpl, const Vector3& at, float yaw = 0.0f) {
        Template* t = db->FindTemplate(tmpl);
        EXPECT_NE(t, nullptr) << tmpl;
        SceneObject* o = t->Instantiate(engine.scene());
        o->transform().SetPositionAndRotation(at, Euler({0.0f, yaw, 0.0f}));
        return *o;
    }
    SceneObject& Wall(const Vector3& at, const Vector3& size) {
        SceneObject& w = engine.scene().CreateObject("Wall");
        w.SetTag("Wall");
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider>().SetSize(size);
        return w;
    }
    static SceneObject& Child(SceneObject& root, const std::string& name) {
        SceneObject* found = nullptr;
        root.VisitTree(true, [&](const SceneObject& o) {
            // The visitor gets const objects although `root` is mutable, hence the cast. It
            // returns false once a match is stored.
            if (o.name() == name) found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The pointer over a world point, as a finger would be.
    void PointAt(const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        input.Push(PointerEvent{PointerEvent::Kind::Move, 0, {s.x, s.y}, false});
        // The pushed event is followed by a frame, so game time moves on by one test frame per
        // call.
        engine.Tick(Engine::TestFrame);
    }
    std::vector<nlohmann::json> Reports(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : reports)
            if (r["kind"] == kind) out.push_back(r);
        return out;
    }
};

} // namespace CombatTest
