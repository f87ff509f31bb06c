#pragma once
// Loose loot along the path: an item tagged "PickUpItem" that the player walks through goes
// into the hand, is stowed on the back 0.7 s later and adds the level's heist amount to the
// money.
#include "core/ReactiveVariable.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <vector>

class VeskAudioData;

namespace Norvane::Game {

class ItemPickUpController : public Platform::Component {
    BOWMAN_CONTENT(ItemPickUpController);

public:
    static constexpr const char* ItemTag = "PickUpItem";
    // Seconds of game time.
    static constexpr float StowDelay = 0.7f;
    static constexpr float StowTime = 0.2f;
    static constexpr float MoneyTime = 0.5f;

    void OnTriggerEnter(Platform::Collider& other) override;

private:
    void Stow(Platform::SceneObject& item);

    Platform::Ref<VeskAudioData> _audioData;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _currentMoney;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Platform::SceneObject> _hand;
    Platform::Ref<Platform::SceneObject> _spine;
    Platform::Vector3 _positionOffset{0.0f};

    // An item carried out of the volume and back is not picked (and paid) twice.
    std::vector<Platform::Ref<Platform::SceneObject>> _picked;
};

} // namespace Norvane::Game
