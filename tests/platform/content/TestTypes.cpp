/*
 * Holds the hooks and the field lists of the loader tests' content types. Each DescribeContent
 * ties the names used in JSON to members, and RegisterTypes makes the types known under their
 * "Test" names, which must happen before content that uses them is loaded. Members left out of the
 * lists, such as the counters, are test state that the hooks write.
 */
#include "TestTypes.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace ContentTest {

int Settings::disables = 0;
std::vector<std::string> Health::hooks;

void Settings::OnEnable() {
    ++enables;
    // Without a next the field keeps its -1, which tells "nothing to look at" from a level of 0.
    if (next) nextLevelWhenEnabled = next->level;
}
void Settings::OnDisable() {
    ++disables;
}

// The flag turns true only if the probe's i is not 0, its default, so content has to give i
// another value for the check to mean anything.
void Health::Awake() {
    hooks.push_back("Awake " + sceneObject().name());
    // The whole tree is built before the first hook: the referenced child and its fields exist.
    bodyReadyOnAwake = _body && _probe && _probe->i != 0;
}
void Health::OnEnable() {
    hooks.push_back("OnEnable " + sceneObject().name());
}

void Settings::DescribeContent(Platform::TypeBuilder<Settings>& t) {
    t.Field("level", &Settings::level);
    t.Field("speed", &Settings::speed);
    t.Field("title", &Settings::title);
    t.Field("next", &Settings::next);
    t.Field("pattern", &Settings::pattern);
    t.Field("sound", &Settings::sound);
    t.Field("prefab", &Settings::prefab);
}

void Entry::DescribeContent(Platform::TypeBuilder<Entry>& t) {
    t.Field("weight", &Entry::weight);
    t.Field("mode", &Entry::mode);
    t.Field("settings", &Entry::settings);
    t.Field("target", &Entry::target);
}

void Probe::DescribeContent(Platform::TypeBuilder<Probe>& t) {
    t.Field("b", &Probe::b);
    t.Field("i", &Probe::i);
    t.Field("f", &Probe::f);
    t.Field("d", &Probe::d);
    t.Field("s", &Probe::s);
    t.Field("v2", &Probe::v2);
    t.Field("v3", &Probe::v3);
    t.Field("v4", &Probe::v4);
    t.Field("color", &Probe::color);
    t.Field("q", &Probe::q);
    t.Field("mode", &Probe::mode);
    t.Field("mask", &Probe::mask);
    t.Field("asset", &Probe::asset);
    t.Field("text", &Probe::text);
    t.Field("object", &Probe::object);
    t.Field("component", &Probe::component);
    t.Field("ints", &Probe::ints);
    t.Field("strings", &Probe::strings);
    t.Field("objects", &Probe::objects);
    t.Field("entry", &Probe::entry);
    t.Field("entries", &Probe::entries);
}

void Damageable::DescribeContent(Platform::TypeBuilder<Damageable>& t) {
    t.Field("_health", &Damageable::_health);
}

void Health::DescribeContent(Platform::TypeBuilder<Health>& t) {
    // Brings in _health, so content sets it on a TestHealth as if it were declared there.
    t.Base<Damageable>();
    t.Field("_body", &Health::_body);
    t.Field("_probe", &Health::_probe);
    t.Field("_settings", &Health::_settings);
}

void RegisterTypes() {
    Platform::TypeRegistry::Register<Settings>("TestSettings");
    Platform::TypeRegistry::Register<Entry>("TestEntry");
    Platform::TypeRegistry::Register<Probe>("TestProbe");
    Platform::TypeRegistry::Register<Damageable>("TestDamageable");
    Platform::TypeRegistry::Register<Health>("TestHealth");
}

} // namespace ContentTest
