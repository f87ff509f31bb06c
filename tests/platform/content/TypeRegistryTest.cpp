/*
 * Tests the type registry without JSON: kinds, base types, fields, callable methods, and how
 * Scene::Instantiate copies components through their registered fields. The types are a set of
 * their own, in their own namespace and under names that begin with "RegistryTest", so they can be
 * registered beside another set with the same class names. The tests look types up by name, so
 * RegisterTypes must have run before them.
 */
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace RegistryTest {

enum class Mode { Walk, Run };
BOWMAN_ENUM(Mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});

class Settings : public Platform::Asset {
    BOWMAN_CONTENT(Settings);

public:
    int level = 0;
};

struct Entry {
    BOWMAN_CONTENT(Entry);
    float weight = 0;
    Platform::Ref<Settings> settings;
};

// The pure virtual Act makes this class abstract. It is registered all the same, so that its field
// and the IsA link reach Probe.
class Base : public Platform::Component {
    BOWMAN_CONTENT(Base);

public:
    virtual void Act() = 0;
    int baseValue = 0;
};

class Probe : public Base {
    BOWMAN_CONTENT(Probe);

public:
    void Act() override {}
    void Attack() { ++attacks; }
    // Left out of the field list on purpose: it counts calls made through the registry and shows
    // that a copy takes registered fields only.
    int attacks = 0;
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Platform::Vector2 v2{};
    Platform::Vector3 v3{};
    Platform::Vector4 v4{};
    Platform::Color color{};
    Mode mode = Mode::Walk;
    Platform::LayerMask mask;
    Platform::Ref<Settings> asset;
    Platform::Ref<Platform::SceneObject> object;
    Platform::Ref<Probe> component;
    std::vector<int> ints;
    std::vector<Platform::Ref<Platform::SceneObject>> objects;
    Entry entry;
    std::vector<Entry> entries;
};

void Settings::DescribeContent(Platform::TypeBuilder<Settings>& t) {
    t.Field("level", &Settings::level);
}
void Entry::DescribeContent(Platform::TypeBuilder<Entry>& t) {
    t.Field("weight", &Entry::weight);
    t.Field("settings", &Entry::settings);
}
void Base::DescribeContent(Platform::TypeBuilder<Base>& t) {
    t.Field("baseValue", &Base::baseValue);
}
void Probe::DescribeContent(Platform::TypeBuilder<Probe>& t) {
    // Comes before the fields below, so baseValue is the first entry in the list of fields.
    t.Base<Base>();
    t.Field("b", &Probe::b);
    t.Field("i", &Probe::i);
    t.Field("f", &Probe::f);
    t.Field("d", &Probe::d);
    t.Field("s", &Probe::s);
    t.Field("v2", &Probe::v2);
    t.Field("v3", &Probe::v3);
    t.Field("v4", &Probe::v4);
    t.Field("color", &Probe::color);
    t.Field("mode", &Probe::mode);
    t.Field("mask", &Probe::mask);
    t.Field("asset", &Probe::asset);
    t.Field("object", &Probe::object);
    t.Field("component", &Probe::component);
    t.Field("ints", &Probe::ints);
    t.Field("objects", &Probe::objects);
    t.Field("entry", &Probe::entry);
    t.Field("entries", &Probe::entries);
    // Registers a method under a name, so it can be called on an object by text.
    t.Method("Attack", &Probe::Attack);
}

void RegisterTypes() {
    Platform::TypeRegistry::Register<Settings>("RegistryTestSettings");
    Platform::TypeRegistry::Register<Entry>("RegistryTestEntry");
    Platform::TypeRegistry::Register<Base>("RegistryTestBase");
    Platform::TypeRegistry::Register<Probe>("RegistryTestProbe");
}

} // namespace RegistryTest

using namespace Platform;
using RegistryTest::Probe;

TEST(TypeRegistry, RegistersKindsBasesAndMethods) {
    const TypeInfo* probe = TypeRegistry::Find("RegistryTestProbe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->kind(), TypeKind::Component);
    EXPECT_FALSE(probe->isAbstract());
    ASSERT_NE(probe->FindField("baseValue"), nullptr);
    EXPECT_EQ(probe->fields().front().name, "baseValue");
    const TypeInfo* base = TypeRegistry::Find("RegistryTestBase");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isAbstract());
    // The relation runs one way: a Probe is a Base, but not the reverse.
    EXPECT_TRUE(probe->IsA(*base));
    EXPECT_FALSE(base->IsA(*probe));
    EXPECT_EQ(TypeRegistry::Find("RegistryTestEntry")->kind(), TypeKind::Record);
    EXPECT_EQ(TypeRegistry::Find("RegistryTestSettings")->kind(), TypeKind::Asset);
    // Probe has reference fields both directly and inside its Entry records.
    EXPECT_TRUE(probe->HasReferences());

    Probe p;
    // Call tells by its result whether a method of that name exists. The unknown name gives false
    // and leaves the object alone, so attacks ends at 1.
    EXPECT_TRUE(probe->Call(p, "Attack"));
    EXPECT_FALSE(probe->Call(p, "Nothing"));
    EXPECT_EQ(p.attacks, 1);
}

TEST(TypeRegistry, RegisteringALibraryAgainChangesNothing) {
    // Programs register each library in order; one that comes up twice must not duplicate.
    const TypeInfo* before = TypeRegistry::Find("RegistryTestProbe");
    // Taken before registering again, so it holds whatever number of types the program has.
    const size_t count = TypeRegistry::All().size();
    RegistryTest::RegisterTypes();
    // Register returns false for a name that is already taken by the same type.
    EXPECT_FALSE(TypeRegistry::Register<Probe>("RegistryTestProbe"));
    EXPECT_EQ(TypeRegistry::All().size(), count);
    // The same address means the first entry was kept, so pointers to a TypeInfo held elsewhere
    // stay good.
    EXPECT_EQ(TypeRegistry::Find("RegistryTestProbe"), before);
}

// Covers the three things a reference can point at: an asset, an object inside the copied tree,
// and an object outside it. Only the second kind changes in the copy.
TEST(TypeRegistry, InstantiateCopiesRegisteredFieldsAndRemapsInnerReferences) {
    Scene scene;
    RegistryTest::Settings settings;
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = scene.CreateObject("Child", &root.transform());
    // Has no parent, so it is not part of the tree under root that gets copied.
    SceneObject& outside = scene.CreateObject("Outside");
    auto& p = root.AddComponent<Probe>();
    auto& q = child.AddComponent<Probe>();
    p.baseValue = 7;
    p.i = 3;
    p.s = "text";
    p.attacks = 5; // not a content field
    p.asset = Ref<RegistryTest::Settings>(&settings);
    p.object = Ref<SceneObject>(&child);
    p.component = Ref<Probe>(&q);
    p.objects = {Ref<SceneObject>(&outside), Ref<SceneObject>(&root)};
    p.entries = {RegistryTest::Entry{2.5f, Ref<RegistryTest::Settings>(&settings)}};
    // The enabled state is not in the field list, so the copy has to carry it over separately.
    p.SetEnabled(false);

    SceneObject& copy = scene.Instantiate(root);
    auto* c = copy.GetComponent<Probe>();
    ASSERT_NE(c, nullptr);
    // The copied child is reached by its place in the tree, independently of the references being
    // checked.
    SceneObject* copyChild = &copy.transform().GetChild(0)->sceneObject();
    EXPECT_EQ(c->baseValue, 7);
    EXPECT_EQ(c->i, 3);
    EXPECT_EQ(c->s, "text");
    // The original has 5; the copy starts from the member's default because attacks is not
    // registered.
    EXPECT_EQ(c->attacks, 0);
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->asset.Get(), &settings);
    EXPECT_EQ(c->object.Get(), copyChild);
    EXPECT_EQ(c->component.Get(), copyChild->GetComponent<Probe>());
    ASSERT_EQ(c->objects.size(), 2u);
    // One list holds both cases: the outside object stays the same, while the entry for root now
    // names the copy.
    EXPECT_EQ(c->objects[0].Get(), &outside);
    EXPECT_EQ(c->objects[1].Get(), &copy);
    ASSERT_EQ(c->entries.size(), 1u);
    EXPECT_EQ(c->entries[0].settings.Get(), &settings);
}
