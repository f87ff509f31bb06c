#pragma once
// Requests for the pop-up screen: a title, a description and its buttons.
#include "core/Action.h"
#include "core/Event_T3.h"
#include "platform/content/ContentType.h"

#include <string>
#include <vector>

// One button of the pop-up: its caption and what a click runs. The pop-up screen
// (UIBehaviour_Generic) names it as its nested GenericButton.
struct GenericButton {
    GenericButton() = default;
    GenericButton(std::string text, Norvane::Action<> action)
        : text(std::move(text)), action(std::move(action)) {}
    std::string text;
    Norvane::Action<> action;
};

namespace Norvane::Systems::Core {

class PopupEvent : public Event_T3<std::string, std::string, std::vector<GenericButton>> {
    BOWMAN_CONTENT(PopupEvent);
};

} // namespace Norvane::Systems::Core
