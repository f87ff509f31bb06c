#include "ui/UITypes.h"

#include "platform/content/TypeRegistry.h"
#include "ui/ChangeUIStateOnEvent.h"
#include "ui/StateButtons.h"
#include "ui/UIBehaviour.h"
#include "ui/UIBehaviour_Component.h"
#include "ui/UIBehaviour_Generic.h"
#include "ui/UIElements.h"
#include "ui/UIMenuBehaviourFader.h"
#include "ui/UIState.h"
#include "ui/UISubBehaviour.h"
#include "ui/UISubState.h"
#include "ui/UISystem.h"

namespace Bowman {

void RegisterUITypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<Norvane::Game::UI::ChangeUIStateOnEvent>("ChangeUIStateOnEvent");
    TypeRegistry::Register<Norvane::Systems::UI::UIStateButton>("UIStateButton");
    TypeRegistry::Register<Norvane::Game::UI::ChangeUIStateButton>("ChangeUIStateButton");
    TypeRegistry::Register<Norvane::Game::UI::SimpleEventButton>("SimpleEventButton");
    TypeRegistry::Register<UIAnimateable>("UIAnimateable");
    TypeRegistry::Register<UIBehaviour>("UIBehaviour");
    TypeRegistry::Register<Norvane::Systems::UI::UIBehaviour_Component>("UIBehaviour_Component");
    TypeRegistry::Register<Norvane::Systems::UI::UIBehaviour_Fader>("UIBehaviour_Fader");
    TypeRegistry::Register<UIBehaviour_Generic>("UIBehaviour_Generic");
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::ButtonElement>("ButtonElement");
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::ImageElement>("ImageElement");
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::TextElement>("TextElement");
    TypeRegistry::Register<Norvane::Systems::UI::UIMenuBehaviourFader>("UIMenuBehaviourFader");
    TypeRegistry::Register<Norvane::Systems::UI::UISubState>("UISubState");
    TypeRegistry::Register<Norvane::Systems::UI::UISubBehaviour>("UISubBehaviour");
    TypeRegistry::Register<Norvane::Systems::UI::UISystem>("UISystem");
    TypeRegistry::Register<Norvane::Systems::UI::UIState>("UIState");
}

} // namespace Bowman
