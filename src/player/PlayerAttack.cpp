/*
 * Turns a press into a shot in two stages. OnPointerDown checks that the bowman may shoot, aims
 * through the rotation controller and schedules Shoot after ShotDelay; Shoot then releases the
 * arrow on the bow, making one first if there is none. _currentArrow refers only to the arrow
 * still on the bow: InstantiateArrow sets it and Shoot lets go of it, so ClearArrow and Stop do
 * not reach arrows already released. The timer reset by InstantiateArrow spaces the shots.
 */
#include "player/PlayerAttack.h"

#include "core/GameEventWatch.h"
#include "core/Log.h"
#include "platform/animation/AnimationTweens.h"
#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/Arrow.h"

namespace Norvane::Game::Player {

using Systems::Core::Events::GameEventWatch;
using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void PlayerAttack::DescribeContent(Platform::TypeBuilder<PlayerAttack>& t) {
    t.Field("_releasingBow", &PlayerAttack::_releasingBow);
    t.Field("_customInput", &PlayerAttack::_customInput);
    t.Field("_arrowTemplate", &PlayerAttack::_arrowTemplate);
    t.Field("_arrowOrigin", &PlayerAttack::_arrowOrigin);
    t.Field("_levelHandler", &PlayerAttack::_levelHandler);
    t.Field("_onTargetGroupClear", &PlayerAttack::_onTargetGroupClear);
    t.Field("_timeBetweenArrows", &PlayerAttack::_timeBetweenArrows);
}

int PlayerAttack::IsAttacking() {
    static const int id = Platform::Animator::StringToHash("IsAttacking");
    return id;
}

int PlayerAttack::Reload() {
    static const int id = Platform::Animator::StringToHash("Reload");
    return id;
}

void PlayerAttack::Awake() {
    if (const Platform::SceneObject* origin = _arrowOrigin.Get())
        _bowSkinnedMesh = origin->GetComponent<Platform::SkinnedMeshRenderer>();
    _animator = GetComponentInChildren<Platform::Animator>(true);
    _playerRotationController = GetComponent<PlayerRotationController>();
    // The bow's mesh is built now, with the level, rather than at the first shot.
    if (const Platform::SkinnedMeshRenderer* bow = _bowSkinnedMesh.Get()) (void)bow->vertexCount();
}

void PlayerAttack::OnEnable() {
    if (CustomInput* input = _customInput.Get())
        input->onPointerDown += Action<>::Of(this, &PlayerAttack::OnPointerDown);
    if (SimpleEvent* c = _onTargetGroupClear.Get())
        c->Subscribe(Action<>::Of(this, &PlayerAttack::ClearArrow));
}

void PlayerAttack::OnDisable() {
    if (CustomInput* input = _customInput.Get())
        input->onPointerDown -= Action<>::Of(this, &PlayerAttack::OnPointerDown);
    if (SimpleEvent* c = _onTargetGroupClear.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerAttack::ClearArrow));
}

void PlayerAttack::FixedUpdate() {
    // Counted in unscaled time, so slow motion does not lengthen the wait between arrows.
    _timeSinceLastArrow += Platform::Time::unscaledDeltaTime();
}

void PlayerAttack::Stop() {
    // Later presses are refused from here on, as both OnPointerDown and ready() test this flag
    // first.
    _isDead = true;
    if (Platform::SceneObject* arrow = _currentArrow.Get()) arrow->scene().Destroy(*arrow);
    if (Platform::Animator* animator = _animator.Get()) animator->SetBool(IsAttacking(), false);
}

// Applies the tests of OnPointerDown without aiming, so asking does not turn the bowman.
bool PlayerAttack::ready() const {
    if (_isDead || shotPending()) return false;
    const float wait = _timeBetweenArrows ? _timeBetweenArrows->Value() : 0.0f;
    if (_timeSinceLastArrow <= wait) return false;
    const Platform::Animator* animator = _animator.Get();
    return animator && animator->GetBool(IsAttacking());
}

void PlayerAttack::OnPointerDown() {
    if (_isDead) return;
    const float wait = _timeBetweenArrows ? _timeBetweenArrows->Value() : 0.0f;
    // The wait must be exceeded, not just reached: with a wait of 0.5, a timer at exactly 0.5
    // still refuses. Even a wait of 0 refuses a press until the first fixed step after a new
    // arrow.
    if (_timeSinceLastArrow <= wait) return;
    Platform::Animator* animator = _animator.Get();
    if (!animator || !animator->GetBool(IsAttacking())) return;
    PlayerRotationController* rotation = _playerRotationController.Get();
    if (!rotation) return;
    const std::optional<Platform::Vector3> point = rotation->Rotate();
    // No aim point means no shot, and a press during the delay does not queue a second one.
    if (!point || _shootingRoutine.IsRunning()) return;
    const Platform::SceneObject* enemy = rotation->lastEnemyHit();
    // The aim point and the enemy's name are copied now, so the shot does not depend on the enemy
    // still existing when the delay ends. The delay runs on real time, unaffected by slow motion.
    _shootingRoutine = Platform::Routines::CallDelayed(
        ShotDelay,
        [self = Platform::Ref<PlayerAttack>(this), target = *point,
         name = enemy ? enemy->name() : std::string()] {
            if (self) self->Shoot(target, name);
        },
        Platform::Segment::RealtimeUpdate);
}

void PlayerAttack::SetDraw(float weight) {
    if (Platform::SkinnedMeshRenderer* bow = _bowSkinnedMesh.Get()) bow->SetBlendShapeWeight(0, weight);
}

void PlayerAttack::InstantiateArrow() {
    // An arrow still waiting on the bow is removed first, so there is at most one. This and the
    // timer reset happen even when the template or origin turns out to be missing.
    ClearArrow();
    _timeSinceLastArrow = 0.0f;
    const Platform::SceneObject* original = _arrowTemplate.Get();
    Platform::SceneObject* origin = _arrowOrigin.Get();
    if (!original || !origin) {
        Log::Error("no arrow template or arrow origin", sceneObject().name());
        return;
    }
    // As a child of the origin the arrow follows the bow until Shoot reparents it.
    Platform::SceneObject& arrow = sceneObject().scene().Instantiate(*original, &origin->transform());
    arrow.transform().SetPositionAndRotation(origin->transform().position(),
                                             Platform::LookRotation(-origin->transform().right()));
    _currentArrow = &arrow;
    // The draw restarts from a slack bow: the old tween is stopped, the weight set to 0, and a new
    // tween raises it to DrawnWeight on unscaled time.
    _bowBlendShapeTween.Kill();
    SetDraw(0.0f);
    if (Platform::SkinnedMeshRenderer* bow = _bowSkinnedMesh.Get())
        _bowBlendShapeTween =
            Platform::Tweens::BlendShapeWeight(*bow, 0, DrawnWeight, DrawTime).SetUpdate(true);
}

void PlayerAttack::ClearArrow() {
    if (Platform::SceneObject* arrow = _currentArrow.Get()) {
        const Arrow* flying = arrow->GetComponent<Arrow>();
        // An arrow in flight is spared; one without an Arrow component counts as not flying.
        if (!flying || !flying->isMoving) arrow->scene().Destroy(*arrow);
    }
    // Killed before the weight is reset, or its next update would draw the bow again.
    _bowBlendShapeTween.Kill();
    SetDraw(0.0f);
}

void PlayerAttack::Shoot(const Platform::Vector3& targetPos, const std::string& enemy) {
    if (!_currentArrow) InstantiateArrow();
    Platform::SceneObject* arrow = _currentArrow.Get();
    // Still empty when InstantiateArrow lacked its template or origin; the shot is then dropped
    // before any sound or animation.
    if (!arrow) return;
    if (VeskAudioData* sound = _releasingBow.Get()) sound->Play();
    const Platform::Vector3 from = arrow->transform().position();
    // Must come before Move, which adds its overshoot along the arrow's forward. A target exactly
    // at the arrow's position gives no direction, so the rotation is kept.
    if (targetPos != from) arrow->transform().SetRotation(Platform::LookRotation(targetPos - from));
    Platform::Transform* levelParent = _levelHandler ? _levelHandler->GetLevelParent() : nullptr;
    // Moved from the bow to the level with its world pose kept, so the bowman's later turns do not
    // swing the arrow. Without a level handler the parent is null.
    arrow->transform().SetParent(levelParent, true);
    if (Arrow* flight = arrow->GetComponent<Arrow>()) flight->Move(targetPos);
    SetDraw(0.0f);
    // From here the bow counts as empty, and the next shot makes a new arrow unless one has been
    // put on the bow before it.
    _currentArrow.Reset();
    if (Platform::Animator* animator = _animator.Get()) animator->SetTrigger(Reload());
    if (GameEventWatch::active()) {
        // Filled in place, so that a shot reuses the last one's storage.
        if (!_shotFields.is_object()) _shotFields = {{"aim", {0.0f, 0.0f, 0.0f}}, {"target", nullptr}};
        nlohmann::json& aim = _shotFields["aim"];
        aim[0] = targetPos.x;
        aim[1] = targetPos.y;
        aim[2] = targetPos.z;
        nlohmann::json& target = _shotFields["target"];
        // A shot with no enemy reports null. A name is written into the existing string where
        // there is one, and replaces the null otherwise.
        if (enemy.empty())
            target = nullptr;
        else if (target.is_string())
            target.get_ref<std::string&>() = enemy;
        else
            target = enemy;
        GameEventWatch::Report("shot", _shotFields);
    }
}

} // namespace Norvane::Game::Player
