#pragma once
// The --autoplay bot: plays as a good player would, through the input path a finger takes. It
// reads the scene to choose its taps (buttons of the screens, the tutorial's hints, the heads of
// the active group's enemies, props, breakables in the way, the vault's keys) and queues them
// into the input module; it never calls game code to win.
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class InputModule;
class Scene;
class SceneObject;
} // namespace Platform

namespace Norvane::Game::Enemy {
class EnemyController;
class EnemyDamageHandler;
class TargetGroup;
} // namespace Norvane::Game::Enemy

namespace Norvane::Game {
class VaultKey;
class VaultPinHandler;
} // namespace Norvane::Game

namespace Norvane::Game::Player {
class PlayerAttack;
}

namespace Norvane::Game::Tutorial {
class TutorialStepInvoker;
class TutorialTargetGroup;
} // namespace Norvane::Game::Tutorial

namespace Norvane::Game::Environment {
class FragmentedObject;
}

class Autoplay {
public:
    enum class Skill { Perfect, Casual, Idle };
    static std::optional<Skill> SkillFromName(std::string_view name);
    static const char* NameOf(Skill skill);

    // Reaction time and aim of a casual player, at 1080 x 1920 (scaled with the screen's height).
    static constexpr double CasualReaction = 0.35; // seconds of real time
    static constexpr float CasualAimError = 25.0f; // pixels, standard deviation
    static constexpr float CasualBodyShare = 0.5f;
    // A screen's button is left alone this long after a tap on one, so a fading screen is not
    // tapped twice, and this long after it came on screen: a player reads a screen before he
    // taps it, on the first start as after a continue.
    static constexpr double ButtonPause = 1.0; // seconds of real time
    // An enemy an arrow flies at is not shot again until it has had this long to land.
    static constexpr double ArrowGrace = 1.5; // seconds of real time
    // Between two keys of a vault code.
    static constexpr double KeyPause = 0.25; // seconds of real time
    // A weight falls on who stands this close below it, in metres across the ground.
    static constexpr float WeightReach = 1.2f;
    // A tutorial hint is tapped as soon as the bow can loose, or after this long whatever the
    // bow does: a player follows the hint.
    static constexpr double HintPatience = 1.0; // seconds of real time
    // An enemy a tutorial group has yet to point at is left alone this long for its hint, in
    // case the bowman never walks into the group's volume.
    static constexpr double HintWait = 3.0; // seconds of real time
    // A piece of a broken crate or pane slower than this has come to rest.
    static constexpr float SettledSpeed = 0.1f; // metres per second
    static constexpr double SettleTime = 0.5;   // seconds of real time
    static constexpr double PiecesWait = 1.5;   // seconds of real time

    // Draws come from a generator of the bot's own, so a run and its recorded replay draw the
    // game's random numbers alike.
    Autoplay(Skill skill, int seed);

    // Chooses this frame's tap, if any, before the frame's input step. `now` counts seconds of
    // real (unscaled) play.
    void Update(Platform::Scene& scene, Platform::InputModule& input, double now);
    // The game loosed an arrow; `atEnemy` when it flew at one.
    void OnShot(bool atEnemy);
    // A new level is on screen: what was gathered from the old one is gone.
    void OnLevelSpawned();

    Skill skill() const { return _skill; }

private:
    struct Aim {
        Platform::Ref<Norvane::Game::Enemy::EnemyDamageHandler> enemy;
        Platform::Vector2 point;
        // A crate or a pane the touch would meet first, shot in the enemy's place.
        Platform::Ref<Platform::SceneObject> breakable;
    };
    void Gather(Platform::Scene& scene);
    bool TapButton(const Platform::Scene& scene, Platform::InputModule& input, double now);
    void Shoot(Platform::InputModule& input, double now);
    bool TypeCode(Platform::InputModule& input, double now);
    bool CanFire() const;
    std::optional<Aim> ChooseTarget(double now);
    // The enemy the shown tutorial hint points at, once it is the bot's to tap.
    std::optional<Aim> FollowHint(double now);
    // The scene point a pausing tutorial step's hint is pinned to, once it is the bot's to tap,
    // with the object there.
    std::optional<std::pair<Platform::Ref<Platform::SceneObject>, Platform::Vector2>> FollowStep(double now);
    // Whether a tutorial group is still to point at `enemy`, and the bot waits for it.
    bool AwaitsHint(const Norvane::Game::Enemy::EnemyController& enemy, double now);
    // The breakable, whole or in pieces, a touch at `point` would meet first, if any; `settled`
    // once the piece met has stopped falling.
    struct Blocker {
        Norvane::Game::Environment::FragmentedObject* breakable = nullptr;
        bool settled = false;
    };
    Blocker InTheWay(const Platform::Vector2& point, double now);
    // Where to tap for `enemy`: its head or body if the way is clear, else the crate or pane in
    // front of it; none while the pieces of one shot a moment ago are still falling.
    std::optional<Aim> ThroughTheWay(Norvane::Game::Enemy::EnemyDamageHandler* enemy,
                                     const Platform::Vector2& head, double now);
    // The casual player's reaction and aim; false while he has yet to react.
    bool Casually(Aim& aim, double now);
    // A barrel or a weight trap with a living enemy of the active group in its reach.
    std::optional<std::pair<Platform::SceneObject*, Platform::Vector2>> ChooseProp(double now);
    bool PropAimedAt(const Platform::SceneObject* prop) const;
    float Normal();

    Skill _skill;
    Platform::RandomGenerator _random;
    bool _gathered = false;
    std::vector<Platform::Ref<Platform::Button>> _buttons;
    // Since when each of `_buttons` has been shown (< 0: not shown).
    std::vector<double> _shownSince;
    // The canvas groups above each of `_buttons`, nearest first, as of the scene's parent changes
    // and the groups' count in `_groupsFor`.
    std::vector<std::vector<const Platform::CanvasGroup*>> _buttonGroups;
    std::optional<std::pair<uint64_t, uint64_t>> _groupsFor;
    std::vector<Platform::Ref<Norvane::Game::Enemy::TargetGroup>> _groups;
    Platform::Ref<Norvane::Game::Player::PlayerAttack> _attack;
    double _lastButtonTap = -1e9;
    std::vector<Platform::Ref<Norvane::Game::VaultPinHandler>> _pads;
    std::vector<Platform::Ref<Norvane::Game::VaultKey>> _keys;
    std::vector<Platform::Ref<Platform::SceneObject>> _barrels;
    std::vector<Platform::Ref<Platform::SceneObject>> _traps;
    std::vector<Platform::Ref<Norvane::Game::Environment::FragmentedObject>> _breakables;
    // When the pieces of a broken breakable were first met in the way and last seen moving.
    struct Pieces {
        Platform::Ref<Norvane::Game::Environment::FragmentedObject> breakable;
        double firstSeen;
        double lastMoving;
    };
    std::vector<Pieces> _pieces;
    std::vector<Platform::Ref<Norvane::Game::Tutorial::TutorialTargetGroup>> _tutorials;
    std::vector<Platform::Ref<Norvane::Game::Tutorial::TutorialStepInvoker>> _stepInvokers;
    // The hint on screen and when it came; when the bot began to wait for one (< 0: not waiting),
    // and whether it gave up waiting on this level.
    Platform::Ref<Platform::SceneObject> _hint;
    double _hintAt = 0.0;
    double _hintWaitFrom = -1.0;
    bool _hintsGivenUp = false;
    // Props an arrow flies at, with when it was loosed: the barrel blows only when it lands.
    std::vector<std::pair<Platform::Ref<Platform::SceneObject>, double>> _propsHit;
    // A barrel is worth its arrow over a head shot from this many enemies in its blast.
    static constexpr size_t BarrelCrowd = 2;
    // How much of the note's code has been typed (once a level), and when the last key was.
    size_t _typed = 0;
    // The bowman has set off: a stop after it is one on the path, not the start line.
    bool _walked = false;
    double _lastKey = -1e9;

    // The enemy the last tap aimed at, until the game looses the arrow or lets the tap go.
    Platform::Ref<Norvane::Game::Enemy::EnemyDamageHandler> _tapped;
    double _tappedAt = -1e9;
    struct InFlight {
        Platform::Ref<Norvane::Game::Enemy::EnemyDamageHandler> enemy;
        double at;
    };
    std::vector<InFlight> _inFlight;
    // When the current target came into view, for the casual player's reaction.
    Platform::Ref<Norvane::Game::Enemy::EnemyDamageHandler> _seen;
    double _seenAt = 0.0;
};
