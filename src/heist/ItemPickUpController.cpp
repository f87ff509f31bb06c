/*
 * Carries a touched item through two stages. OnTriggerEnter filters by tag, records the item, puts
 * it in the hand and schedules Stow; Stow moves it to the spine and starts the payment through
 * AddHeistMoney. Counted from the touch, the item leaves the hand at 0.7 s, rests on the back at
 * 0.9 s and the money stops climbing at 1.2 s.
 */
#include "heist/ItemPickUpController.h"

// VeskAudioData.h calls into the system, which must be defined in this file.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "heist/HeistController.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Norvane::Game {

using Systems::Utility::Log;

namespace {
const Platform::Vector3 StowedAngles{270.0f, 270.0f, 0.0f};
}

void ItemPickUpController::DescribeContent(Platform::TypeBuilder<ItemPickUpController>& t) {
    t.Field("_audioData", &ItemPickUpController::_audioData);
    t.Field("_currentMoney", &ItemPickUpController::_currentMoney);
    t.Field("_levelHandler", &ItemPickUpController::_levelHandler);
    t.Field("_hand", &ItemPickUpController::_hand);
    t.Field("_spine", &ItemPickUpController::_spine);
    t.Field("_positionOffset", &ItemPickUpController::_positionOffset);
}

void ItemPickUpController::OnTriggerEnter(Platform::Collider& other) {
    Platform::SceneObject& item = other.sceneObject();
    if (!item.CompareTag(ItemTag)) return;
    if (std::find(_picked.begin(), _picked.end(), &item) != _picked.end()) return;
    // Drops entries whose object no longer exists, so the list does not keep growing with dead
    // references.
    std::erase_if(_picked, [](const Platform::Ref<Platform::SceneObject>& r) { return !r; });
    _picked.emplace_back(&item);
    if (VeskAudioData* sound = _audioData.Get()) sound->Play();
    if (Platform::SceneObject* hand = _hand.Get()) {
        item.transform().SetParent(&hand->transform(), true);
        // Zero in the hand's space, so the item jumps to the hand's origin at once, without a
        // tween.
        item.transform().SetLocalPosition(Platform::Vector3(0.0f));
    } else {
        // A missing hand does not end the pick-up: the item stays where it is until the stow
        // below, which still pays.
        Log::Error("the player has no hand to pick items up with", sceneObject().name());
    }
    // Both objects may be gone when the delay ends, so the callback holds references and tests
    // them instead of keeping `this` and the raw item.
    Platform::Routines::CallDelayed(StowDelay, [self = Platform::Ref<ItemPickUpController>(this),
                                                item = Platform::Ref<Platform::SceneObject>(&item)] {
        if (self && item) self->Stow(*item);
    }).CancelWith(item);
}

void ItemPickUpController::Stow(Platform::SceneObject& item) {
    Platform::SceneObject* spine = _spine.Get();
    // Without a spine the item stays where it is and nothing is paid, as the payment comes last.
    if (!spine) return;
    Platform::Transform& t = item.transform();
    t.SetParent(&spine->transform(), true);
    t.SetLocalEulerAngles(StowedAngles);
    Platform::Tweens::LocalMove(t, _positionOffset, StowTime);
    AddHeistMoney(sceneObject(), _levelHandler.Get(), _currentMoney.Get(), MoneyTime);
}

} // namespace Norvane::Game
