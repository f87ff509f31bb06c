/*
 * Fills a pop-up from a request and switches the screen state to show it. While enabled it listens
 * on two channels: one hands title, description and buttons to Open, the other calls Close. Open
 * copies a template button for the request's entries and notes which state it covers; Close hands
 * that state back to the system and destroys the copies.
 */
#include "ui/UIBehaviour_Generic.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"
#include "utility/SceneObjectExtensions.h"

using Norvane::Action;
using Platform::Ref;

// _cachedState and _buttons are left out because Open fills them at run time.
void UIBehaviour_Generic::DescribeContent(Platform::TypeBuilder<UIBehaviour_Generic>& t) {
    t.Base<UIBehaviour>();
    t.Field("_popupEvent", &UIBehaviour_Generic::_popupEvent);
    t.Field("_popupCloseEvent", &UIBehaviour_Generic::_popupCloseEvent);
    t.Field("_system", &UIBehaviour_Generic::_system);
    t.Field("_state", &UIBehaviour_Generic::_state);
    t.Field("_title", &UIBehaviour_Generic::_title);
    t.Field("_description", &UIBehaviour_Generic::_description);
    t.Field("_button", &UIBehaviour_Generic::_button);
    t.Method("Close", &UIBehaviour_Generic::Close);
    t.Method("TestShort", &UIBehaviour_Generic::TestShort);
    t.Method("TestLong", &UIBehaviour_Generic::TestLong);
}

// Call this before the component is enabled: it replaces the channel references but does not move
// subscriptions that OnEnable has already made.
void UIBehaviour_Generic::SetParts(const Parts& p) {
    _popupEvent = Ref<Norvane::Systems::Core::PopupEvent>(p.popupEvent);
    _popupCloseEvent = Ref<Norvane::Systems::Core::Events::SimpleEvent>(p.popupCloseEvent);
    _system = Ref<Norvane::Systems::UI::UISystem>(p.system);
    _state = Ref<Norvane::Systems::UI::UIState>(p.state);
    _title = Ref<Platform::Text>(p.title);
    _description = Ref<Platform::Text>(p.description);
    _button = Ref<Platform::Button>(p.button);
}

void UIBehaviour_Generic::OnEnable() {
    UIBehaviour::OnEnable();
    if (_popupEvent)
        _popupEvent->Subscribe(
            Norvane::Systems::Core::PopupEvent::Listener::Of(this, &UIBehaviour_Generic::Open));
    if (_popupCloseEvent) _popupCloseEvent->Subscribe(Action<>::Of<&UIBehaviour_Generic::Close>(this));
}

void UIBehaviour_Generic::OnDisable() {
    UIBehaviour::OnDisable();
    // Names the same object and method as OnEnable; the two must change together, or a
    // subscription would be left behind.
    if (_popupEvent)
        _popupEvent->Unsubscribe(
            Norvane::Systems::Core::PopupEvent::Listener::Of(this, &UIBehaviour_Generic::Open));
    if (_popupCloseEvent) _popupCloseEvent->Unsubscribe(Action<>::Of<&UIBehaviour_Generic::Close>(this));
}

void UIBehaviour_Generic::Open(const std::string& title, const std::string& description,
                               const std::vector<GenericButton>& buttons) {
    if (Platform::Text* t = _title.Get()) t->SetText(title);
    if (Platform::Text* d = _description.Get()) d->SetText(description);
    if (Platform::Button* templateButton = _button.Get()) {
        Platform::SceneObject& original = templateButton->sceneObject();
        for (const GenericButton& b : buttons) {
            Platform::SceneObject& clone =
                sceneObject().scene().Instantiate(original, original.transform().parent());
            // Switched on explicitly, so the template itself can stay inactive in the scene.
            clone.SetActive(true);
            if (auto* label = clone.GetComponentInChildren<Platform::Text>(true)) label->SetText(b.text);
            auto* button = clone.GetComponent<Platform::Button>();
            if (!button) continue;
            // The action is copied into the listener because the click comes later, when the
            // caller's button list may be gone.
            button->onClick().AddListener([action = b.action] { action(); });
            _buttons.emplace_back(button);
        }
    } else if (!buttons.empty()) {
        // A missing template matters only when buttons were requested; the pop-up still opens
        // without them.
        Norvane::Systems::Utility::Log::Error("The pop-up \"" + sceneObject().name() +
                                              "\" has no _button to copy");
    }
    if (Norvane::Systems::UI::UISystem* system = _system.Get()) {
        // Opened again while it shows, it still covers what it covered the first time.
        if (system->CurrentState != _state) _cachedState = system->CurrentState;
        // The state changes last, so the texts and buttons are in place when the system's
        // listeners react.
        system->ChangeState(_state.Get());
    }
}

void UIBehaviour_Generic::Close() {
    // If the pop-up covered a menu state, this asks for that menu again. If it covered none, the
    // request is null, which the system accepts as closing when the current state is a pop-up and
    // no lock is set.
    if (Norvane::Systems::UI::UISystem* system = _system.Get()) system->ChangeState(_cachedState.Get());
    // This can run from a click on one of these same buttons, as with the Close button of
    // TestShort. Empty references are skipped.
    for (const auto& b : _buttons)
        if (b) Norvane::Systems::Utility::Destroy(b->sceneObject());
    _buttons.clear();
}

// Calls Open directly, without the pop-up channel, and gives its single button this object's own
// Close as the action.
void UIBehaviour_Generic::TestShort() {
    Open("Title srt", "Description bla bla bla bla bla bla bla bla bla bla bla",
         {GenericButton("Close", Action<>::Of<&UIBehaviour_Generic::Close>(this))});
}

void UIBehaviour_Generic::TestLong() {
    Open("Title 1 long", "Description bla bla bla bla bla bla bla bla bla bla bla long",
         {GenericButton("Close", Action<>::Of<&UIBehaviour_Generic::Close>(this))});
}
