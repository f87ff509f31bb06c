/*
 * Swaps the level on screen and keeps the level number in step with results. SpawnLevel settles on
 * a number, wraps it into the catalogue through LevelFor, copies that entry's template and raises
 * two channels. The number lives in a shared variable, so completing a level merely advances it,
 * and the next SpawnLevel(-1) shows the outcome. Start, completion and failure arrive over
 * channels bound between OnEnable and OnDisable.
 */
#include "gameflow/LevelHandler.h"

#include "core/GameEventWatch.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "publisher/Analytics.h"

namespace Norvane::Game {

using Lumetta::QuilloSDK::LumettaSDK;
using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void LevelHandler::DescribeContent(Platform::TypeBuilder<LevelHandler>& t) {
    t.Base<NorvaneSystem>();
    t.Field("_onLevelSpawned", &LevelHandler::_onLevelSpawned);
    t.Field("_onSlowMotionEnd", &LevelHandler::_onSlowMotionEnd);
    t.Field("_onLevelComplete", &LevelHandler::_onLevelComplete);
    t.Field("_onStart", &LevelHandler::_onStart);
    t.Field("_onLevelFailed", &LevelHandler::_onLevelFailed);
    t.Field("_levels", &LevelHandler::_levels);
    t.Field("_currentLevel", &LevelHandler::_currentLevel);
}

// The first level is spawned before onSystemInitialized is raised, so its listeners already find a
// level parent.
void LevelHandler::Initialize() {
    NorvaneSystem::Initialize();
    SpawnLevel(-1);
    onSystemInitialized.Invoke();
}

void LevelHandler::OnEnable() {
    NorvaneSystem::OnEnable();
    if (SimpleEvent* c = _onLevelComplete.Get())
        c->Subscribe(Action<>::Of(this, &LevelHandler::OnLevelComplete));
    if (SimpleEvent* c = _onLevelFailed.Get()) c->Subscribe(Action<>::Of(this, &LevelHandler::OnLevelFailed));
    if (SimpleEvent* c = _onStart.Get()) c->Subscribe(Action<>::Of(this, &LevelHandler::OnStart));
}

void LevelHandler::OnDisable() {
    NorvaneSystem::OnDisable();
    if (SimpleEvent* c = _onLevelComplete.Get())
        c->Unsubscribe(Action<>::Of(this, &LevelHandler::OnLevelComplete));
    if (SimpleEvent* c = _onLevelFailed.Get())
        c->Unsubscribe(Action<>::Of(this, &LevelHandler::OnLevelFailed));
    if (SimpleEvent* c = _onStart.Get()) c->Unsubscribe(Action<>::Of(this, &LevelHandler::OnStart));
}

void LevelHandler::SpawnLevel(int32_t index) {
    Platform::Scene& scene = Platform::Scene::Current();
    // The old level goes before the new one exists, so nothing of it hears the new level's events.
    if (Platform::SceneObject* old = _levelParent.Get()) scene.DestroyImmediate(*old);
    Platform::SceneObject& parent = scene.CreateObject(LevelParentName);
    // Stored before the template is copied, so objects that ask GetLevelParent during the copy get
    // the new parent, not the destroyed one.
    _levelParent = Platform::Ref<Platform::SceneObject>(&parent);

    // Without a level variable the requested index is still spawned below, but it is not
    // remembered: the next -1 falls back to level 0.
    if (index == -1)
        index = CurrentNumber();
    else if (_currentLevel)
        _currentLevel->SetValue(index);
    else
        Log::Error("no current level variable to write level " + std::to_string(index) + " into", name());

    if (const Level* level = LevelFor(index)) {
        if (const Platform::SceneObject* original = level->template_.Get())
            scene.Instantiate(*original, &parent.transform());
        else
            Log::Error("level " + std::to_string(index) + " has no template to spawn", name());
    }

    // Both channels are raised even when no template was copied, the spawn first.
    Raise(_onLevelSpawned);
    Raise(_onSlowMotionEnd);
}

// Callers get a reference into _levels, or to one shared empty entry, and so need no null check.
const Level& LevelHandler::GetCurrentLevel() const {
    static const Level none;
    const Level* level = LevelFor(CurrentNumber());
    return level ? *level : none;
}

Platform::Transform* LevelHandler::GetLevelParent() const {
    Platform::SceneObject* parent = _levelParent.Get();
    return parent ? &parent->transform() : nullptr;
}

const Level* LevelHandler::LevelFor(int32_t levelNumber) const {
    if (_levels.empty()) {
        Log::Error("the level catalogue is empty", name());
        return nullptr;
    }
    // Level numbers only grow, but a damaged save can hold a negative one; it still names an
    // entry rather than reading outside the catalogue.
    const auto count = static_cast<int64_t>(_levels.size());
    // With 5 entries, 7 gives 2, and -1 gives -1, then 4, then 4. The signed count matters:
    // against an unsigned size a negative number would turn into a huge one.
    const int64_t entry = ((static_cast<int64_t>(levelNumber) % count) + count) % count;
    return &_levels[static_cast<size_t>(entry)];
}

int32_t LevelHandler::CurrentNumber() const {
    if (_currentLevel) return _currentLevel->Value();
    Log::Error("no current level variable; showing level 0", name());
    return 0;
}

void LevelHandler::Raise(const Platform::Ref<SimpleEvent>& channel) {
    if (SimpleEvent* c = channel.Get()) c->Invoke();
}

void LevelHandler::Report(const char* result, int32_t number) {
    using Systems::Core::Events::GameEventWatch;
    if (GameEventWatch::active()) GameEventWatch::Report("level", {{"result", result}, {"level", number}});
}

void LevelHandler::OnStart() {
    LumettaSDK::Analytics::GetLevel(CurrentNumber()).ProgressionStart();
}

// The number is read once and advanced last, so both analytics calls and the log name the finished
// level: completing 7 reports 7 and stores 8. Nothing is spawned here.
void LevelHandler::OnLevelComplete() {
    const int32_t number = CurrentNumber();
    LumettaSDK::Analytics::GetLevel(number).ProgressionComplete();
    LumettaSDK::Analytics::CustomEvent("level_complete", static_cast<float>(number));
    Report("complete", number);
    if (_currentLevel) _currentLevel->SetValue(number + 1);
}

// The number stays as it is, so the next SpawnLevel(-1) repeats the failed level.
void LevelHandler::OnLevelFailed() {
    const int32_t number = CurrentNumber();
    LumettaSDK::Analytics::GetLevel(number).ProgressionFailed();
    LumettaSDK::Analytics::CustomEvent("level_failed", static_cast<float>(number));
    Report("failed", number);
}

} // namespace Norvane::Game
