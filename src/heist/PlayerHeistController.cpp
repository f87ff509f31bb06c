/*
 * Walks through a list of loot objects with one index, _currentObject. Start fills the list, Pick
 * brings the current object to the hand, and Release hides it and moves the index on, so the two
 * calls have to alternate. The alarm channels switch the animator's picking flag on and off. The
 * last Release raises the stop channel itself, which comes back to this component through its own
 * subscription.
 */
#include "heist/PlayerHeistController.h"

#include "core/Log.h"
#include "platform/animation/Animator.h"
#include "platform/content/FieldCodecs.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

namespace {
int IsPickingId() {
    // Hashed on the first use and then kept, so later calls do no string work.
    static const int id = Platform::Animator::StringToHash(PlayerHeistController::IsPicking);
    return id;
}

// Active objects below `t`, depth first, parent before children.
void CollectActive(Platform::Transform& t, std::vector<Platform::Ref<Platform::SceneObject>>& out) {
    for (Platform::Transform* child : t.children()) {
        // An inactive child is skipped with everything below it.
        if (!child->sceneObject().activeInHierarchy()) continue;
        // A parent with active children is an entry of its own, beside theirs, and takes its own
        // Pick and Release.
        out.emplace_back(&child->sceneObject());
        CollectActive(*child, out);
    }
}
} // namespace

void PlayerHeistController::DescribeContent(Platform::TypeBuilder<PlayerHeistController>& t) {
    t.Field("_onAlarmStart", &PlayerHeistController::_onAlarmStart);
    t.Field("_onAlarmStop", &PlayerHeistController::_onAlarmStop);
    t.Field("_hand", &PlayerHeistController::_hand);
    t.Field("_objectsToStealReference", &PlayerHeistController::_objectsToStealReference);
    // Pick and Release are exposed by name for the animation's events, so these strings must match
    // the names used there.
    t.Method("Pick", &PlayerHeistController::Pick);
    t.Method("Release", &PlayerHeistController::Release);
}

void PlayerHeistController::Awake() {
    _animator = GetComponent<Platform::Animator>();
}

void PlayerHeistController::OnEnable() {
    if (SimpleEvent* c = _onAlarmStart.Get())
        c->Subscribe(Action<>::Of(this, &PlayerHeistController::OnAlarmStart));
    if (SimpleEvent* c = _onAlarmStop.Get())
        c->Subscribe(Action<>::Of(this, &PlayerHeistController::OnAlarmStop));
}

void PlayerHeistController::OnDisable() {
    if (SimpleEvent* c = _onAlarmStart.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerHeistController::OnAlarmStart));
    if (SimpleEvent* c = _onAlarmStop.Get())
        c->Unsubscribe(Action<>::Of(this, &PlayerHeistController::OnAlarmStop));
}

// The list is taken once, and its order is the order of picking. Objects switched on later are not
// in it, and with no reference it stays empty, so Pick and Release do nothing.
void PlayerHeistController::Start() {
    _objectsToSteal.clear();
    if (!_objectsToStealReference || !_objectsToStealReference->ThisSceneObject) return;
    CollectActive(_objectsToStealReference->ThisSceneObject->transform(), _objectsToSteal);
}

void PlayerHeistController::OnAlarmStart() {
    SetPicking(true);
}

void PlayerHeistController::OnAlarmStop() {
    SetPicking(false);
}

void PlayerHeistController::SetPicking(bool picking) {
    if (Platform::Animator* animator = _animator.Get()) animator->SetBool(IsPickingId(), picking);
}

void PlayerHeistController::Pick() {
    // Also covers events that still arrive after the last object is put away.
    if (_currentObject >= lootCount()) return;
    Platform::SceneObject* loot = _objectsToSteal[static_cast<size_t>(_currentObject)].Get();
    Platform::SceneObject* hand = _hand.Get();
    if (!loot || !hand) {
        if (!hand) Log::Error("the player has no hand to take loot into", sceneObject().name());
        return;
    }
    // Flies to where the hand is at this moment. The hand may move on during the flight, so the
    // loot is attached to it only on arrival.
    Platform::Tweens::Move(loot->transform(), hand->transform().position(), PickTime)
        .OnComplete([loot = Platform::Ref<Platform::SceneObject>(loot), hand = _hand] {
            if (loot && hand) loot->transform().SetParent(&hand->transform(), true);
        });
}

void PlayerHeistController::Release() {
    if (_currentObject >= lootCount()) return;
    if (Platform::SceneObject* loot = _objectsToSteal[static_cast<size_t>(_currentObject)].Get())
        loot->SetActive(false);
    // Advances even if the object is already gone, so a destroyed piece of loot cannot hold up the
    // ones after it.
    ++_currentObject;
    // True once per list: with three objects the third Release takes the index from 2 to 3 and
    // raises the stop, and a fourth returns at the check above.
    if (_currentObject == lootCount())
        if (SimpleEvent* c = _onAlarmStop.Get()) c->Invoke();
}

} // namespace Norvane::Game
