/*
 * Checks how a scene wakes, updates, disables, destroys, copies and finds its objects and
 * components. Recorder and Updater append a line for each hook they handle to a shared journal,
 * which the fixture points at its own events list. A test changes the scene or ticks the engine,
 * drains the list with Take, and compares it with the exact order expected. Lines left over from
 * set-up would spoil the next comparison, so tests often call Take just to discard them. Other
 * tests look at references, hook list sizes and lookup results directly.
 */
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/ComponentTypes.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Components have no path to the fixture, so they reach its list through this global. It is null
// outside a running test, and Recorder checks for that.
std::vector<std::string>* journal = nullptr;

// Writes "<object>.<tag>:<Hook>" for every hook it receives.
class Recorder : public Component {
public:
    std::string id;
    Ref<SceneObject> other;
    std::function<void()> onAwake;

    Recorder() = default;
    explicit Recorder(std::string i) : id(std::move(i)) {}

    // Called while a tree is copied. References to objects inside the tree then point at their
    // copies; those to objects outside it stay as they are.
    void RemapReferences(const CloneContext& ctx) { other = ctx.Remap(other); }

    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) {
        // The id is left out together with its dot when empty, so object A gives "A:Awake" without
        // an id and "A.1:Awake" with the id 1.
        if (journal) journal->push_back(sceneObject().name() + (id.empty() ? "" : "." + id) + ":" + hook);
    }
};

// Uses Start and Update only, the way most of the game's behaviours use no per-frame hook.
class Updater : public Component {
public:
    // Writes without the null check that Recorder has, so an Updater may tick only while a fixture
    // has set the journal.
    void Start() override { journal->push_back(sceneObject().name() + ":Start"); }
    void Update() override { journal->push_back(sceneObject().name() + ":Update"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &events;
        // Instantiate copies only registered component types, so without this the copies would
        // lack their Recorders.
        ComponentTypes::RegisterCopyable<Recorder>("Recorder");
    }
    // Members are destroyed in reverse order, so events dies before the engine. Clearing the
    // pointer first keeps hooks that run while the engine shuts down from writing to a dead list.
    void TearDown() override { journal = nullptr; }

    Engine engine;
    Scene& scene = engine.scene();
    std::vector<std::string> events;

    // Hands over the lines so far and leaves the list empty, so the next check sees only what
    // happened since.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, HeldTreeWakesParentFirstComponentByComponent) {
    // A held object lets a whole tree be built before any hook runs. Without it, the first
    // Recorder would wake before the second one and the child existed.
    SceneObject& root = scene.CreateHeld("A");
    root.AddComponent<Recorder>("1");
    root.AddComponent<Recorder>("2");
    SceneObject& child = scene.CreateObject("B", &root.transform());
    child.AddComponent<Recorder>();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    scene.Release(root);
    // Each component gets Awake and OnEnable as a pair before the next one wakes, and the parent's
    // components come before the child's.
    EXPECT_EQ(Take(),
              (Lines{"A.1:Awake", "A.1:OnEnable", "A.2:Awake", "A.2:OnEnable", "B:Awake", "B:OnEnable"}));

    // Each phase finishes for the whole tree before the next begins: the Start calls, then Update,
    // then LateUpdate. No FixedUpdate is expected, as 0.01 s is too short for a fixed step here.
    engine.Tick(0.01f);
    EXPECT_EQ(Take(), (Lines{"A.1:Start", "A.2:Start", "B:Start", "A.1:Update", "A.2:Update", "B:Update",
                             "A.1:LateUpdate", "A.2:LateUpdate", "B:LateUpdate"}));
}

TEST_F(SceneTest, AwakeIsDeferredUntilFirstActivationAndDisabledComponentsGetNoOnEnable) {
    SceneObject& o = scene.CreateObject("A");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    auto& off = o.AddComponent<Recorder>("off");
    off.SetEnabled(false);
    engine.Tick(0.01f);
    EXPECT_TRUE(events.empty());

    o.SetActive(true);
    // The disabled component still wakes with its object, but it gets no OnEnable, and no
    // OnDisable when the object goes off again.
    EXPECT_EQ(Take(), (Lines{"A:Awake", "A:OnEnable", "A.off:Awake"}));
    o.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"A:OnDisable"}));
    o.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A:OnEnable"})) << "Awake runs once";
    EXPECT_TRUE(r.isActiveAndEnabled());
    EXPECT_FALSE(off.isActiveAndEnabled());
}

TEST_F(SceneTest, PerFrameHooksReachTheirUsersInCreationOrderAndLateStartsRunInTheirFrame) {
    SceneObject& a = scene.CreateObject("A");
    // Being created first gives it the first place in the order, although it runs only from the
    // second tick on. Its Start and Update must then come before those of A.1 in that same tick.
    auto& late = a.AddComponent<Updater>(); // the first in the scene, enabled later
    late.SetEnabled(false);
    a.AddComponent<Recorder>("1");
    // Overrides no hook, so it must not appear in any of the hook lists counted below.
    a.AddComponent<Component>();
    SceneObject& b = scene.CreateObject("B");
    b.AddComponent<Updater>();
    // Added to A after B got its component. The order follows the creation of components and not
    // the hierarchy: A.1, B, A.2.
    a.AddComponent<Recorder>("2");
    // The frame's hooks without the fixed steps, whose count depends on the clock.
    auto frame = [&] {
        Lines out;
        for (std::string& e : Take())
            if (!e.ends_with(":FixedUpdate")) out.push_back(std::move(e));
        return out;
    };
    Take();
    engine.Tick(0.01f);
    EXPECT_EQ(frame(), (Lines{"A.1:Start", "B:Start", "A.2:Start", "A.1:Update", "B:Update", "A.2:Update",
                              "A.1:LateUpdate", "A.2:LateUpdate"}));

    late.SetEnabled(true);
    engine.Tick(0.01f);
    EXPECT_EQ(frame(), (Lines{"A:Start", "A:Update", "A.1:Update", "B:Update", "A.2:Update", "A.1:LateUpdate",
                              "A.2:LateUpdate"}));
    engine.Advance(0.1f);
    // A hook list holds only components that override that hook: two Updaters and two Recorders
    // for Update, but just the two Recorders for LateUpdate and FixedUpdate.
    EXPECT_EQ(scene.hookListSize(Component::FrameHook::Update), 4u);
    EXPECT_EQ(scene.hookListSize(Component::FrameHook::LateUpdate), 2u);
    EXPECT_EQ(scene.hookListSize(Component::FrameHook::FixedUpdate), 2u);
    Take();

    // B's Updater leaves the list with its object, which takes the Update list from 4 to 3 while
    // the others keep their order.
    scene.DestroyImmediate(b);
    engine.Tick(0.01f);
    EXPECT_EQ(frame(), (Lines{"A:Update", "A.1:Update", "A.2:Update", "A.1:LateUpdate", "A.2:LateUpdate"}));
    EXPECT_EQ(scene.hookListSize(Component::FrameHook::Update), 3u);
}

// The hook lists keep, beside each entry, whether it runs; every way in and out of running
// must reach them, and so must the list being compacted in between.
TEST_F(SceneTest, UpdatesStopAndResumeWithEveryWayOfDisabling) {
    SceneObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    struct Case {
        const char* name;
        // Turns the component off or on in one particular way; each case uses only the arguments
        // it needs.
        std::function<void(SceneObject& parent, SceneObject& own, Component& c, bool on)> set;
    } cases[] = {
        {"component", [](SceneObject&, SceneObject&, Component& c, bool on) { c.SetEnabled(on); }},
        {"own object", [](SceneObject&, SceneObject& o, Component&, bool on) { o.SetActive(on); }},
        {"parent", [](SceneObject& p, SceneObject&, Component&, bool on) { p.SetActive(on); }},
        {"moved under an inactive parent",
         [&off](SceneObject& p, SceneObject& o, Component&, bool on) {
             // Both parents keep their own state here; only the move between them changes whether
             // the object is active.
             o.transform().SetParent(on ? &p.transform() : &off.transform());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneObject& parent = scene.CreateObject("P");
        SceneObject& own = scene.CreateObject("O", &parent.transform());
        auto& updater = own.AddComponent<Updater>();
        std::vector<SceneObject*> filler;
        // These updaters are created after the one under test and share its hook list, where they
        // add eight entries to its one.
        for (int i = 0; i < 8; ++i)
            filler.push_back(&scene.CreateObject("F"));
        for (SceneObject* f : filler)
            f->AddComponent<Updater>();
        // Ticks one frame and counts only the line of the object under test, so the filler's
        // updates do not matter.
        auto updates = [&] {
            engine.Tick(0.01f);
            return std::ranges::count(Take(), std::string("O:Update"));
        };
        EXPECT_EQ(updates(), 1);
        k.set(parent, own, updater, false);
        EXPECT_EQ(updates(), 0);
        for (SceneObject* f : filler) // holes enough to compact the lists
            scene.DestroyImmediate(*f);
        // The entry may have moved in the list by now. Its stopped state has to move with it, or
        // the updater would run again while still disabled.
        EXPECT_EQ(updates(), 0);
        k.set(parent, own, updater, true);
        EXPECT_EQ(updates(), 1);
        // The object is back under this parent in the last case too, so this removes it along with
        // the parent and the next case starts without it.
        scene.DestroyImmediate(parent);
        Take();
    }
}

TEST_F(SceneTest, InactiveParentHidesChildren) {
    SceneObject& p = scene.CreateObject("P");
    SceneObject& c = scene.CreateObject("C", &p.transform());
    c.AddComponent<Recorder>();
    Take();
    p.SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // activeSelf is the object's own switch and is not touched by the parent; activeInHierarchy
    // combines the two.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(Take(), (Lines{"C:OnDisable"}));
    c.SetActive(false);
    p.SetActive(true);
    EXPECT_TRUE(events.empty()) << "a child inactive itself stays asleep";

    SceneObject& q = scene.CreateObject("Q");
    q.SetActive(false);
    // Its parent P is active again, so this enables the Recorder. The move below then has
    // something to disable.
    c.SetActive(true);
    Take();
    c.transform().SetParent(&q.transform());
    EXPECT_EQ(Take(), (Lines{"C:OnDisable"})) << "moving under an inactive parent disables";
}

TEST_F(SceneTest, DestroyWaitsForEndOfFrameAndEmptiesRefs) {
    SceneObject& p = scene.CreateObject("P");
    p.AddComponent<Recorder>();
    SceneObject& c = scene.CreateObject("C", &p.transform());
    c.AddComponent<Recorder>();
    Ref<SceneObject> refP(p), refC(c);
    Take();

    scene.Destroy(p);
    EXPECT_TRUE(refP) << "still alive until the frame ends";
    engine.Tick(0.01f);
    Lines got = Take();
    // The frame in which the objects die also logs its ordinary hooks, so only the last four lines
    // are compared. Disabling goes from parent to child, destruction from child to parent.
    Lines tail(got.end() - 4, got.end());
    EXPECT_EQ(tail, (Lines{"P:OnDisable", "C:OnDisable", "C:OnDestroy", "P:OnDestroy"}));
    EXPECT_FALSE(refP);
    EXPECT_FALSE(refC);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateAndDelayedDestroy) {
    struct Killer : Component {
        Ref<SceneObject> victim;
        void Update() override {
            // The victim is destroyed while the scene is still going through its Update hooks,
            // with the victim's own Recorder among them. The reference empties with it, so the
            // test on victim skips later frames.
            if (victim) sceneObject().scene().DestroyImmediate(*victim);
        }
    };
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    a.AddComponent<Killer>().victim = b;
    b.AddComponent<Recorder>();
    engine.Tick(0.01f);
    EXPECT_EQ(scene.objectCount(), 1u);

    SceneObject& d = scene.CreateObject("D");
    Ref<SceneObject> rd(d);
    scene.Destroy(d, 0.5f);
    // At 0.4 s the delay of 0.5 s is still running; the next call takes it to 0.6 s, past the end.
    engine.Advance(0.4f);
    EXPECT_TRUE(rd);
    engine.Advance(0.2f);
    EXPECT_FALSE(rd);
}

TEST_F(SceneTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    SceneObject& outside = scene.CreateObject("Outside");
    SceneObject& orig = scene.CreateObject("Enemy");
    SceneObject& head = scene.CreateObject("Head", &orig.transform());
    head.transform().SetLocalPosition({0, 1.7f, 0});
    auto& r = orig.AddComponent<Recorder>("root");
    // This reference stays inside the copied tree and must be remapped, while the one set on the
    // head below points outside and must be kept.
    r.other = head;
    auto& h = head.AddComponent<Recorder>("head");
    h.other = outside;
    Take();

    SceneObject& parent = scene.CreateObject("Level parent");
    parent.transform().SetPosition({10, 0, 0});
    // The copy wakes under its new parent, parent component first. Local positions carry over, so
    // the copied head ends up at x = 10 + 0 and y = 0 + 1.7.
    SceneObject& copy = scene.Instantiate(orig, &parent.transform());
    EXPECT_EQ(Take(),
              (Lines{"Enemy.root:Awake", "Enemy.root:OnEnable", "Head.head:Awake", "Head.head:OnEnable"}));
    Transform* copyHead = copy.transform().Find("Head");
    ASSERT_NE(copyHead, nullptr);
    EXPECT_EQ(copy.GetComponent<Recorder>()->other.Get(), &copyHead->sceneObject());
    EXPECT_EQ(copyHead->sceneObject().GetComponent<Recorder>()->other.Get(), &outside);
    EXPECT_FLOAT_EQ(copyHead->position().x, 10.0f);
    EXPECT_FLOAT_EQ(copyHead->position().y, 1.7f);

    // What one copy noted on its originals does not carry into the next: a hierarchy that
    // points at the head copied before keeps that head, and a second copy maps afresh.
    SceneObject& pointer = scene.CreateObject("Pointer");
    pointer.AddComponent<Recorder>("pointer").other = head;
    scene.CreateObject("Arm", &pointer.transform()).AddComponent<Recorder>("arm");
    SceneObject& pointerCopy = scene.Instantiate(pointer);
    // The original head lies outside the tree copied here, so the reference must not be sent to
    // the head's earlier copy.
    EXPECT_EQ(pointerCopy.GetComponent<Recorder>()->other.Get(), &head);
    SceneObject& again = scene.Instantiate(orig);
    EXPECT_EQ(again.GetComponent<Recorder>()->other.Get(), &again.transform().Find("Head")->sceneObject());
}

TEST_F(SceneTest, QueriesFollowHierarchyOrder) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B", &a.transform());
    SceneObject& c = scene.CreateObject("C");
    SceneObject& d = scene.CreateObject("D", &b.transform());
    // Components are added in the order C, D, B, A, so a query that returned them in creation
    // order would fail the checks below.
    for (SceneObject* o : {&c, &d, &b, &a})
        o->AddComponent<Recorder>(o->name());
    d.SetActive(false);

    auto names = [](const std::vector<Recorder*>& v) {
        Lines out;
        for (auto* r : v)
            out.push_back(r->id);
        return out;
    };
    // Inactive objects are left out unless asked for. With true, D comes right after its parent B
    // and before the next root C, as the walk goes depth first.
    EXPECT_EQ(names(scene.FindObjectsOfType<Recorder>()), (Lines{"A", "B", "C"}));
    EXPECT_EQ(names(scene.FindObjectsOfType<Recorder>(true)), (Lines{"A", "B", "D", "C"}));
    EXPECT_EQ(names(a.GetComponentsInChildren<Recorder>(true)), (Lines{"A", "B", "D"}));
    EXPECT_EQ(scene.Find("A/B"), &b);
    EXPECT_EQ(scene.Find("D"), nullptr) << "inactive objects are not found by name";
    b.transform().SetAsFirstSibling();
    // C was created after A, so it becomes the first root only through this call.
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(scene.roots().front(), &c);
}

// Lookups by type remember each cast; the remembered answer, with the pointer adjusted for a
// second base, must stay dynamic_cast's.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
struct Shape : Component {};
struct Ball : Shape, Tappable {};
// Holds the same second base as Ball but without Shape, so a cast to Tappable must not depend on
// one particular chain of types.
struct Button : Component, Tappable {};
struct RedBall final : Ball {};

TEST_F(SceneTest, LookupsByTypeMatchDynamicCastEveryTime) {
    SceneObject& o = scene.CreateObject("O");
    std::vector<Component*> all{&o.AddComponent<Shape>(), &o.AddComponent<Ball>(), &o.AddComponent<Button>(),
                                &o.AddComponent<RedBall>(), &o.AddComponent<Recorder>("r")};
    // The first pass makes the casts and the second asks for the same ones again, so a wrongly
    // remembered answer shows up as a mismatch, misses included.
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : all) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentCast<Ball>(c), dynamic_cast<Ball*>(c));
            EXPECT_EQ(ComponentCast<RedBall>(c), dynamic_cast<RedBall*>(c));
            EXPECT_EQ(ComponentCast<Tappable>(c), dynamic_cast<Tappable*>(c));
            EXPECT_EQ(ComponentCast<Recorder>(c), dynamic_cast<Recorder*>(c));
            EXPECT_EQ(ComponentCast<Component>(c), c);
        }
    // The Shape at index 0 is not Tappable, so the Ball at index 1 is the first match. Ball,
    // Button and RedBall make the three below; Ball and RedBall, which derives from it, make the
    // two.
    EXPECT_EQ(o.GetComponent<Tappable>(), dynamic_cast<Tappable*>(all[1]));
    EXPECT_EQ(o.GetComponents<Tappable>().size(), 3u);
    EXPECT_EQ(o.GetComponents<Ball>().size(), 2u);
    EXPECT_EQ(ComponentCast<Ball>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(SceneTest, UnregisteredComponentIsSkippedWithAnError) {
    // Declared here and never registered, so the scene has no way to copy it.
    struct Plain : Component {};
    SceneObject& o = scene.CreateObject("O");
    o.AddComponent<Plain>();
    LogCapture log;
    // The copy is still made and returned; only the component is missing from it, and the log says
    // why.
    SceneObject& copy = scene.Instantiate(o);
    EXPECT_EQ(copy.GetComponent<Plain>(), nullptr);
    EXPECT_TRUE(log.Contains("unregistered type"));
}

} // namespace
