#pragma once
// The generic pop-up: a title, a description and a row of buttons built from each request on
// its pop-up channel; closing it returns to the state it covered and removes those buttons.
#include "core/PopupEvent.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIBehaviour.h"

#include <string>
#include <vector>

class UIBehaviour_Generic : public UIBehaviour {
    BOWMAN_CONTENT(UIBehaviour_Generic);

public:
    using GenericButton = ::GenericButton;

    void OnEnable() override;
    void OnDisable() override;

    void Open(const std::string& title, const std::string& description,
              const std::vector<GenericButton>& buttons);
    void Close();
    void TestShort();
    void TestLong();

    // The clones shown now.
    const std::vector<Platform::Ref<Platform::Button>>& buttons() const { return _buttons; }

    struct Parts {
        Norvane::Systems::Core::PopupEvent* popupEvent = nullptr;
        Norvane::Systems::Core::Events::SimpleEvent* popupCloseEvent = nullptr;
        Norvane::Systems::UI::UISystem* system = nullptr;
        Norvane::Systems::UI::UIState* state = nullptr;
        Platform::Text* title = nullptr;
        Platform::Text* description = nullptr;
        Platform::Button* button = nullptr;
    };
    // Content-editor fields, for a pop-up built in code.
    void SetParts(const Parts& parts);

private:
    Platform::Ref<Norvane::Systems::Core::PopupEvent> _popupEvent;
    Platform::Ref<Norvane::Systems::Core::Events::SimpleEvent> _popupCloseEvent;
    Platform::Ref<Norvane::Systems::UI::UISystem> _system;
    Platform::Ref<Norvane::Systems::UI::UIState> _state;
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Text> _description;
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Norvane::Systems::UI::UIState> _cachedState;
    std::vector<Platform::Ref<Platform::Button>> _buttons;
};
