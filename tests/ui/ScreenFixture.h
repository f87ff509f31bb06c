/*
 * Gives UI tests a running engine with a canvas and a UI system, all built in code. A test gets
 * its states from State(), makes screens for them with MakeScreen, or with HeldScreen when more
 * has to be set before the release, then changes state or taps and steps frames. States and
 * screens share the one system, which is enabled before the first screen exists and disabled after
 * the scene is cleared.
 */
#pragma once
// A 1080 × 1920 screen-space canvas with a full-screen tap area behind its screens, a UI
// system and its states.
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "ui/UIBehaviour.h"
#include "ui/UIBehaviour_Component.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UITest {

using namespace Norvane::Systems::UI;

// Counts its screen's notifications.
class Notified : public UIBehaviour_Component {
public:
    int activated = 0;
    int deactivated = 0;
    void Activated() override { ++activated; }
    void Deactivated() override { ++deactivated; }
};

// Counts the taps that reach it.
class TapCounter : public Platform::Component, public Platform::IPointerDownHandler {
public:
    int downs = 0;
    void OnPointerDown(Platform::PointerEventData&) override { ++downs; }
};

struct ScreenFixture {
    // Members are destroyed in reverse order, so the states go before the system they point to,
    // and the engine goes last.
    Platform::Engine engine;
    UISystem system;
    std::map<std::string, std::unique_ptr<UIState>> states;
    Platform::Canvas* canvas = nullptr;
    TapCounter* area = nullptr;

    ScreenFixture() {
        system.SetName("UISystem");
        // The system is a plain member and not loaded from content, so the fixture calls its
        // OnEnable and OnDisable itself.
        system.OnEnable();
        Platform::Scene& s = engine.scene();
        auto& c = s.CreateHeld("Canvas");
        c.AddComponent<Platform::RectTransform>();
        c.AddComponent<Platform::CanvasScaler>();
        canvas = &c.AddComponent<Platform::Canvas>();
        s.Release(c);
        auto& a = StretchedChild("Area", c.transform());
        // Invisible, yet it still takes taps; as the canvas's first child it lies behind the
        // screens added later.
        a.AddComponent<Platform::Image>().SetAlpha(0.0f);
        area = &a.AddComponent<TapCounter>();
    }
    ~ScreenFixture() {
        // The scene is cleared first, while the system and the states that its screens were set up
        // with are still alive.
        engine.scene().Clear();
        system.OnDisable();
    }

    // Returns the same state for the same name, so popUp counts only on the first call for it. The
    // pointer stays valid while more states are added, as the map owns each one through a
    // unique_ptr.
    UIState* State(const std::string& name, bool popUp = false) {
        auto& slot = states[name];
        if (!slot) {
            slot = std::make_unique<UIState>(name);
            slot->SetSystem(&system);
            slot->isPopUp = popUp;
        }
        return slot.get();
    }

    // An object filling its parent; held (until released) when asked.
    Platform::SceneObject& StretchedChild(const std::string& name, Platform::Transform& parent,
                                          bool held = false) {
        auto& o =
            held ? engine.scene().CreateHeld(name, &parent) : engine.scene().CreateObject(name, &parent);
        auto& r = o.AddComponent<Platform::RectTransform>();
        // Anchors in opposite corners with a size delta of 0 make the rectangle as large as its
        // parent.
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 1});
        r.SetSizeDelta({0, 0});
        return o;
    }

    // A held screen with its "Content" child; Release it when it is complete.
    template <class Screen = UIBehaviour>
    Screen& HeldScreen(const std::string& name, const std::vector<UIState*>& listed,
                       ScreenTransition transition, float time = 0.3f, bool open = false) {
        // Held so that Setup can run before the release; the screen then has its system, states
        // and transition when it goes live.
        auto& o = StretchedChild(name, canvas->transform(), true);
        o.AddComponent<Platform::CanvasGroup>();
        StretchedChild("Content", o.transform());
        auto& screen = o.AddComponent<Screen>();
        screen.Setup(&system, listed, transition, time, open);
        return screen;
    }
    template <class Screen = UIBehaviour>
    Screen& MakeScreen(const std::string& name, std::vector<UIState*> listed, ScreenTransition transition,
                       float time = 0.3f) {
        // Setup is all such a screen needs, so it is released at once; no frame has run yet when
        // it is returned.
        Screen& s = HeldScreen<Screen>(name, std::move(listed), transition, time);
        engine.scene().Release(s.sceneObject());
        return s;
    }

    Platform::EventSystem& events() { return Platform::UIModule::Get().events(); }
    void Frames(int n) { engine.AdvanceFrames(n); }
};

} // namespace UITest
