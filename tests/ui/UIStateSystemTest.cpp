/*
 * Checks how the UI system turns requests into applied states, and how sub-states show and hide
 * their panels. The first half sends requests through ChangeState and compares what was applied,
 * what is current, what is remembered beneath a pop-up and what was logged. The second half uses
 * panels that register with sub-states while enabled, and switches them through ChangeSubstate.
 * Both helper structs wire the system by hand, so they make the OnEnable and OnDisable calls
 * themselves.
 */
#include "core/SharedObjectReferencer.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "ui/UIState.h"
#include "ui/UISubBehaviour.h"
#include "ui/UISubState.h"
#include "ui/UISystem.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Norvane::Systems::UI;
using Platform::Engine;

namespace {

// A UI system with ordinary states A, B, C, L and pop-ups P, Q; records what it applies.
struct States {
    // Declared first so that it is built before the system and the states and destroyed after
    // them.
    Engine engine;
    UISystem system;
    std::map<char, std::unique_ptr<UIState>> states;
    std::string applied;

    States() {
        system.SetName("UISystem");
        system.OnEnable();
        // One-letter names let a test write a run of requests and its outcome as a string.
        for (char c : std::string("ABCLPQ")) {
            auto s = std::make_unique<UIState>(std::string(1, c));
            s->SetSystem(&system);
            s->isPopUp = c == 'P' || c == 'Q';
            states[c] = std::move(s);
        }
        // Each notification adds one letter, with "-" for no state. The handler keeps a pointer to
        // this object, which therefore must not be copied or moved.
        system.onStateChanged +=
            Norvane::Action<UIState*>::Of([this](UIState* s) { applied += s ? s->name() : "-"; });
    }
    ~States() { system.OnDisable(); }
    // The map keeps ownership. at() throws for a letter that was not created, where operator[]
    // would insert a null state.
    UIState* operator[](char c) { return states.at(c).get(); }
    std::string Current() const { return system.CurrentState ? system.CurrentState->name() : "-"; }
    std::string Remembered() const {
        return system.rememberedState() ? system.rememberedState()->name() : "-";
    }
};

struct MemoryCase {
    const char* name;
    // Each character is a request ('n' for no state); 'l' locks on L, 'u' unlocks, 'r' resets.
    const char* requests;
    // What onStateChanged reported, in order. It is shorter than the requests when the lock or a
    // request for no state leaves things as they are.
    const char* applied;
    const char* current;
    // The state that the next request would return to, or "-".
    const char* remembered;
    // The states named by the log lines, in order.
    const char* logged;
};

TEST(UIStateSystemTest, PopUpsRememberTheStateBelowThemAndTheLockFiltersTheEnd) {
    // Traced for "APQBC": P covers A and remembers it, then Q covers P and remembers P. B gives
    // way to P, which now remembers Q, and C gives way to Q, which remembers P. Applied are A, P,
    // Q, P, Q. The log shows the refused request as well as its replacement, hence APQBPCQ. In
    // "AlPB" the lock stops P from being applied but not from storing A; B then uses up that
    // memory, and the lock stops A too.
    const MemoryCase cases[] = {
        {"a pop-up from no state remembers nothing", "PB", "PB", "B", "-", "PB"},
        {"the request after a pop-up gives way to the remembered state", "APB", "APA", "A", "-", "APBA"},
        {"a pop-up over a pop-up remembers the first", "APQ", "APQ", "Q", "P", "APQ"},
        {"returning to a pop-up remembers the one above it", "APQB", "APQP", "P", "Q", "APQBP"},
        {"and the next request returns to that one", "APQBC", "APQPQ", "Q", "P", "APQBPCQ"},
        {"the same state twice is applied twice", "AA", "AA", "A", "-", "AA"},
        {"the same pop-up twice still covers the state below", "APPB", "APPA", "A", "-", "APPBA"},
        {"no state after a pop-up returns below it", "APn", "APA", "A", "-", "APnA"},
        {"no state closes a pop-up that covered none", "Pn", "P-", "-", "-", "Pn"},
        {"no state over an ordinary one changes nothing", "An", "A", "A", "-", "An"},
        {"a locked request for no state changes nothing", "lPn", "", "-", "-", "Pn"},
        {"a locked request changes nothing visible", "AlB", "A", "A", "-", "AB"},
        {"a locked pop-up still overwrites the memory", "AlP", "A", "A", "A", "AP"},
        {"and a locked request still consumes it", "AlPB", "A", "A", "-", "APBA"},
        {"the locked state itself is applied", "AlL", "AL", "L", "-", "AL"},
        {"unlocking lets requests through", "AlBuB", "AB", "B", "-", "ABB"},
        {"a reset forgets the state and the memory but keeps the lock", "APrlB", "AP", "-", "-", "APB"},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new system for each case, so that no lock or memory carries over.
        States s;
        Platform::LogCapture log;
        // Lower-case letters are commands; a capital is looked up as a state and requested.
        for (const char* r = c.requests; *r; ++r) {
            if (*r == 'l')
                s.system.LockStateFor(s['L']);
            else if (*r == 'u')
                s.system.LockStateFor(nullptr);
            else if (*r == 'r')
                s.system.Reset();
            else if (*r == 'n')
                s.system.ChangeState(nullptr);
            else
                s.system.ChangeState(s[*r]);
        }
        EXPECT_EQ(s.applied, c.applied);
        EXPECT_EQ(s.Current(), c.current);
        EXPECT_EQ(s.Remembered(), c.remembered);
        std::string logged;
        // "Activating state: " is 18 characters long, so the character after it is the state's
        // one-letter name. For a request without a state the text there begins with "n".
        for (const std::string& line : log.Texts())
            if (auto at = line.find("Activating state: "); at != std::string::npos)
                logged += line.substr(at + 18, 1);
        EXPECT_EQ(logged, c.logged);
    }
}

TEST(UIStateSystemTest, TheLogNamesTheStateAndItsType) {
    States s;
    Platform::LogCapture log;
    // Called on the state itself, which is enough to produce the line.
    s['A']->Activate();
    EXPECT_TRUE(log.Contains(": Activating state: A (Norvane.Systems.UI.UIState)"));
}

TEST(UIStateSystemTest, ResetKeepsTheLock) {
    States s;
    s.system.LockStateFor(s['L']);
    s.system.Reset();
    // B is not the locked state, so it is filtered out and the system stays without a state.
    s.system.ChangeState(s['B']);
    EXPECT_EQ(s.Current(), "-");
    EXPECT_EQ(s.system.lockedState(), s['L']);
}

// Sub-states X and Y with panels; each panel's content is its only child.
struct Panels {
    Engine engine;
    UISystem system;
    UISubState x{"X"}, y{"Y"};
    Platform::SceneObject* parent;

    // Sub-states get their system before they are enabled. Enabling X before Y also fixes the
    // order in which they are notified, on which the shared panel's result depends.
    Panels() {
        system.OnEnable();
        x.SetSystem(&system);
        y.SetSystem(&system);
        x.OnEnable();
        y.OnEnable();
        parent = &engine.scene().CreateObject("Panels");
    }
    // Takes things down in reverse, with the system last because the sub-states refer to it.
    ~Panels() {
        y.OnDisable();
        x.OnDisable();
        system.OnDisable();
    }
    // Creates a panel that is enabled only once its content and sub-states are set. Panels become
    // siblings in the order of the calls, which gives them their indices.
    UISubBehaviour& Panel(const std::string& name, std::vector<UISubState*> states) {
        auto& o = engine.scene().CreateHeld(name, &parent->transform());
        auto& content = engine.scene().CreateObject(name + " content", &o.transform());
        auto& p = o.AddComponent<UISubBehaviour>();
        p.SetContent(&content);
        std::vector<Platform::Ref<UISubState>> refs;
        for (UISubState* s : states)
            refs.emplace_back(s);
        p.SetActiveSubStates(refs);
        engine.scene().Release(o);
        return p;
    }
    // Looks at the content's own active flag, as the panel object itself stays active. The content
    // must be child 0.
    static bool Shown(const UISubBehaviour& p) {
        return p.transform().GetChild(0)->sceneObject().activeSelf();
    }
};

TEST(UIStateSystemTest, SubStatesOpenTheirPanelsAndCloseTheOthers) {
    Panels f;
    auto& a = f.Panel("a", {&f.x});
    auto& b = f.Panel("b", {&f.y});
    auto& both = f.Panel("both", {&f.x, &f.y});

    // The shared panel is opened by X and then closed again by Y, which is notified later and is
    // not the current sub-state.
    f.system.ChangeSubstate(&f.x);
    EXPECT_EQ(f.system.CurrentSubState.Get(), &f.x);
    EXPECT_TRUE(Panels::Shown(a) && a.IsOpen());
    EXPECT_FALSE(Panels::Shown(b) || b.IsOpen());
    // Notified in subscription order, Y last: the shared panel ends as Y leaves it.
    EXPECT_FALSE(Panels::Shown(both));

    f.system.ChangeSubstate(&f.y);
    EXPECT_FALSE(Panels::Shown(a));
    // With Y current the last notification is the one that opens, so the shared panel stays shown.
    EXPECT_TRUE(Panels::Shown(b) && Panels::Shown(both));

    f.system.ChangeSubstate(nullptr);
    EXPECT_FALSE(Panels::Shown(a) || Panels::Shown(b) || Panels::Shown(both));
    EXPECT_FALSE(a.IsOpen() || b.IsOpen() || both.IsOpen());
}

TEST(UIStateSystemTest, PanelsRegisterWithTheirSiblingIndexWhileEnabled) {
    Panels f;
    EXPECT_FALSE(f.x.Active());
    // The largest 32-bit integer means that no panel is registered; a real index is smaller, so
    // taking the minimum works without a special case.
    EXPECT_EQ(f.x.FirstActiveIndex(), 2147483647);

    // Listens to no sub-state but takes sibling index 0, which leaves 1 and 2 for the next two.
    // The lowest index registered with X is then 1.
    f.Panel("first", {});
    auto& second = f.Panel("second", {&f.x});
    auto& third = f.Panel("third", {&f.x});
    EXPECT_TRUE(f.x.Active());
    EXPECT_EQ(f.x.FirstActiveIndex(), 1);

    // Moved to the front, it keeps the index it registered with until it registers again.
    third.transform().SetAsFirstSibling();
    second.transform().SetAsLastSibling();
    // By now the third panel really is at index 0, but X still holds 1 and 2 from the time of
    // registration.
    EXPECT_EQ(f.x.FirstActiveIndex(), 1);
    // Disabling unregisters the panel and enabling registers it again, this time with index 0.
    third.SetEnabled(false);
    third.SetEnabled(true);
    EXPECT_EQ(f.x.FirstActiveIndex(), 0);

    // A second registration is ignored, an unknown removal too.
    f.x.Register(second);
    EXPECT_EQ(f.x.subBehaviours.size(), 2u);
    // Y never had this panel, and X must keep it.
    f.y.UnRegister(second);
    second.SetEnabled(false);
    third.SetEnabled(false);
    EXPECT_FALSE(f.x.Active());
}

TEST(UIStateSystemTest, InitialisingTheSystemClearsTheListedSubStates) {
    Panels f;
    f.Panel("a", {&f.x, &f.y});
    auto& referencer =
        f.engine.scene().CreateObject("Shared").AddComponent<Norvane::SharedObjectReferencer>();
    // X is listed and Y is not. The same panel is registered with both, so the difference after
    // initialising comes from the list alone.
    referencer.sharedObjects.emplace_back(&f.x);
    referencer.sharedObjects.emplace_back(&f.system); // not a sub-state: skipped

    f.system.Initialize();
    EXPECT_FALSE(f.x.Active());
    EXPECT_TRUE(f.y.Active());
    EXPECT_TRUE(f.system.IsInitialized());
}

} // namespace
