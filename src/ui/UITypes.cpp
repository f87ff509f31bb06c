/*
 * Enters the UI classes in the type registry, pairing them with the names they are known by there.
 * It is one straight list with no conditions and no state of its own, covering the screen system's
 * classes first and then the texts, buttons, debug tools and displays built for the game.
 */
#include "ui/UITypes.h"

#include "platform/content/TypeRegistry.h"
#include "ui/ChangeUIStateOnEvent.h"
#include "ui/DebugLevelSelector.h"
#include "ui/DebugMenuGesture.h"
#include "ui/Message.h"
#include "ui/RadialImage.h"
#include "ui/ResetProgressButton.h"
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
#include "ui/UI_Animations.h"
#include "ui/UI_BankHeistText.h"
#include "ui/UI_BonusText.h"
#include "ui/UI_LevelButtons.h"
#include "ui/UI_LevelNumberText.h"
#include "ui/UI_LevelProgress.h"
#include "ui/UI_SavageBonusText.h"
#include "ui/VariableDisplays.h"

namespace Bowman {

// Call this before anything looks up one of these names in the registry.
void RegisterUITypes() {
    using Platform::TypeRegistry;
    // The string is the class name without its namespace. The compiler does not tie the two
    // together, so renaming a class leaves its string unchanged, and a mistyped string still
    // compiles. Without the namespace, names must differ across the whole list.
    TypeRegistry::Register<Norvane::Game::UI::ChangeUIStateOnEvent>("ChangeUIStateOnEvent");
    TypeRegistry::Register<Norvane::Systems::UI::UIStateButton>("UIStateButton");
    TypeRegistry::Register<Norvane::Game::UI::ChangeUIStateButton>("ChangeUIStateButton");
    TypeRegistry::Register<Norvane::Game::UI::SimpleEventButton>("SimpleEventButton");
    TypeRegistry::Register<UIAnimateable>("UIAnimateable");
    TypeRegistry::Register<UIBehaviour>("UIBehaviour");
    TypeRegistry::Register<Norvane::Systems::UI::UIBehaviour_Component>("UIBehaviour_Component");
    TypeRegistry::Register<Norvane::Systems::UI::UIBehaviour_Fader>("UIBehaviour_Fader");
    // This class lives in the global namespace, as do UIAnimateable and UIBehaviour, unlike the
    // two UIBehaviour_ classes above.
    TypeRegistry::Register<UIBehaviour_Generic>("UIBehaviour_Generic");
    // These three element classes are abstract through their pure virtual destructors, so only
    // subclasses can be created. The description of UIMenuBehaviourFader names ImageElement as its
    // base.
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::ButtonElement>("ButtonElement");
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::ImageElement>("ImageElement");
    TypeRegistry::Register<Norvane::Systems::Core::UIElements::TextElement>("TextElement");
    TypeRegistry::Register<Norvane::Systems::UI::UIMenuBehaviourFader>("UIMenuBehaviourFader");
    // UISubState, like UIState below, is an asset and not a scene component, so the list mixes
    // both kinds.
    TypeRegistry::Register<Norvane::Systems::UI::UISubState>("UISubState");
    TypeRegistry::Register<Norvane::Systems::UI::UISubBehaviour>("UISubBehaviour");
    TypeRegistry::Register<Norvane::Systems::UI::UISystem>("UISystem");
    TypeRegistry::Register<Norvane::Systems::UI::UIState>("UIState");

    TypeRegistry::Register<Norvane::Game::UI::UI_BankHeistText>("UI_BankHeistText");
    TypeRegistry::Register<Norvane::Game::UI::UI_BonusText>("UI_BonusText");
    TypeRegistry::Register<Norvane::Game::UI::UI_SavageBonusText>("UI_SavageBonusText");
    TypeRegistry::Register<Norvane::Game::UI::UI_ComboText>("UI_ComboText");
    TypeRegistry::Register<Norvane::Game::UI::UI_ScaleAnimation>("UI_ScaleAnimation");
    TypeRegistry::Register<Norvane::Game::UI::UI_TargetGroupIndicator>("UI_TargetGroupIndicator");
    TypeRegistry::Register<Norvane::Game::UI::UI_LevelProgress>("UI_LevelProgress");
    TypeRegistry::Register<Norvane::Game::UI::UI_ContinueButton>("UI_ContinueButton");
    TypeRegistry::Register<Norvane::Game::UI::UI_RestartButton>("UI_RestartButton");
    TypeRegistry::Register<Norvane::Game::UI::UI_LevelNumberText>("UI_LevelNumberText");
    // The four debug classes are registered together with the rest, with no build switch around
    // them.
    TypeRegistry::Register<Norvane::Game::Debug::LevelButton>("LevelButton");
    TypeRegistry::Register<Norvane::Game::Debug::DebugLevelSelector>("DebugLevelSelector");
    TypeRegistry::Register<Norvane::Game::Debug::DebugMenuGesture>("DebugMenuGesture");
    TypeRegistry::Register<Norvane::Game::Debug::ResetProgressButton>("ResetProgressButton");
    // UIText_FloatVariableDisplay and Text_FloatVariableDisplay are separate classes whose names
    // differ only in the prefix; swapping their strings would still compile.
    TypeRegistry::Register<UIText_FloatVariableDisplay>("UIText_FloatVariableDisplay");
    TypeRegistry::Register<UIText_IntVariableDisplay>("UIText_IntVariableDisplay");
    TypeRegistry::Register<Text_FloatVariableDisplay>("Text_FloatVariableDisplay");
    TypeRegistry::Register<RadialImage>("RadialImage");
    // Namespace and class share the name Message, so the qualified type repeats it while the
    // registered name has it once.
    TypeRegistry::Register<Norvane::UI::Message::Message>("Message");
}

} // namespace Bowman
