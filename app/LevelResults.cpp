/*
 * Follows one level at a time from its spawn to its result. Game events raise the counters and
 * mark a result as due; AfterTick, which has the clock and the content, closes the level, holds
 * its result back while the money is banked, and notices when a new level appears. A finished
 * result is then handed out once by TakeResult. AfterTick has to run after the events of its tick,
 * and TakeResult after it, before a later result takes the place of the first.
 */
#include "LevelResults.h"

#include "core/ReactiveVariable.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/AssetDatabase.h"

#include <cstdio>

using namespace Platform;
using Norvane::Game::LevelHandler;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Norvane::Systems::Core::ReactiveVariables::IntVariable;

std::string LevelResult::Line() const {
    char text[320];
    // A line longer than the buffer is cut short, not overrun.
    std::snprintf(text, sizeof text,
                  "Level %d (entry %d, %s): %s, %.2f s of game in %.2f s, %d shots, %d hits, %d head shots, "
                  "%d kills, money %g -> %g",
                  level, entry, heist ? "heist" : "road", result.c_str(), gameSeconds, realSeconds, shots,
                  hits, headShots, kills, moneyBefore, moneyAfter);
    return text;
}

nlohmann::json LevelResult::ToJson() const {
    return {{"level", level},
            {"entry", entry},
            {"heist", heist},
            {"result", result},
            {"realSeconds", realSeconds},
            {"gameSeconds", gameSeconds},
            {"shots", shots},
            {"hits", hits},
            {"headShots", headShots},
            {"kills", kills},
            {"moneyBefore", moneyBefore},
            {"moneyAfter", moneyAfter}};
}

// The money and level number the content keeps under these names; 0 when it keeps none.
double LevelResults::Money(Content::AssetDatabase& db) {
    const FloatVariable* money = db.Find<FloatVariable>("CurrentMoney");
    return money ? money->Value() : 0.0;
}

int32_t LevelResults::LevelNumber(Content::AssetDatabase& db) {
    const IntVariable* number = db.Find<IntVariable>("CurrentLevel");
    return number ? number->Value() : 0;
}

void LevelResults::OnGameEvent(std::string_view kind, const nlohmann::json& fields) {
    // Nothing counts before a level has spawned or once its result is in, so a kill after the
    // deciding event leaves the totals alone.
    if (!_onScreen || _resultDue) return;
    if (kind == "shot") {
        ++_level.shots;
        // A shot without a target, or with a null one, raises only the shots.
        if (fields.contains("target") && !fields["target"].is_null()) ++_level.hits;
    } else if (kind == "death") {
        ++_level.kills;
        if (fields.value("headShot", false)) ++_level.headShots;
    } else if (kind == "level") {
        _level.result = fields.value("result", std::string("?"));
        // Without a number in the event, the one read at the spawn stays.
        _level.level = fields.value("level", _level.level);
        // Only marked here: the times need the game clock, which AfterTick brings.
        _resultDue = true;
    }
}

bool LevelResults::AfterTick(Content::AssetDatabase& db, double gameTime) {
    if (_resultDue) {
        LevelResult r = _level;
        r.gameSeconds = gameTime - _spawnedAt;
        r.realSeconds = std::chrono::duration<double>(Clock::now() - _spawnedReal).count();
        _waiting = r;
        _waitingSince = gameTime;
        _resultDue = false;
        _onScreen = false;
    }
    // The wait is in game time and starts at 0 on the tick that closed the level, so the money is
    // read on a later tick unless a new level comes first.
    if (_waiting && gameTime - _waitingSince > BankWait) _result = TakeWaiting(db);
    const LevelHandler* handler = db.Find<LevelHandler>("LevelHandler");
    const Transform* parent = handler ? handler->GetLevelParent() : nullptr;
    // A level counts as new when its parent object differs from the last one seen; the same parent
    // means the level is still the one already being followed.
    if (!parent || _parent.Get() == &parent->sceneObject()) return false;
    // The old level's money is banked by now; the new one only shows it.
    if (_waiting) _result = TakeWaiting(db);
    _parent = Ref<SceneObject>(&parent->sceneObject());
    _onScreen = true;
    _level = LevelResult();
    _level.level = LevelNumber(db);
    const auto& levels = handler->GetLevels();
    const Level& current = handler->GetCurrentLevel();
    for (size_t i = 0; i < levels.size(); ++i)
        if (&levels[i] == &current) _level.entry = static_cast<int>(i);
    _level.heist = current.heistLevel;
    _level.moneyBefore = Money(db);
    _spawnedAt = gameTime;
    _spawnedReal = Clock::now();
    return true;
}

std::optional<LevelResult> LevelResults::TakeWaiting(Content::AssetDatabase& db) {
    std::optional<LevelResult> r = std::move(_waiting);
    // A moved-from optional still holds a value, so without the reset the same result would be
    // taken again on the next tick.
    _waiting.reset();
    if (r) r->moneyAfter = Money(db);
    return r;
}

std::optional<LevelResult> LevelResults::TakeResult() {
    std::optional<LevelResult> r = std::move(_result);
    _result.reset();
    return r;
}

// Builds a result for a level that is still running and changes no state. Spawned at 12 and asked
// at 312, it reports 300 seconds of game; the money is shown as unchanged.
LevelResult LevelResults::Stalled(double gameTime) const {
    LevelResult r = _level;
    r.result = "stalled";
    r.gameSeconds = gameTime - _spawnedAt;
    r.realSeconds = std::chrono::duration<double>(Clock::now() - _spawnedReal).count();
    r.moneyAfter = r.moneyBefore;
    return r;
}
