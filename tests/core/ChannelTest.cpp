/*
 * Checks how event channels and the actions they hold behave when listeners come, go or die,
 * including in the middle of a raise. Probes write their names into a shared call list, and the
 * tests compare that list with the expected order. A channel calls the set of listeners present
 * when a raise begins, leaving out those whose owner has died by their turn. The later tests cover
 * channels that carry values, action equality, and the multicast list, whose removal rule differs
 * from the channel's.
 */
#include "core/ActionExtensions.h"
#include "core/Event.h"
#include "core/Event_T2.h"
#include "core/PopupEvent.h"
#include "core/SimpleEvent.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Norvane;
using Norvane::Systems::Core::Events::SimpleEvent;

namespace {

using Calls = std::vector<std::string>;

// A listener that records its calls and may act during a raise.
class Probe : public Platform::Asset {
public:
    Probe(std::string name, Calls& calls) : Asset(std::move(name)), calls(&calls) {}
    // The name is recorded before the hook runs, so calls made by a nested raise appear after the
    // listener that caused them.
    void OnRaise() {
        calls->push_back(name());
        if (during) during();
    }
    void Other() { calls->push_back(name() + ".Other"); }
    void OnInt(int value) { calls->push_back(name() + ":" + std::to_string(value)); }
    void OnPair(int value, const std::string& text) {
        calls->push_back(name() + ":" + std::to_string(value) + text);
    }

    // Builds a new action on each call. Unsubscribing with one works because equality goes by
    // owner and operation, not by the action object.
    Action<> Raise() { return Action<>::Of(this, &Probe::OnRaise); }

    std::function<void()> during;
    Calls* calls;
};

class ChannelTest : public ::testing::Test {
protected:
    Probe& Make(const std::string& name) {
        return *probes.emplace_back(std::make_unique<Probe>(name, calls));
    }
    // Clearing first means that the result holds this raise alone, together with any raises nested
    // in it.
    Calls Raise() {
        calls.clear();
        channel.Invoke();
        return calls;
    }

    SimpleEvent channel;
    Calls calls;
    // Actions keep the probes' addresses, so each probe lives in its own allocation and stays put
    // when the vector grows.
    std::vector<std::unique_ptr<Probe>> probes;
};

} // namespace

TEST_F(ChannelTest, RaiseWithoutListenersDoesNothing) {
    Platform::LogCapture log;
    EXPECT_TRUE(Raise().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ChannelTest, ListenersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Probe& a = Make("A");
    Probe& b = Make("B");
    channel.Subscribe(a.Raise());
    channel.Subscribe(b.Raise());
    channel.Subscribe(a.Raise());
    EXPECT_EQ(Raise(), (Calls{"A", "B", "A"}));

    // A fresh action of the same owner and operation removes both registrations, but only one
    // entry of the listeners list.
    channel.Unsubscribe(Action<>::Of(&a, &Probe::OnRaise));
    EXPECT_EQ(Raise(), (Calls{"B"}));
    // The two counts drift apart here: three subscriptions lose both of A's and leave 1, while the
    // listeners list loses a single entry and leaves 2.
    EXPECT_EQ(channel.SubscriptionCount(), 1u);
    EXPECT_EQ(channel.ListenerCount(), 2u);
}

TEST_F(ChannelTest, UnsubscribeMatchesOwnerAndOperationOnly) {
    Probe& a = Make("A");
    Probe& b = Make("B");
    struct Case {
        const char* name;
        // Matching needs both owner and operation. The member pointer given at run time and the
        // one fixed at compile time count as the same operation, so either form can remove the
        // other's subscription.
        Action<> unsubscribe;
        Calls left;
    };
    const Case cases[] = {
        {"same owner and operation", Action<>::Of(&a, &Probe::OnRaise), {"B", "A.Other"}},
        {"same operation fixed at compile time", Action<>::Of<&Probe::OnRaise>(&a), {"B", "A.Other"}},
        {"same operation, other owner", Action<>::Of(&b, &Probe::OnRaise), {"A", "A.Other"}},
        {"same owner, other operation", Action<>::Of(&a, &Probe::Other), {"A", "B"}},
        {"never subscribed", Action<>::Of(&b, &Probe::Other), {"A", "B", "A.Other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new channel for each case keeps one removal from affecting the next. The last case
        // removes nothing and must leave all three in place.
        SimpleEvent fresh;
        fresh.Subscribe(Action<>::Of(&a, &Probe::OnRaise));
        fresh.Subscribe(Action<>::Of(&b, &Probe::OnRaise));
        fresh.Subscribe(Action<>::Of(&a, &Probe::Other));
        fresh.Unsubscribe(c.unsubscribe);
        calls.clear();
        fresh.Invoke();
        EXPECT_EQ(calls, c.left);
    }
}

TEST_F(ChannelTest, UnsubscribingDuringARaiseTakesEffectFromTheNextRaise) {
    Probe& a = Make("A");
    Probe& b = Make("B");
    Probe& c = Make("C");
    for (Probe* p : {&a, &b, &c})
        channel.Subscribe(p->Raise());
    // B takes itself and C (which comes later) out; both still run in this raise.
    b.during = [&] {
        channel.Unsubscribe(b.Raise());
        channel.Unsubscribe(c.Raise());
    };
    EXPECT_EQ(Raise(), (Calls{"A", "B", "C"}));
    EXPECT_EQ(Raise(), (Calls{"A"}));
    EXPECT_EQ(channel.SubscriptionCount(), 1u);
}

TEST_F(ChannelTest, SubscribingDuringARaiseTakesEffectFromTheNextRaise) {
    Probe& a = Make("A");
    Probe& late = Make("Late");
    channel.Subscribe(a.Raise());
    a.during = [&] {
        channel.Subscribe(late.Raise());
        a.during = nullptr;
    };
    EXPECT_EQ(Raise(), (Calls{"A"}));
    EXPECT_EQ(Raise(), (Calls{"A", "Late"}));
}

TEST_F(ChannelTest, NestedRaisesEachCallTheSetPresentWhenTheyBegan) {
    Probe& a = Make("A");
    Probe& b = Make("B");
    Probe& c = Make("C");
    Probe& late = Make("Late");
    for (Probe* p : {&a, &b, &c})
        channel.Subscribe(p->Raise());
    int depth = 0;
    a.during = [&] {
        // The outer call of A sees 0 and goes on to raise; the inner call sees 1 and returns,
        // which ends the recursion and leaves depth at 2.
        if (depth++ > 0) return;
        channel.Subscribe(late.Raise());
        channel.Invoke(); // begins after Late joined and before C leaves
    };
    b.during = [&] {
        // B first meets depth 2 in the inner raise and removes C there. The outer B asks again,
        // when C is already gone, and that has no effect.
        if (depth == 2) channel.Unsubscribe(c.Raise());
    };
    // Outer: A, [inner: A, B (drops C), C, Late], B, C (still in the outer set).
    EXPECT_EQ(Raise(), (Calls{"A", "A", "B", "C", "Late", "B", "C"}));
    // Any value above 2 switches both hooks off: A returns at once and B's test for 2 fails, so
    // this raise shows the plain set that remains.
    depth = 5;
    EXPECT_EQ(Raise(), (Calls{"A", "B", "Late"}));
    EXPECT_EQ(channel.SubscriptionCount(), 3u);
}

TEST_F(ChannelTest, DestroyedOwnersAreSkipped) {
    Platform::Engine engine;
    auto& object = engine.scene().CreateObject("Listener");
    struct Counter : Platform::Component {
        void OnRaise() { ++count; }
        int count = 0;
    };
    auto& component = object.AddComponent<Counter>();
    Probe& killer = Make("Killer");
    // Held outside the fixture's list so that the test can free it while the channel still has its
    // subscription.
    auto doomed = std::make_unique<Probe>("Doomed", calls);
    Probe& after = Make("After");

    channel.Subscribe(Action<>::Of(&component, &Counter::OnRaise));
    channel.Subscribe(killer.Raise());
    channel.Subscribe(doomed->Raise());
    channel.Subscribe(after.Raise());
    // Killer frees the next listener's owner while the raise is under way.
    killer.during = [&] { doomed.reset(); };
    EXPECT_EQ(Raise(), (Calls{"Killer", "After"}));
    // Read before the object is destroyed, because the component goes with it.
    EXPECT_EQ(component.count, 1);

    engine.scene().DestroyImmediate(object);
    killer.during = nullptr;
    // Both dead owners are still subscribed, since nothing unsubscribed them; the raise passes
    // over them and reaches the live listeners.
    EXPECT_EQ(Raise(), (Calls{"Killer", "After"}));
}

TEST_F(ChannelTest, ValueChannelsPassTheirValues) {
    Probe& a = Make("A");
    Norvane::Systems::Core::Events::IntEvent ints;
    ints.Subscribe(Action<int>::Of<&Probe::OnInt>(&a));
    ints.Invoke(7);
    // Subscribed in the compile-time form and removed in the run-time form. The later 8 must leave
    // no trace, so the final list has only A:7 from this channel.
    ints.Unsubscribe(Action<int>::Of(&a, &Probe::OnInt));
    ints.Invoke(8);

    Event_T2<int, std::string> pairs;
    pairs.Subscribe(Action<int, std::string>::Of(&a, &Probe::OnPair));
    pairs.Invoke(3, "x");

    Norvane::Systems::Core::Events::StringEvent texts;
    std::string seen;
    texts.Subscribe(Action<std::string>::Of(&a, [&](const std::string& s) { seen = s; }));
    texts.Invoke("hello");

    Norvane::Systems::Core::PopupEvent popup;
    int clicks = 0;
    // This action has no owner, so no object's lifetime limits it. Running the button's action
    // from inside the listener shows that a callback survives being passed as a value.
    popup.Subscribe(Action<std::string, std::string, std::vector<GenericButton>>::Of(
        [&](const std::string& title, const std::string& text, const std::vector<GenericButton>& buttons) {
            calls.push_back(title + "/" + text + "/" + buttons.at(0).text);
            buttons.at(0).action();
        }));
    popup.Invoke("Title", "Body", {GenericButton("OK", Action<>::Of([&] { ++clicks; }))});

    EXPECT_EQ(calls, (Calls{"A:7", "A:3x", "Title/Body/OK"}));
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(clicks, 1);
}

TEST(Action, EqualityOfTheCallableForms) {
    Calls calls;
    Probe owner("Owner", calls);
    auto lambda = Action<>::Of(&owner, [] {});
    EXPECT_EQ(lambda, lambda);
    EXPECT_NE(lambda, Action<>::Of(&owner, [] {})); // a fresh lambda is another action
    void (*free)() = [] {};
    // Two separate actions made from one function pointer are equal because the pointer itself can
    // be compared, unlike two lambdas.
    EXPECT_EQ(Action<>::Of(free), Action<>::Of(free));
    EXPECT_NE(Action<>::Of(free), Action<>::Of(&owner, &Probe::OnRaise));
    EXPECT_FALSE(Action<>());
    EXPECT_TRUE(lambda);

    // An owned lambda dies with its owner.
    int runs = 0;
    auto copy = std::make_unique<Probe>("Gone", calls);
    auto bound = Action<>::Of(copy.get(), [&] { ++runs; });
    bound();
    copy.reset();
    // The action object still exists, but its owner is gone, so the call does nothing and runs
    // stays at 1.
    bound();
    EXPECT_EQ(runs, 1);
}

TEST(Action, MulticastRemoveTakesTheLastOccurrence) {
    Calls calls;
    Probe a("A", calls);
    Probe b("B", calls);
    MulticastAction<> notify;
    notify += Action<>::Of(&a, &Probe::OnRaise);
    notify += Action<>::Of(&b, &Probe::OnRaise);
    notify += Action<>::Of(&a, &Probe::OnRaise);
    // From A, B, A this leaves A, B; taking the first occurrence would leave B, A. A channel's
    // Unsubscribe would have removed both.
    notify -= Action<>::Of(&a, &Probe::OnRaise);
    notify.Invoke();
    EXPECT_EQ(calls, (Calls{"A", "B"}));
    EXPECT_EQ(notify.Count(), 2u);
}

TEST(Action, FireCallsWhatIsPresentInCombinedOrder) {
    using Norvane::Systems::Utility::ActionExtensions;
    Calls calls;
    Probe a("A", calls);
    Probe b("B", calls);

    MulticastAction<> none;
    // Firing something empty must be a quiet no-op. Calling an empty std::function directly would
    // throw std::bad_function_call.
    ActionExtensions::Fire(none);
    ActionExtensions::Fire(Action<int>(), 1);
    ActionExtensions::Fire(std::function<void(int, int, int, int)>(), 1, 2, 3, 4);
    EXPECT_TRUE(calls.empty());

    MulticastAction<> combined;
    combined += Action<>::Of(&b, &Probe::OnRaise);
    combined += Action<>::Of(&a, &Probe::OnRaise);
    ActionExtensions::Fire(combined);
    ActionExtensions::Fire(Action<int>::Of(&a, &Probe::OnInt), 5);
    int sum = 0;
    ActionExtensions::Fire(
        Action<int, int, int, int>::Of([&](int w, int x, int y, int z) { sum = w + x + y + z; }), 1, 2, 3, 4);
    EXPECT_EQ(calls, (Calls{"B", "A", "A:5"}));
    EXPECT_EQ(sum, 10);
}
