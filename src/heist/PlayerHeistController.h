#pragma once
// The player's part in a heist: picks while the alarm sounds, takes the level's loot objects
// into the hand one by one (Pick and Release, called by the picking animation's events) and
// raises alarm stop when the last one is put away.
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Platform {
class Animator;
}

namespace Norvane::Game {

class PlayerHeistController : public Platform::Component {
    BOWMAN_CONTENT(PlayerHeistController);

public:
    static constexpr const char* IsPicking = "IsPicking";
    // Seconds of game time a loot object takes to fly into the hand.
    static constexpr float PickTime = 0.1f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Pick();
    void Release();

    int lootCount() const { return static_cast<int>(_objectsToSteal.size()); }
    int currentObject() const { return _currentObject; }

private:
    void OnAlarmStart();
    void OnAlarmStop();
    void SetPicking(bool picking);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onAlarmStop;
    Platform::Ref<Platform::SceneObject> _hand;
    Platform::Ref<SharedReference> _objectsToStealReference;

    Platform::Ref<Platform::Animator> _animator;
    std::vector<Platform::Ref<Platform::SceneObject>> _objectsToSteal;
    int _currentObject = 0;
};

} // namespace Norvane::Game
