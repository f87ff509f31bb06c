#pragma once
// The run's level results: what each level took (seconds, shots, hits, head shots, kills,
// money) from its spawn to its result, for the result lines a run prints and logs.
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Content {
class AssetDatabase;
}

struct LevelResult {
    int32_t level = 0; // the level number, which keeps growing past the catalogue
    int entry = 0;     // the catalogue entry it showed
    bool heist = false;
    std::string result; // "complete", "failed", or "stalled" when the bot got nowhere
    double realSeconds = 0.0;
    double gameSeconds = 0.0; // unscaled game time
    int shots = 0;
    int hits = 0; // shots loosed at an enemy
    int headShots = 0;
    int kills = 0;
    double moneyBefore = 0.0;
    double moneyAfter = 0.0;

    // "Level 3 (entry 1, heist): complete, 24.80 s of game in 0.21 s, 5 shots, 5 hits, ..."
    std::string Line() const;
    nlohmann::json ToJson() const;
};

class LevelResults {
public:
    using Clock = std::chrono::steady_clock;

    // A shot, death or level event of the game.
    void OnGameEvent(std::string_view kind, const nlohmann::json& fields);
    // After each tick, with the unscaled time of the run. True when a new level is on screen.
    bool AfterTick(Platform::Content::AssetDatabase& db, double gameTime);
    // A finished result, once. The money a level earns is banked on its win screen, so a
    // result waits for the next level's spawn (or BankWait seconds of play) to read it.
    std::optional<LevelResult> TakeResult();
    // The result still waiting, at the end of the run.
    std::optional<LevelResult> TakeWaiting(Platform::Content::AssetDatabase& db);
    static constexpr double BankWait = 10.0;
    // A result for the level on screen that never came (the bot got nowhere in it).
    LevelResult Stalled(double gameTime) const;
    // Unscaled seconds since the level on screen was spawned.
    double levelAge(double gameTime) const { return gameTime - _spawnedAt; }
    bool levelOnScreen() const { return _onScreen; }

private:
    static double Money(Platform::Content::AssetDatabase& db);
    static int32_t LevelNumber(Platform::Content::AssetDatabase& db);

    Platform::Ref<Platform::SceneObject> _parent;
    bool _onScreen = false;
    // What is known of the level on screen, and its counts so far.
    LevelResult _level;
    double _spawnedAt = 0.0;
    Clock::time_point _spawnedReal;
    bool _resultDue = false;
    std::optional<LevelResult> _waiting;
    double _waitingSince = 0.0;
    std::optional<LevelResult> _result;
};
