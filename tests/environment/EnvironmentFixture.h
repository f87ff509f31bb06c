#pragma once
// An engine with real physics and content loaded from a few lines of JSON, for the prop and
// reaction tests: templates are instantiated, bodies pushed or walked into volumes.
#include "core/IExplodable.h"
#include "core/SimpleEvent.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace EnvironmentTest {

using namespace Platform;
using Norvane::Systems::Core::Events::SimpleEvent;

// A blast victim that counts what reached it. Content: {"type": "ExplodeProbe"}.
class ExplodeProbe : public Component, public IExplodable {
    BOWMAN_CONTENT(ExplodeProbe);

public:
    void Explode(Transform& origin) override {
        ++calls;
        origins.push_back(origin.sceneObject().name());
        if (onExplode) onExplode();
    }
    int calls = 0;
    std::vector<std::string> origins;
    std::function<void()> onExplode;
};

// Notes the frame of every entry into its object's trigger volume.
class EntryRecorder : public Component {
    BOWMAN_CONTENT(EntryRecorder);

public:
    void OnTriggerEnter(Collider&) override { frames.push_back(Time::frameCount()); }
    std::vector<int64_t> frames;
};

inline void ExplodeProbe::DescribeContent(TypeBuilder<ExplodeProbe>&) {}
inline void EntryRecorder::DescribeContent(TypeBuilder<EntryRecorder>&) {}

inline void RegisterTestTypes() {
    TypeRegistry::Register<ExplodeProbe>("ExplodeProbe");
    TypeRegistry::Register<EntryRecorder>("EntryRecorder");
}

class Environment : public ::testing::Test {
protected:
    void Load(const std::string& json) {
        ASSERT_TRUE(db.LoadText("test.json", json))
            << (db.errors().empty() ? "" : db.errors().front().ToString());
    }
    SceneObject& Spawn(const std::string& templateName, const Vector3& position = Vector3(0.0f)) {
        Template* t = db.FindTemplate(templateName);
        EXPECT_TRUE(t) << templateName;
        SceneObject& o = engine.scene().Instantiate(*t->root());
        o.transform().SetPosition(position);
        return o;
    }
    SceneObject& Find(const SceneObject& root, const std::string& path) {
        Transform* t = const_cast<SceneObject&>(root).transform().Find(path);
        EXPECT_TRUE(t) << path;
        return t->sceneObject();
    }
    SimpleEvent& Channel(const std::string& name) { return *db.Find<SimpleEvent>(name); }

    // A box body without gravity: kinematic bodies are walked, dynamic ones launched.
    SceneObject& Body(const std::string& name, const std::string& tag, const Vector3& position,
                      bool kinematic = false, const Vector3& size = Vector3(0.3f)) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        return o;
    }
    // Ticks 1/60 s frames until `done` holds, for at most `limit` seconds; false if it never did.
    template <class F> bool TickUntil(F&& done, float limit = 5.0f) {
        for (int frames = 0; frames * Engine::TestFrame < limit; ++frames) {
            if (done()) return true;
            engine.Tick(Engine::TestFrame);
        }
        return done();
    }

    Engine engine;
    Content::AssetDatabase& db = engine.AddModule<Content::AssetDatabase>();
};

} // namespace EnvironmentTest
