#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

// Two loaded scenes, "Test" then "Topic", objects kept alive and a template, each object
// known by a label ("Shared@Topic" where two share a name).
class EngineFind : public EngineTest {
protected:
    EngineFind() : topic(engine.scenes().createScene("Topic")) {
        SceneObject& canvas = add("Canvas", object("Canvas"));
        SceneObject& panel = add("Panel", object("Panel", &canvas));
        add("Title", object("Title", &panel));
        SceneObject& hidden = add("Hidden", object("Hidden"));
        add("Child", object("Child", &hidden));
        hidden.setActive(false);
        add("Shared@Test", object("Shared"));
        add("Shared@Topic", topic.createObject("Shared"));
        // A root object named like the other scene.
        add("Only", object("Only", &object("Topic")));

        SceneObject& rig = object("Rig");
        add("Camera", object("Camera", &rig));
        engine.keepAlive(rig);

        engine.destroy(object("Doomed"));
        engine.destroy(object("Gone", &canvas));
        engine.templates().createObject("Template");
    }

    SceneObject& add(const std::string& label, SceneObject& o) {
        byLabel[label] = &o;
        return o;
    }
    SceneObject* labelled(const std::string& label) {
        return label.empty() ? nullptr : byLabel.at(label);
    }

    Scene& topic;
    std::map<std::string, SceneObject*> byLabel;
};

TEST_F(EngineFind, PathsFromASceneRootWithOrWithoutInactiveObjects) {
    struct Case {
        const char* path;
        const char* activeOnly;  // the label of what is found, "" for nothing
        const char* any;
    };
    const Case cases[] = {
        {"Canvas", "Canvas", "Canvas"},
        {"Canvas/Panel/Title", "Title", "Title"},
        {"Title", "", ""},  // a plain name is a root object, not one anywhere below
        {"Test/Canvas/Panel", "Panel", "Panel"},
        {"Shared", "Shared@Test", "Shared@Test"},  // scenes in load order
        {"Topic/Shared", "Shared@Topic", "Shared@Topic"},
        {"Topic/Only", "Only", "Only"},  // no such object in scene "Topic": the root's child
        {"Test", "", ""},                // a scene is not an object
        {"Hidden", "", "Hidden"},
        {"Hidden/Child", "", "Child"},
        {"Rig/Camera", "Camera", "Camera"},
        {"Doomed", "", ""},
        {"Canvas/Gone", "", ""},
        {"Template", "", ""},
        {"Nothing", "", ""},
        {"Canvas/Nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(engine.find(c.path), labelled(c.activeOnly));
        EXPECT_EQ(engine.find(c.path, false), labelled(c.any));
    }
}

}  // namespace
}  // namespace arl::testing
