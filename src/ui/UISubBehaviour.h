#pragma once
// A panel switched by sub-states: registered with its sub-states while enabled, its content
// shown while one of them is current.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Norvane::Systems::UI {

class UISubState;

class UISubBehaviour : public Platform::Component {
    BOWMAN_CONTENT(UISubBehaviour);

public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnOpened();
    virtual void OnClosed();

    void ActivateContent();
    void DeactivateContent();

    bool IsOpen() const { return isOpen; }
    void SetContent(Platform::SceneObject* object) { content = Platform::Ref<Platform::SceneObject>(object); }
    void SetActiveSubStates(std::vector<Platform::Ref<UISubState>> states) {
        activeSubStates = std::move(states);
    }

protected:
    std::vector<Platform::Ref<UISubState>> activeSubStates;
    bool isOpen = false;

private:
    Platform::Ref<Platform::SceneObject> content;
};

} // namespace Norvane::Systems::UI
