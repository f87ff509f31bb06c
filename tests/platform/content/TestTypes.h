#pragma once
// Content types the loader tests read and write.
#include "platform/content/ContentPath.h"
#include "platform/content/ContentType.h"
#include "platform/content/TextAsset.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <string>
#include <vector>

namespace ContentTest {

enum class Mode { Walk, Run };
BOWMAN_ENUM(Mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});

// Counts hooks so tests see when assets are enabled and what they saw then.
class Settings : public Platform::Asset {
    BOWMAN_CONTENT(Settings);

public:
    void OnEnable() override;
    void OnDisable() override;

    int level = 0;
    float speed = 0;
    std::string title;
    Platform::Ref<Settings> next;
    Platform::Ref<Platform::TextAsset> pattern;
    Platform::ContentPath sound;
    Platform::Ref<Platform::SceneObject> prefab;

    int enables = 0;
    int nextLevelWhenEnabled = -1;
    static int disables;
};

struct Entry {
    BOWMAN_CONTENT(Entry);
    float weight = 0;
    Mode mode = Mode::Walk;
    Platform::Ref<Settings> settings;
    Platform::Ref<Platform::SceneObject> target;
};

class Probe : public Platform::Component {
    BOWMAN_CONTENT(Probe);

public:
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Platform::Vector2 v2{};
    Platform::Vector3 v3{};
    Platform::Vector4 v4{};
    Platform::Color color{};
    Platform::Quaternion q{1, 0, 0, 0};
    Mode mode = Mode::Walk;
    Platform::LayerMask mask;
    Platform::Ref<Settings> asset;
    Platform::Ref<Platform::TextAsset> text;
    Platform::Ref<Platform::SceneObject> object;
    Platform::Ref<Probe> component;
    std::vector<int> ints;
    std::vector<std::string> strings;
    std::vector<Platform::Ref<Platform::SceneObject>> objects;
    Entry entry;
    std::vector<Entry> entries;
};

// Abstract, so only its fields reach content, through Health.
class Damageable : public Platform::Component {
    BOWMAN_CONTENT(Damageable);

public:
    virtual int Armor() const = 0;
    int _health = 0;
};

// Records its hooks and what its references looked like when it woke.
class Health : public Damageable {
    BOWMAN_CONTENT(Health);

public:
    int Armor() const override { return 0; }
    void Awake() override;
    void OnEnable() override;

    Platform::Ref<Platform::SceneObject> _body;
    Platform::Ref<Probe> _probe;
    Platform::Ref<Settings> _settings;

    static std::vector<std::string> hooks;
    bool bodyReadyOnAwake = false;
};

// Registers the types above (TestTypes.cpp).
void RegisterTypes();

} // namespace ContentTest

namespace RegistryTest {
// Registers TypeRegistryTest.cpp's own types.
void RegisterTypes();
} // namespace RegistryTest
