/*
 * Swaps two props when a collider tagged Player enters the trigger.
 */
#include "enemies/EnemyPhone.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void EnemyPhone::DescribeContent(Platform::TypeBuilder<EnemyPhone>& t) {
    t.Field("_phone", &EnemyPhone::_phone);
    t.Field("_gun", &EnemyPhone::_gun);
}

void EnemyPhone::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    // Each prop is optional: if one is unset, the other still switches, and repeated contacts
    // change nothing more.
    if (Platform::SceneObject* phone = _phone.Get()) phone->SetActive(false);
    if (Platform::SceneObject* gun = _gun.Get()) gun->SetActive(true);
}

} // namespace Norvane::Game::Enemy
