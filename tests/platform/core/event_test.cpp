/*
 * Checks how an Event calls operations that components bind by name in describe, and how it treats
 * listeners added in code. The components and the listeners write to one shared journal, so the
 * order of its lines is the order of the calls. Persistent bindings find their operation by name
 * on a component and may carry an argument; runtime listeners are plain callables known by an id.
 * Signal, which has only such callables, is tested for changes made while it runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

struct Target : Behaviour {
    static constexpr std::string_view kTypeName = "Target";
    std::vector<std::string>* journal = nullptr;
    void describe(Reflector& r) override {
        // The lambda reads `journal` when the operation runs, not when it is bound, so the pointer
        // must be set before the first invocation.
        r.bind("Say", [this](const std::string& s) { journal->push_back("bound " + s); });
        r.bind("Count",
               [this](std::int32_t n) { journal->push_back("count " + std::to_string(n)); });
        r.bind("Flag", [this](bool b) { journal->push_back(b ? "flag on" : "flag off"); });
    }
};

// A record an event carries to the operations bound to it.
struct Hit {
    // These defaults are the empty record: an operation called without a Hit writes "hit 0 alive".
    float damage = 0.0f;
    bool dead = false;
};

struct HitTaker : Behaviour {
    static constexpr std::string_view kTypeName = "HitTaker";
    std::vector<std::string>* journal = nullptr;
    void describe(Reflector& r) override {
        r.bind("Take", [this](const Hit& h) {
            journal->push_back(fmt::format("hit {} {}", h.damage, h.dead ? "dead" : "alive"));
        });
        r.bind("Say", [this](const std::string& s) { journal->push_back("said " + s); });
        r.bind("Ping", [this] { journal->push_back("ping"); });
    }
};

class Events : public EngineTest {
protected:
    // Base classes are built before members, so object() and `journal` are ready when this
    // initializer runs.
    Target& target = [this]() -> Target& {
        auto& t = object("T").addComponent<Target>();
        t.journal = &journal;
        return t;
    }();
};

TEST_F(Events, SceneBindingsRunFirstThenRuntimeListenersInOrder) {
    Event<> e;
    // Added before the bindings, yet heard after all three of them: the kind of listener decides
    // before the order of adding does.
    e.addListener([&] { journal.push_back("runtime 1"); });
    e.addPersistent(target, "Say", std::string("hello"));
    e.addPersistent(target, "Count", std::int32_t{3});
    e.addPersistent(target, "Flag", true);
    e.addListener([&] { journal.push_back("runtime 2"); });
    e.invoke();
    EXPECT_THAT(journal,
                ElementsAre("bound hello", "count 3", "flag on", "runtime 1", "runtime 2"));
}

// Bindings without an argument of their own hear the event's record; one with an
// argument keeps it; anything else that calls the operation gives it the empty record.
TEST_F(Events, AnEventOfARecordHandsItToTheOperationsBoundToIt) {
    auto& taker = object("H").addComponent<HitTaker>();
    taker.journal = &journal;
    Event<Hit> e;
    e.addPersistent(taker, "Take");
    e.addPersistent(taker, "Say", std::string("kept"));
    e.addPersistent(taker, "Ping");
    e.addListener([&](Hit h) { journal.push_back(fmt::format("runtime {}", h.damage)); });
    e.invoke(Hit{50.0f, true});
    Event<> plain;
    plain.addPersistent(taker, "Take");
    plain.invoke();
    // An int is not a Hit, so the operation still runs but with the defaults; the 3 does not
    // become damage.
    taker.invokeMethod("Take", Argument{std::int32_t{3}});
    EXPECT_THAT(journal, ElementsAre("hit 50 dead", "said kept", "ping", "runtime 50",
                                     "hit 0 alive", "hit 0 alive"));
}

TEST_F(Events, RemoveAllClearsOnlyTheRuntimeListeners) {
    Event<> e;
    e.addPersistent(target, "Say", std::string("kept"));
    auto id = e.addListener([&] { journal.push_back("removed"); });
    e.addListener([&] { journal.push_back("cleared"); });
    EXPECT_TRUE(e.removeListener(id));
    // An id is good for one removal; using it again changes nothing and returns false.
    EXPECT_FALSE(e.removeListener(id));
    e.invoke();
    e.removeAllListeners();
    e.invoke();
    EXPECT_THAT(journal, ElementsAre("bound kept", "cleared", "bound kept"));
}

TEST_F(Events, ListenersChangedDuringAnInvocationTakeEffectAfterIt) {
    Signal<int> s;
    // Declared ahead of the first listener, which captures it by reference, and given its value
    // before the first invoke.
    ListenerId second = 0;
    s.add([&](int v) {
        journal.push_back("first " + std::to_string(v));
        // Removal counts at once: `second` has not had its turn yet and is skipped even in
        // invoke(1). An added listener waits for the next invocation, so invoke(1) gives "first 1"
        // and invoke(2) gives "first 2", "late 2".
        s.remove(second);
        s.add([&](int w) { journal.push_back("late " + std::to_string(w)); });
    });
    second = s.add([&](int) { journal.push_back("second"); });
    s.invoke(1);
    s.invoke(2);
    EXPECT_THAT(journal, ElementsAre("first 1", "first 2", "late 2"));
}

TEST_F(Events, AnUnknownOperationIsAClearError) {
    Event<> e;
    // A wrong name is accepted here; the operation is looked up when the event is invoked, and
    // that is where it throws.
    e.addPersistent(target, "Nope");
    try {
        e.invoke();
        FAIL();
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "Target on \"T\" has no operation named 'Nope'");
    }
}

}  // namespace
}  // namespace arl::testing
