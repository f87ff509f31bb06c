/*
 * Chooses at most one tap per Update call from what the scene shows and queues it into the input
 * module. Update collects the level's objects once, then tries screen buttons, the vault code and
 * shooting in that order, and a tap in one stage ends the call. Shooting has its own order: a
 * tutorial step, a tutorial hint, a prop for the perfect skill, then an enemy. A tap at an enemy
 * waits in _tapped until OnShot turns it into an entry of _inFlight. Those entries, and _propsHit
 * for props, stop later frames from spending a second arrow on the same thing.
 */
#include "Autoplay.h"

#include "Script.h"
#include "enemies/EnemyDamageHandler.h"
#include "environment/ExplosiveBarrel.h"
#include "environment/FragmentedObject.h"
#include "environment/WeightTrap.h"
#include "gameflow/TargetGroup.h"
#include "heist/VaultKey.h"
#include "heist/VaultPinHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "player/PlayerAttack.h"
#include "player/PlayerMovement.h"
#include "player/PlayerRotationController.h"
#include "tutorial/TutorialStepInvoker.h"
#include "tutorial/TutorialSystem.h"
#include "tutorial/TutorialTargetGroup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

using namespace Platform;
using Norvane::Game::Enemy::EnemyController;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Enemy::TargetGroup;
using Norvane::Game::Environment::FragmentedObject;
using Norvane::Game::Player::PlayerAttack;
using Norvane::Game::Tutorial::TutorialStepInvoker;
using Norvane::Game::Tutorial::TutorialTargetGroup;

namespace {

// Buttons that move the game on; any other (settings, shop, pause) is not the bot's to press.
bool LeadsOn(const SceneObject& object) {
    // Kept in lower case, because names are lowered before the search.
    static const char* const words[] = {"start", "continue", "restart", "retry", "next", "play"};
    // The walk starts at the button and goes up to the root, so a plainly named button under an
    // object called "RestartPanel" counts too.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        std::string name = t->sceneObject().name();
        // std::tolower is undefined for a negative char, hence the unsigned char parameter.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* w : words)
            if (name.find(w) != std::string::npos) return true;
    }
    return false;
}

// The first group on each object from `button` up.
void GroupsAbove(const Button& button, std::vector<const CanvasGroup*>& out) {
    // The vector is reused from one rebuild to the next, so the old pointers have to go first.
    out.clear();
    for (const Transform* t = &button.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->sceneObject().GetComponent<CanvasGroup>()) out.push_back(g);
}

// On screen, fully faded in and taking taps: a screen still fading in is left alone.
bool Shown(const Button& button, const std::vector<const CanvasGroup*>& groups) {
    // Each group is judged alone and the alphas are not multiplied: a single group at 0.98 hides
    // the button, while two at 0.99 do not.
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    for (const CanvasGroup* g : groups)
        if (g->alpha < 0.99f || !g->blocksRaycasts) return false;
    return true;
}

// The far edges are outside: on a screen 1080 wide, x = 1079.5 passes and x = 1080 does not.
bool Inside(const Vector2& p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(Screen::width()) &&
           p.y < static_cast<float>(Screen::height());
}

// A button of the HUD (the pause button) would take a tap there, as it would a finger's.
bool UnderAButton(const Vector2& p) {
    // The ray may meet a label or an icon inside the button, so the search goes up through the
    // parents of what was hit.
    const RaycastResult hit = UIModule::Get().events().Raycast(p);
    return hit.isValid() && hit.object->GetComponentInParent<Button>() != nullptr;
}

// Screen position of a world point, or none without a main camera. The depth test matters because
// a point behind the camera can still project to coordinates within the screen.
std::optional<Vector2> OnScreen(const Vector3& world) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Vector3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0.0f || !Inside(Vector2(s.x, s.y))) return std::nullopt;
    return Vector2(s.x, s.y);
}

// Heights given to GetHitPoint: the point got for Above is used as the head, the one for Below as
// the body. Below needs lowest(), since min() of a float is the smallest positive value.
constexpr float Above = std::numeric_limits<float>::max();
constexpr float Below = std::numeric_limits<float>::lowest();

} // namespace

// The match is exact and case-sensitive; any other name gives no skill, and the caller decides
// what to do then.
std::optional<Autoplay::Skill> Autoplay::SkillFromName(std::string_view name) {
    if (name == "perfect") return Skill::Perfect;
    if (name == "casual") return Skill::Casual;
    if (name == "idle") return Skill::Idle;
    return std::nullopt;
}

const char* Autoplay::NameOf(Skill skill) {
    switch (skill) {
    case Skill::Perfect:
        return "perfect";
    case Skill::Casual:
        return "casual";
    case Skill::Idle:
        return "idle";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

// With the same seed, the same sequence of calls draws the same numbers.
Autoplay::Autoplay(Skill skill, int seed) : _skill(skill), _random(seed) {}

// Only the flag is lowered here, as there is no scene at hand; the next Update gathers before it
// does anything else.
void Autoplay::OnLevelSpawned() {
    _gathered = false;
}

// The entry carries the time of the tap, not of the shot: an enemy tapped at 10.0 is left alone
// until 11.5. The tap is used up even when the arrow flew at no enemy, which frees Shoot to choose
// again.
void Autoplay::OnShot(bool atEnemy) {
    if (atEnemy && _tapped) _inFlight.push_back({_tapped, _tappedAt});
    _tapped.Reset();
}

// Runs once per level and resets the per-level state with it. Whether an object is active is
// tested at each use, since screens and enemies come and go after this single pass.
void Autoplay::Gather(Scene& scene) {
    _buttons.clear();
    for (Button* b : scene.FindObjectsOfType<Button>(true))
        if (LeadsOn(b->sceneObject())) _buttons.emplace_back(b);
    // _shownSince and _buttonGroups run parallel to _buttons, so all three must keep the same size
    // and order.
    _shownSince.assign(_buttons.size(), -1.0);
    _buttonGroups.resize(_buttons.size());
    // An empty _groupsFor differs from any pair of counts, so the next TapButton is bound to
    // rebuild the group lists.
    _groupsFor.reset();
    _groups.clear();
    for (TargetGroup* g : scene.FindObjectsOfType<TargetGroup>(true))
        _groups.emplace_back(g);
    _attack = scene.FindObjectOfType<PlayerAttack>(true);
    _pads.clear();
    for (Norvane::Game::VaultPinHandler* p : scene.FindObjectsOfType<Norvane::Game::VaultPinHandler>(true))
        _pads.emplace_back(p);
    _keys.clear();
    for (Norvane::Game::VaultKey* k : scene.FindObjectsOfType<Norvane::Game::VaultKey>(true))
        _keys.emplace_back(k);
    _typed = 0;
    _lastKey = -1e9;
    _walked = false;
    _propsHit.clear();
    _barrels.clear();
    // Barrels and traps are kept as scene objects, the form in which _propsHit remembers what was
    // shot at.
    for (auto* b : scene.FindObjectsOfType<Norvane::Game::Environment::ExplosiveBarrel>(true))
        _barrels.emplace_back(&b->sceneObject());
    _traps.clear();
    for (auto* t : scene.FindObjectsOfType<Norvane::Game::Environment::WeightTrap>(true))
        _traps.emplace_back(&t->sceneObject());
    _breakables.clear();
    _pieces.clear();
    for (FragmentedObject* b : scene.FindObjectsOfType<FragmentedObject>(true))
        _breakables.emplace_back(b);
    _tutorials.clear();
    for (TutorialTargetGroup* t : scene.FindObjectsOfType<TutorialTargetGroup>(true))
        _tutorials.emplace_back(t);
    _stepInvokers.clear();
    for (TutorialStepInvoker* t : scene.FindObjectsOfType<TutorialStepInvoker>(true))
        _stepInvokers.emplace_back(t);
    // The hint clocks start afresh, and a level on which the bot gave up waiting does not affect
    // the next one.
    _hint.Reset();
    _hintWaitFrom = -1.0;
    _hintsGivenUp = false;
    _inFlight.clear();
    _tapped.Reset();
    _gathered = true;
}

// Buttons come before the idle check, so an idle bot still moves from screen to screen but never
// types or shoots.
void Autoplay::Update(Scene& scene, InputModule& input, double now) {
    if (!_gathered) Gather(scene);
    if (TapButton(scene, input, now)) return;
    if (_skill == Skill::Idle) return;
    if (TypeCode(input, now)) return;
    Shoot(input, now);
}

// Presses one key per call, the next one of the code written on the note. True means a tap was
// queued and ends the frame; on false the frame goes on to Shoot.
bool Autoplay::TypeCode(InputModule& input, double now) {
    const Norvane::Game::VaultPinHandler* pad = nullptr;
    for (const auto& ref : _pads)
        if (ref && ref->isActiveAndEnabled()) pad = ref.Get();
    const Text* note = pad ? pad->paperText() : nullptr;
    if (!note) return false;
    // The keypad is worked where the bowman stops before it, with nobody in sight to shoot.
    const PlayerAttack* attack = _attack.Get();
    const auto* walker = attack ? attack->GetComponent<Norvane::Game::Player::PlayerMovement>() : nullptr;
    if (!walker) return false;
    if (walker->walk().IsPlaying()) _walked = true;
    // ChooseTarget is asked only whether there is a target; its aim is dropped, and Shoot chooses
    // again for itself.
    if (!_walked || walker->walk().IsPlaying() || (CanFire() && ChooseTarget(now))) return false;
    const std::string& code = note->text();
    // For a code of four characters _typed runs from 0 to 4; at 4 nothing more is typed on this
    // level. An empty note ends here at once.
    if (_typed >= code.size()) return false;
    if (now - _lastKey < KeyPause) return false;
    for (const auto& ref : _keys) {
        const Norvane::Game::VaultKey* key = ref.Get();
        // The key's value must equal the one-character string exactly, so a key with a longer
        // value never matches.
        if (!key || !key->isActiveAndEnabled() || key->keyValue() != std::string(1, code[_typed])) continue;
        const std::optional<Vector2> at = ScreenPositionOf(key->sceneObject());
        // With the key off screen _typed stays put, so the same character is tried again next
        // frame and none is skipped.
        if (!at) return false;
        input.Tap(*at);
        ++_typed;
        _lastKey = now;
        return true;
    }
    return false;
}

// Taps the first button, in gathered order, that has been shown long enough. The group lists are
// rebuilt only when the scene's parent links or the groups have changed, rather than walking every
// button's parents each frame.
bool Autoplay::TapButton(const Scene& scene, InputModule& input, double now) {
    // A destroyed group bumps the count, so the pointers kept are all alive while it stays.
    const std::pair<uint64_t, uint64_t> groupsFor{scene.parentChanges(), CanvasGroup::Changes()};
    if (_groupsFor != groupsFor) {
        for (size_t i = 0; i < _buttons.size(); ++i)
            if (const Button* button = _buttons[i].Get())
                GroupsAbove(*button, _buttonGroups[i]);
            else
                _buttonGroups[i].clear();
        _groupsFor = groupsFor;
    }
    // The pause holds back the tap but not the loop below, so the shown times stay current while
    // it lasts.
    const bool paused = now - _lastButtonTap < ButtonPause;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const Button* button = _buttons[i].Get();
        // A screen slid away keeps its buttons, off the edge.
        const std::optional<Vector2> at = button && Shown(*button, _buttonGroups[i])
                                              ? ScreenPositionOf(button->sceneObject())
                                              : std::nullopt;
        // Any frame out of view restarts the button's clock: one that comes back at 12.0 is tapped
        // from 13.0 on.
        if (!at) {
            _shownSince[i] = -1.0;
            continue;
        }
        if (_shownSince[i] < 0.0) _shownSince[i] = now;
        if (paused || now - _shownSince[i] < ButtonPause) continue;
        input.Tap(*at);
        _lastButtonTap = now;
        return true;
    }
    return false;
}

// Without a PlayerAttack in the scene the bow counts as not ready.
bool Autoplay::CanFire() const {
    const PlayerAttack* attack = _attack.Get();
    return attack && attack->ready();
}

// Takes the first enemy that passes, by order of groups and then of their targets, not the nearest
// one.
std::optional<Autoplay::Aim> Autoplay::ChooseTarget(double now) {
    // An entry goes when its enemy is gone or the grace is over; an enemy that survived the arrow
    // can then be shot again.
    std::erase_if(_inFlight, [&](const InFlight& f) { return !f.enemy || now - f.at > ArrowGrace; });
    for (const Ref<TargetGroup>& ref : _groups) {
        const TargetGroup* group = ref.Get();
        if (!group || !group->triggered() || group->cleared()) continue;
        for (const Ref<EnemyController>& target : group->targets()) {
            const EnemyController* enemy = target.Get();
            if (!enemy || enemy->IsDead() || !enemy->sceneObject().activeInHierarchy()) continue;
            EnemyDamageHandler* damage = enemy->GetComponent<EnemyDamageHandler>();
            if (!damage || damage->isDead()) continue;
            const bool flying = std::any_of(_inFlight.begin(), _inFlight.end(),
                                            [&](const InFlight& f) { return f.enemy.Get() == damage; });
            if (flying) continue;
            const std::optional<Vector2> head = OnScreen(damage->GetHitPoint(Above));
            // AwaitsHint may start the waiting clock, so it is asked last, once the enemy's head
            // is on screen.
            if (!head || AwaitsHint(*enemy, now)) continue;
            // An enemy behind falling pieces gives no aim, and the search passes on to the next.
            if (std::optional<Aim> aim = ThroughTheWay(damage, *head, now)) return aim;
        }
    }
    return std::nullopt;
}

// Tries the head, then the body, and takes the first with no breakable before it. Failing that, it
// aims at a whole breakable at the point where it was met, so the same touch line is opened.
std::optional<Autoplay::Aim> Autoplay::ThroughTheWay(EnemyDamageHandler* enemy, const Vector2& head,
                                                     double now) {
    const Ref<EnemyDamageHandler> target(enemy);
    std::optional<Vector2> points[] = {head, OnScreen(enemy->GetHitPoint(Below))};
    std::optional<Aim> breakFirst;
    bool wait = false;
    for (const std::optional<Vector2>& point : points) {
        if (!point) continue;
        const Blocker b = InTheWay(*point, now);
        // No breakable also covers a ray that met nothing, or met some other collider such as the
        // enemy's own.
        if (!b.breakable) return Aim{target, *point, {}};
        SceneObject* whole = &b.breakable->sceneObject();
        // Shot a moment ago: what is behind waits for its arrow and its pieces to fall.
        if (PropAimedAt(whole) || (b.breakable->destroyed() && !b.settled))
            wait = true;
        else if (!b.breakable->destroyed() && !breakFirst)
            breakFirst = Aim{target, *point, Ref<SceneObject>(whole)};
    }
    // Waiting wins over breaking: with the head behind falling pieces and the body behind a whole
    // crate, the crate is not shot yet.
    if (wait) return std::nullopt;
    // Pieces at rest over the head and the body: the arrow may still find a gap.
    return breakFirst ? breakFirst : Aim{target, head, {}};
}

// Casts the touch's ray and matches the first collider met against the breakables and their
// pieces. An empty result means no breakable in the way, and is also the answer without a camera
// or a rotation controller.
Autoplay::Blocker Autoplay::InTheWay(const Vector2& point, double now) {
    const PlayerAttack* attack = _attack.Get();
    const auto* aim =
        attack ? attack->GetComponent<Norvane::Game::Player::PlayerRotationController>() : nullptr;
    const Camera* camera = Camera::main();
    if (!aim || !camera) return {};
    // The touch's own ray: what it meets first is what the arrow flies at.
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(point.x, point.y, 0.0f)), hit,
                          Norvane::Game::Player::PlayerRotationController::RayLength, aim->touchLayers(),
                          QueryTriggerInteraction::Ignore))
        return {};
    const Collider* collider = hit.collider.Get();
    if (!collider) return {};
    const Transform& met = collider->transform();
    for (const Ref<FragmentedObject>& ref : _breakables) {
        FragmentedObject* breakable = ref.Get();
        if (!breakable) continue;
        // The collider may sit on a child, so the hierarchy is compared rather than the object.
        // `settled` is read only for a destroyed breakable, so false will do for a whole one.
        if (met.IsChildOf(breakable->transform())) return {breakable, false};
        const SceneObject* pieces = breakable->fragments();
        if (pieces && met.IsChildOf(pieces->transform())) {
            const Rigidbody* body = hit.rigidbody.Get();
            // A piece without a body, or with a kinematic or sleeping one, counts as still
            // whatever its speed.
            const bool moving = body && !body->isKinematic() && !body->IsSleeping() &&
                                Distance(body->velocity(), Vector3(0.0f)) > SettledSpeed;
            // A bounce stops a piece for an instant: at rest means still for a while.
            auto seen = std::find_if(_pieces.begin(), _pieces.end(),
                                     [&](const Pieces& p) { return p.breakable.Get() == breakable; });
            // There is one record per breakable, shared by all its pieces. Both times start at
            // now, so even a piece first met at rest waits out SettleTime. First met at 5.0 and
            // last moving at 5.4, it is settled after 5.9; if it never stops, after 6.5.
            if (seen == _pieces.end()) seen = _pieces.insert(seen, {Ref(breakable), now, now});
            if (moving) seen->lastMoving = now;
            // Pieces caught on something may jitter for ever; they are not waited for long.
            return {breakable, now - seen->lastMoving > SettleTime || now - seen->firstSeen > PiecesWait};
        }
    }
    return {};
}

// Keeps ChooseTarget off an enemy a tutorial group will point at later. A group already showing a
// hint is skipped, as FollowHint deals with that one.
bool Autoplay::AwaitsHint(const EnemyController& enemy, double now) {
    if (_hintsGivenUp) return false;
    for (const Ref<TutorialTargetGroup>& ref : _tutorials) {
        const TutorialTargetGroup* group = ref.Get();
        if (!group || group->complete() || group->currentStepGO()) continue;
        const auto& listed = group->enemies();
        // Enemies before the current step have had their turn: at step 2 of four, only indexes 2
        // and 3 are waited for. A negative index is raised to 0 first, because cast to size_t it
        // would become huge and skip the loop.
        for (size_t i = static_cast<size_t>(std::max(group->currentStepIndex(), 0)); i < listed.size(); ++i) {
            if (listed[i].Get() != &enemy) continue;
            // One clock serves all listed enemies. Started at 20.0, it holds them back through
            // 23.0; after that _hintsGivenUp lets them be shot until the next Gather.
            if (_hintWaitFrom < 0.0) _hintWaitFrom = now;
            if (now - _hintWaitFrom <= HintWait) return true;
            _hintsGivenUp = true;
            return false;
        }
    }
    return false;
}

// An aim with an enemy is a shot at the hinted head; one without an enemy is a bare touch to move
// the tutorial on.
std::optional<Autoplay::Aim> Autoplay::FollowHint(double now) {
    for (const Ref<TutorialTargetGroup>& ref : _tutorials) {
        const TutorialTargetGroup* group = ref.Get();
        SceneObject* hint = group ? group->currentStepGO() : nullptr;
        if (!hint) continue;
        // A hint has come, so the waiting is over and a later wait counts from its own start.
        _hintWaitFrom = -1.0;
        if (_hint.Get() != hint) {
            _hint = hint;
            _hintAt = now;
        }
        const EnemyController* enemy = group->hintedEnemy();
        EnemyDamageHandler* damage = enemy ? enemy->GetComponent<EnemyDamageHandler>() : nullptr;
        const std::optional<Vector2> head =
            damage && !damage->isDead() ? OnScreen(damage->GetHitPoint(Above)) : std::nullopt;
        const bool patient = now - _hintAt < HintPatience;
        if (head) {
            // A ready bow shoots at once; otherwise the tap is held until the hint has been up for
            // HintPatience, and then goes out regardless.
            if (!CanFire() && patient) return std::nullopt;
            return Aim{Ref<EnemyDamageHandler>(damage), *head, {}};
        }
        if (patient) return std::nullopt;
        // Its enemy died or went out of sight under the hint: a touch on the hint still moves
        // the tutorial on, where waiting would leave the action paused for good.
        _hintAt = now;
        // The hint's first child marks the spot to touch. Without one, or with it off screen, the
        // touch goes to the middle, (540, 960) at 1080 x 1920.
        const Transform* pointer =
            hint->transform().childCount() > 0 ? hint->transform().GetChild(0) : nullptr;
        const std::optional<Vector2> at = pointer ? ScreenPositionOf(pointer->sceneObject()) : std::nullopt;
        return Aim{{}, at ? *at : Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f), {}};
    }
    return std::nullopt;
}

// Answers a step that pauses the action. The object in the result is empty when nothing is pinned;
// the point is always filled in.
std::optional<std::pair<Ref<SceneObject>, Vector2>> Autoplay::FollowStep(double now) {
    for (const Ref<TutorialStepInvoker>& ref : _stepInvokers) {
        const TutorialStepInvoker* invoker = ref.Get();
        if (!invoker || !invoker->triggered() || invoker->tutorialEnded()) continue;
        const Norvane::Game::Tutorial::TutorialSystem* system = invoker->tutorialSystem();
        // A hint that does not pause ends on its own channel, not on a touch.
        if (!system || !system->pausing()) continue;
        // A step without a hint template still waits for its touch.
        SceneObject* hint = system->currentStepGO() ? system->currentStepGO() : &invoker->sceneObject();
        if (_hint.Get() != hint) {
            _hint = hint;
            _hintAt = now;
        }
        const double waited = now - _hintAt;
        // Casually works on enemies, so the reaction time and the aim error for a step are applied
        // here instead.
        if (_skill == Skill::Casual && waited < CasualReaction) return std::nullopt;
        SceneObject* pinned = invoker->pinned();
        std::optional<Vector2> at = pinned ? OnScreen(pinned->transform().position()) : std::nullopt;
        // The hint asks for an arrow there: the tap waits for the bow, but not for ever, since
        // only a touch resumes the action.
        if (waited < HintPatience && (!at || !CanFire())) return std::nullopt;
        if (!at) at = Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
        if (_skill == Skill::Casual) {
            // The error is given for a height of 1920; at 960 the scale is 0.5 and 25 pixels
            // become 12.5.
            const float scale = static_cast<float>(Screen::height()) / 1920.0f;
            at->x += Normal() * CasualAimError * scale;
            at->y += Normal() * CasualAimError * scale;
        }
        return std::pair(Ref<SceneObject>(pinned), *at);
    }
    return std::nullopt;
}

// Expired entries are not sorted out here; Shoot and ChooseProp drop them.
bool Autoplay::PropAimedAt(const SceneObject* prop) const {
    return std::any_of(_propsHit.begin(), _propsHit.end(),
                       [&](const auto& p) { return p.first.Get() == prop; });
}

// Looks for a prop that is worth an arrow, barrels before traps. It weighs them against the living
// enemies of triggered, uncleared groups, the same groups ChooseTarget draws from.
std::optional<std::pair<SceneObject*, Vector2>> Autoplay::ChooseProp(double now) {
    std::erase_if(_propsHit, [&](const auto& p) { return !p.first || now - p.second > ArrowGrace; });
    std::vector<Vector3> enemies;
    for (const Ref<TargetGroup>& ref : _groups) {
        const TargetGroup* group = ref.Get();
        if (!group || !group->triggered() || group->cleared()) continue;
        for (const Ref<EnemyController>& target : group->targets())
            if (const EnemyController* e = target.Get();
                e && !e->IsDead() && e->sceneObject().activeInHierarchy())
                enemies.push_back(e->transform().position());
    }
    if (enemies.empty()) return std::nullopt;
    using Norvane::Game::Environment::ExplosiveBarrel;
    using Norvane::Game::Environment::WeightTrap;
    for (const auto& ref : _barrels) {
        SceneObject* o = ref.Get();
        const ExplosiveBarrel* barrel = o ? o->GetComponent<ExplosiveBarrel>() : nullptr;
        if (!barrel || barrel->exploded() || !o->activeInHierarchy() || PropAimedAt(o)) continue;
        const Vector3 at = o->transform().position();
        // The blast is a sphere, so height counts in this distance, unlike for the traps below.
        const auto inBlast = std::count_if(enemies.begin(), enemies.end(), [&](const Vector3& e) {
            return Distance(e, at) <= barrel->radius();
        });
        if (static_cast<size_t>(inBlast) >= BarrelCrowd)
            if (std::optional<Vector2> p = ScreenPositionOf(*o); p) return std::pair(o, *p);
    }
    for (const auto& ref : _traps) {
        SceneObject* o = ref.Get();
        const WeightTrap* trap = o ? o->GetComponent<WeightTrap>() : nullptr;
        const SceneObject* weight = trap ? trap->weight() : nullptr;
        if (!weight || !o->activeInHierarchy() || PropAimedAt(o)) continue;
        // Reach is measured from the hanging weight, while the tap goes to the trap object itself.
        const Vector3 w = weight->transform().position();
        // Heights are flattened to 0 for the distance: an enemy 1.0 and 0.5 away along the two
        // ground axes is about 1.12 off, within 1.2, however far below the weight he stands.
        const bool below = std::any_of(enemies.begin(), enemies.end(), [&](const Vector3& e) {
            return e.y < w.y && Distance(Vector3(e.x, 0.0f, e.z), Vector3(w.x, 0.0f, w.z)) <= WeightReach;
        });
        if (below)
            if (std::optional<Vector2> p = ScreenPositionOf(*o); p) return std::pair(o, *p);
    }
    return std::nullopt;
}

// Gives a value with mean 0 and standard deviation 1. The floor of 1e-7 also bounds it to about
// 5.7 either way, so an aim error stays under some 143 pixels at full scale.
float Autoplay::Normal() {
    // Box-Muller on two draws of the bot's generator; the first is kept away from 0 for the log.
    const float u1 = std::max(_random.value(), 1e-7f);
    // Drawn in a statement of its own, which fixes the order of the two draws; within one
    // expression the compiler could choose it.
    const float u2 = _random.value();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

// Changes the aim in place and returns true once it may be tapped. The aim must have an enemy,
// which Shoot checks before passing a hint's aim.
bool Autoplay::Casually(Aim& aim, double now) {
    if (_skill != Skill::Casual) return true;
    // A change of target restarts the reaction: an enemy first chosen at 4.00 is shot from 4.35
    // on.
    if (_seen.Get() != aim.enemy.Get()) {
        _seen = aim.enemy;
        _seenAt = now;
    }
    if (now - _seenAt < CasualReaction) return false;
    // About half the shots go for the body. A shot at a breakable keeps its point, since the body
    // may not lie behind the same crate. The draw comes first in the test, so it is spent either
    // way.
    if (_random.value() < CasualBodyShare && !aim.breakable)
        if (const std::optional<Vector2> body = OnScreen(aim.enemy->GetHitPoint(Below))) aim.point = *body;
    const float scale = static_cast<float>(Screen::height()) / 1920.0f;
    aim.point.x += Normal() * CasualAimError * scale;
    aim.point.y += Normal() * CasualAimError * scale;
    return true;
}

// Taps at most once, from the first source that has something to offer. A point under a HUD button
// ends the attempt for a step, a hint or an enemy, while a covered prop gives way to the choice of
// an enemy.
void Autoplay::Shoot(InputModule& input, double now) {
    // A tap the game let go (between arrows, say) is tried again a moment later.
    if (_tapped && now - _tappedAt < 0.2) return;
    // From here the earlier tap counts as lost, and its enemy may be chosen again.
    _tapped.Reset();
    std::erase_if(_propsHit, [&](const auto& p) { return !p.first || now - p.second > ArrowGrace; });
    if (const auto step = FollowStep(now)) {
        if (UnderAButton(step->second)) return;
        input.Tap(step->second);
        // A barrel under the hint blows when the arrow lands: no second arrow for it meanwhile.
        if (step->first) _propsHit.emplace_back(step->first, now);
        // _tapped stays empty, so the arrow of a step adds nothing to _inFlight.
        _tappedAt = now;
        return;
    }
    if (std::optional<Aim> hint = FollowHint(now)) {
        // A bare touch has no enemy and skips the reaction and the aim error.
        if ((hint->enemy && !Casually(*hint, now)) || UnderAButton(hint->point)) return;
        input.Tap(hint->point);
        _tapped = hint->enemy;
        _tappedAt = now;
        return;
    }
    // Stands after the steps and hints, since those may have to be tapped while the bow is not
    // ready.
    if (!CanFire()) return;
    // One arrow at a barrel or a trap takes whoever stands in its reach.
    if (_skill == Skill::Perfect)
        if (const auto prop = ChooseProp(now); prop && !UnderAButton(prop->second)) {
            input.Tap(prop->second);
            _propsHit.emplace_back(prop->first, now);
            // With _tapped empty the next frame is not held up; _propsHit alone keeps the prop
            // from a second arrow.
            _tapped.Reset();
            _tappedAt = now;
            return;
        }
    std::optional<Aim> aim = ChooseTarget(now);
    // Forgetting the last target makes the casual player react anew, even if the same enemy comes
    // back into view.
    if (!aim) {
        _seen.Reset();
        return;
    }
    if (!Casually(*aim, now) || UnderAButton(aim->point)) return;
    input.Tap(aim->point);
    _tappedAt = now;
    if (aim->breakable) {
        // Its arrow breaks it on the way; the enemy is shot when the pieces are down.
        _propsHit.emplace_back(aim->breakable, now);
        _tapped.Reset();
        return;
    }
    // Held until OnShot moves it to _inFlight, or until the 0.2 seconds above run out.
    _tapped = aim->enemy;
}
