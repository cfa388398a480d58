#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_types.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/loop/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace arl::testing {

// A behaviour with a field of every kind content can set.
class Sample : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Sample";

    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<Image> picture;
    Ref<SceneObject> target;
    Ref<AudioClip> clip;
    Event<> onDone;
    std::vector<Ref<SceneObject>> items;
    std::vector<float> weights;
    int pings = 0;

    void describe(Reflector& r) override {
        r("flag", flag);
        r("count", count);
        r("speed", speed);
        r("label", label);
        r("size", size);
        r("offset", offset);
        r("tint", tint);
        r("turn", turn);
        r("picture", picture);
        r("target", target);
        r("clip", clip);
        r("onDone", onDone);
        r("items", items);
        r("weights", weights, Domain::notNegative());
        r.bind("Ping", [this] { ++pings; });
        r.bind("Add", [this](std::int32_t n) { pings += n; });
    }
};

// A start-up scene's loader: loads `sceneToLoad` in single mode when it starts. Its mask
// and speed are there for content to set and for the tests to read back.
class SceneLoader : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SceneLoader";

    std::string sceneToLoad;
    Ref<Image> loadingMask;
    float loadingSpeed = 0.0f;

    void Start() override { engine().scenes().loadSceneAsync(sceneToLoad, LoadSceneMode::Single); }
    void describe(Reflector& r) override {
        r("sceneToLoad", sceneToLoad, Domain::sceneName());
        r("loadingMask", loadingMask);
        r("loadingSpeed", loadingSpeed, Domain::notNegative());
    }
};

// An asset of a kind of its own, made of entries that name a sprite and a scene:
//   {"kind": "Catalogue", "title": "Sciences",
//    "topics": [{"image": "menu/heat", "name": "Heat", "scene": "Thermometer"}]}
class Catalogue : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Catalogue";

    struct Topic {
        Ref<Sprite> image;
        std::string name;
        std::string scene;
    };

    Catalogue(std::string t, std::vector<Topic> list)
        : title(std::move(t)), topics(std::move(list)) {}

    std::string title;
    std::vector<Topic> topics;
};

// A string member; "" when it is absent (a value of another kind is a fault at it).
inline std::string textOf(const ContentNode& node) {
    return node.exists() ? node.readString().value_or("") : "";
}

inline Catalogue::Topic readTopic(AssetReadContext& ctx, const ContentNode& entry) {
    entry.rejectUnknownMembers({"image", "name", "scene"}, "a topic", "member");
    Catalogue::Topic topic;
    if (const ContentNode image = entry["image"]; !image.isNull())
        topic.image = ctx.asset<Sprite>(image);
    topic.name = textOf(entry["name"]);
    topic.scene = textOf(entry["scene"]);
    if (!topic.scene.empty()) ctx.sceneName(entry["scene"], topic.scene);
    return topic;
}

inline void readCatalogue(AssetReadContext& ctx) {
    ctx.members({"title", "topics"});
    std::vector<Catalogue::Topic> topics;
    if (const ContentNode list = ctx["topics"]; list.exists() && list.expectArray()) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].expectObject()) topics.push_back(readTopic(ctx, list[i]));
    }
    ctx.create<Catalogue>(textOf(ctx["title"]), std::move(topics));
}

// The platform's types and the tests' own: no app class is needed to read content.
inline std::shared_ptr<ContentTypes> testTypes() {
    auto types = std::make_shared<ContentTypes>();
    registerPlatformTypes(*types);
    types->components.add<Sample>();
    types->components.add<SceneLoader>();
    types->assets.add<Catalogue>(readCatalogue);
    return types;
}

inline std::vector<std::string> texts(const ContentErrors& errors) {
    std::vector<std::string> out;
    for (const auto& e : errors.list()) out.push_back(e.text());
    return out;
}

inline std::filesystem::path fixtureFolder(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// An engine and a content folder held in memory: a build with one scene "S" read from
// scenes/S.json, and an audio clip asset "audio/music".
class ContentTest : public ::testing::Test {
protected:
    ContentTest() { engine.log().keepInMemory(); }

    std::map<std::string, std::string> files{
        {"build.json", R"({"scenes": [{"name": "S", "loadFrames": 2}]})"},
        {"assets/audio/music.json", R"({"kind": "AudioClip", "length": 93.5})"},
    };

    ContentFolder& folder() {
        if (!folder_)
            folder_ = std::make_shared<ContentFolder>(engine, testTypes(),
                                                      std::make_shared<MemorySource>(files));
        return *folder_;
    }
    std::shared_ptr<ContentFolder> sharedFolder() {
        folder();
        return folder_;
    }

    // Reads scenes/S.json into a scene of its own; the faults read go to `errors`.
    bool readS(Scene& scene) {
        auto build = folder().readBuild(errors);
        if (!build) return false;
        return folder().readScene(build->front(), scene, errors);
    }

    Engine engine;
    ContentErrors errors;

private:
    std::shared_ptr<ContentFolder> folder_;
};

}  // namespace arl::testing
