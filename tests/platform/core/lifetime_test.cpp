/*
 * Checks what happens to handles, listeners and connections when the things they depend on go
 * away. Engine.destroy only marks an object, and frames(1) ends the frame and frees it, so many
 * tests look both before and after that call. Listeners write to the journal, which shows who was
 * called and in what order. The later tests change a Signal's list from inside its own listeners,
 * or throw from them, and then check that the list still works. The last test covers require and
 * its error messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/event.h"
#include "platform/core/signal.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifetime : public EngineTest {
protected:
    // A listener that writes `tag` and the value it hears.
    std::function<void(int)> say(const std::string& tag) {
        // `tag` is captured by copy because the listener is called long after the argument has
        // gone.
        return [this, tag](int v) { journal.push_back(tag + " " + std::to_string(v)); };
    }
    // An owner that is gone once the frame has ended.
    SceneObject& doomed(const std::string& name) {
        SceneObject& o = object(name);
        // The object is only marked here, so the returned reference may be used until the next
        // frames() call.
        engine.destroy(o);
        return o;
    }
};

TEST_F(Lifetime, AHandleFollowsItsObjectUntilTheObjectIsFreed) {
    SceneObject& o = object("O");
    const WeakHandle<SceneObject> handle(o);
    const WeakHandle<SceneObject> copy = handle;
    engine.destroy(o);
    EXPECT_EQ(handle.get(), &o) << "destroying waits for the end of the frame";
    frames(1);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(handle.expired());
    EXPECT_FALSE(handle);

    const WeakHandle<SceneObject> never;
    EXPECT_EQ(never.get(), nullptr);
    // Expired means that there was an object and it has been freed. A handle that is empty from
    // the start also gives null but is not expired.
    EXPECT_FALSE(never.expired()) << "never set is not the same as gone";
    EXPECT_FALSE(WeakHandle<SceneObject>(nullptr).expired());
}

TEST_F(Lifetime, AListenerWhoseOwnerIsDestroyedIsNeverCalledNorCounted) {
    Signal<int> s;
    SceneObject& stays = object("Stays");
    s.add(doomed("Gone"), say("gone"));
    s.add(stays, say("stays"));
    s.add(say("ownerless"));
    s.invoke(1);
    EXPECT_EQ(s.count(), 3u) << "the owner is still there until the frame ends";

    frames(1);
    // The dead owner's listener leaves the count without any invocation in between.
    EXPECT_EQ(s.count(), 2u);
    s.invoke(2);
    EXPECT_THAT(journal, ElementsAre("gone 1", "stays 1", "ownerless 1", "stays 2", "ownerless 2"));
}

TEST_F(Lifetime, RemovingAnOwnersListenersLeavesTheOthers) {
    Signal<int> s;
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    s.add(a, say("a1"));
    s.add(b, say("b"));
    s.addOnce(a, say("a2"));
    s.add(say("ownerless"));
    // Both of a's listeners go, the one-shot one included; those of b and of nobody stay. A second
    // call finds none and returns 0.
    EXPECT_EQ(s.removeOwnedBy(a), 2u);
    EXPECT_EQ(s.removeOwnedBy(a), 0u);
    s.invoke(1);
    EXPECT_THAT(journal, ElementsAre("b 1", "ownerless 1"));
}

TEST_F(Lifetime, AConnectionRemovesItsListenerWhenItGoesAway) {
    Signal<int> s;
    {
        // The connection has to be kept in a variable: its destructor removes the listener, here
        // at the closing brace, before invoke(2).
        const Connection scoped = s.connect(say("scoped"));
        EXPECT_TRUE(scoped.connected());
        s.invoke(1);
    }
    s.invoke(2);

    Connection moved = s.connect(say("moved"));
    Connection kept = std::move(moved);
    EXPECT_FALSE(moved.connected());
    moved.disconnect();  // the moved-from one holds nothing
    // Still heard as "moved 3": the listener went over to `kept`, so disconnecting the moved-from
    // connection did not remove it.
    s.invoke(3);
    EXPECT_TRUE(kept.connected());

    // Assigning over a live connection first drops the listener it held, so invoke(4) reaches only
    // the replacement.
    kept = s.connect(say("replacement"));  // the listener it held goes
    s.invoke(4);
    kept.disconnect();
    EXPECT_FALSE(kept.connected());
    s.invoke(5);
    EXPECT_EQ(s.count(), 0u);
    EXPECT_THAT(journal, ElementsAre("scoped 1", "moved 3", "replacement 4"));
}

TEST_F(Lifetime, AConnectionMayOutliveItsSignal) {
    Connection c;
    {
        Signal<int> s;
        c = s.connect(say("x"));
    }
    // The signal was destroyed at the brace above. The connection must notice that, and
    // disconnecting must not touch the dead signal.
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST_F(Lifetime, AOneShotListenerServesOneInvocationEvenWhenItThrowsOrRaisesAgain) {
    Signal<int> s;
    s.addOnce([&](int v) {
        journal.push_back("once " + std::to_string(v));
        // The one-shot listener is already used up when its body runs. The nested raise therefore
        // reaches only the other listener, giving "once 1", "always 10", and then the outer
        // invocation goes on with "always 1".
        if (v == 1) s.invoke(10);  // the nested raise does not reach it again
    });
    s.add(say("always"));
    s.invoke(1);
    s.invoke(2);
    EXPECT_THAT(journal, ElementsAre("once 1", "always 10", "always 1", "always 2"));

    Signal<> t;
    int calls = 0;
    t.addOnce([&] {
        ++calls;
        throw std::runtime_error("faulty");
    });
    EXPECT_THROW(t.invoke(), std::runtime_error);
    // The throwing call used up the listener as well, so this invocation finds nobody to call.
    EXPECT_NO_THROW(t.invoke());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.count(), 0u);
}

TEST_F(Lifetime, ListenersChangedDuringAnInvocationKeepTheListConsistent) {
    Signal<int> s;
    ListenerId self = 0;
    // Removes itself while it runs: what it captured must still be there after.
    self = s.add([&, tag = std::string(64, 's')](int v) {
        s.remove(self);
        // `tag` lives in the closure that was just removed, so the signal must keep a running
        // listener's captures alive until it returns.
        journal.push_back(tag.substr(0, 4) + " " + std::to_string(v));
    });
    s.add([&](int v) {
        // Clearing the list in mid-invocation also stops "skipped", which had not had its turn.
        if (v == 1) s.removeAll();
        journal.push_back("clears " + std::to_string(v));
    });
    s.add(say("skipped"));
    s.invoke(1);
    EXPECT_EQ(s.count(), 0u);
    s.add(say("fresh"));
    s.invoke(2);
    EXPECT_THAT(journal, ElementsAre("ssss 1", "clears 1", "fresh 2"));
}

TEST_F(Lifetime, AnExceptionReachesTheCallerAndLeavesTheListUsable) {
    Signal<int> s;
    s.add([&](int v) {
        journal.push_back("first " + std::to_string(v));
        // A listener added by an invocation that then throws is kept: it is first heard as "added
        // 2". The one added during invoke(2) is not heard in that same invocation.
        s.add(say("added"));
        if (v == 1) throw std::runtime_error("faulty");
    });
    const ListenerId second = s.add(say("second"));
    EXPECT_THROW(s.invoke(1), std::runtime_error);
    // The exception must not leave the signal believing that it is still being invoked, or later
    // changes to the list would never settle.
    EXPECT_TRUE(s.remove(second)) << "removal works after the failed invocation";
    s.invoke(2);
    EXPECT_THAT(journal, ElementsAre("first 1", "first 2", "added 2"));
}

TEST_F(Lifetime, EventsOfferTheSameForTheirRunTimeListeners) {
    Button& button = object("Button").addComponent<Button>();
    SceneObject& menu = doomed("Menu");
    Event<>& click = button.onClick();
    click.addListener(menu, [&] { journal.push_back("menu"); });
    click.addListenerOnce([&] { journal.push_back("once"); });
    Connection scoped = click.connectListener([&] { journal.push_back("scoped"); });
    click.invoke();
    frames(1);
    scoped.disconnect();
    // Nobody is left to hear this click: the menu was freed with the frame, the one-shot listener
    // is used up and the connection is cut.
    click.invoke();
    EXPECT_THAT(journal, ElementsAre("menu", "once", "scoped"));
    EXPECT_EQ(click.runtimeListenerCount(), 0u);
}

class Asker : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Asker";
};

TEST_F(Lifetime, RequireGivesTheComponentOrNamesWhatIsMissing) {
    SceneObject& panel = object("Panel");
    SceneObject& title = object("Title", &panel);
    Image& image = title.addComponent<Image>();
    const Asker& asker = object("Menu").addComponent<Asker>();
    EXPECT_EQ(&title.require<Image>(), &image);
    EXPECT_EQ(&title.require<Image>(asker), &image);

    struct Case {
        // Wrapped in a function so that the loop can run each failing call inside its own try
        // block.
        std::function<void()> require;
        const char* message;
    };
    const Case cases[] = {
        {[&] { title.require<Button>(); },
         "MissingReferenceError: \"Panel/Title\" carries no Button"},
        {[&] { panel.require<Image>(asker); },
         "MissingReferenceError: \"Panel\" carries no Image (needed by Asker on \"Menu\")"},
    };
    for (const auto& c : cases) {
        try {
            c.require();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const MissingReferenceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // No frame is run after this: require refuses a marked component at once, whereas a WeakHandle
    // still gives a marked object until the frame ends.
    engine.destroy(image);
    EXPECT_THROW(title.require<Image>(), MissingReferenceError)
        << "a component waiting to be destroyed no longer counts";
}

}  // namespace
}  // namespace arl::testing
