#pragma once
// A named screen state; screens list the states in which they are shown.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace Norvane::Systems::UI {

class UISystem;
class UISubState;

class UIState : public Platform::Asset {
    BOWMAN_CONTENT(UIState);

public:
    explicit UIState(std::string name = {}) : Platform::Asset(std::move(name)) {}

    // Asks the state's system to apply it.
    void Activate();
    // "Name (Norvane.Systems.UI.UIState)", or "null" for none.
    static std::string TextOf(const UIState* state);

    UISystem* system() const { return _system.Get(); }
    void SetSystem(UISystem* system);

    bool isPopUp = false;
    // Kept with the state; nothing reads it.
    std::vector<Platform::Ref<UISubState>> subStates;

private:
    Platform::Ref<UISystem> _system;
};

} // namespace Norvane::Systems::UI
