#pragma once
// Owns the level catalogue and the level life cycle: spawns the current level under a fresh
// "Level parent", advances the level number on completion and reports start, completion and
// failure to the publisher's analytics. The catalogue repeats: level number n shows entry
// n modulo the catalogue length, and the number itself keeps growing.
#include "core/NorvaneSystem.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/Level.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Norvane::Game {

class LevelHandler : public Systems::Core::NorvaneSystem {
    BOWMAN_CONTENT(LevelHandler);

public:
    static constexpr const char* LevelParentName = "Level parent";

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the level on screen. -1 spawns the current level number; any other index is
    // written into the current level number first (its listeners hear of it once).
    void SpawnLevel(int32_t index);

    // The catalogue entry of the current level number (an empty entry when the catalogue is).
    const Level& GetCurrentLevel() const;
    const std::vector<Level>& GetLevels() const { return _levels; }
    // Where objects that must vanish with the level go; null before the first spawn.
    Platform::Transform* GetLevelParent() const;

private:
    void OnLevelComplete();
    void OnLevelFailed();
    void OnStart();
    int32_t CurrentNumber() const;
    // The entry shown for level number n; null when the catalogue is empty.
    const Level* LevelFor(int32_t levelNumber) const;
    static void Raise(const Platform::Ref<Systems::Core::Events::SimpleEvent>& channel);
    // The run's event log hears of each result.
    static void Report(const char* result, int32_t number);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelSpawned;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelComplete;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelFailed;
    std::vector<Level> _levels;
    Platform::Ref<Systems::Core::ReactiveVariables::IntVariable> _currentLevel;

    Platform::Ref<Platform::SceneObject> _levelParent;
};

} // namespace Norvane::Game
