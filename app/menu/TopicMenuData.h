#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine_object.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/ui/sprite.h"

namespace arl::app {

// A reference to any engine object; used for the scene asset a catalogue entry was
// authored with.
class SceneAssetRef : public RefBase {
public:
    SceneAssetRef() = default;
    explicit SceneAssetRef(EngineObject* object) { assign(object); }

    bool accepts(const EngineObject& /*object*/) const override { return true; }
    std::string_view targetKind() const override { return "Object"; }
};

// Names a scene so that it can be loaded by name at run time. The scene asset is kept
// for authoring tools only; the running app reads the name alone.
class SceneField {
public:
    SceneField() = default;
    explicit SceneField(std::string sceneName, EngineObject* sceneAsset = nullptr)
        : m_SceneAsset(sceneAsset), m_SceneName(std::move(sceneName)) {}

    // The name under which the scene loader knows the scene; "" when none was set.
    const std::string& SceneName() const { return m_SceneName; }

    // The stored fields, for content readers.
    void describe(Reflector& r) {
        r("m_SceneAsset", m_SceneAsset);
        r("m_SceneName", m_SceneName);
    }
    // The scene's name alone, as the field `name` of the record that holds this one.
    void describeName(Reflector& r, std::string_view name) {
        r(name, m_SceneName, Domain::sceneName());
    }

private:
    SceneAssetRef m_SceneAsset;
    std::string m_SceneName;
};

// One entry of a catalogue: a thumbnail and the scene it opens. An entry whose scene
// name is empty is listed but cannot be opened. `TopicName` is stored, never shown.
struct Topic {
    static constexpr std::string_view kRecordName = "Topic";

    Ref<Sprite> TopicImage;
    std::string TopicName;
    SceneField Scene;

    // The entry as a catalogue file writes it: `Scene` is the scene's name.
    void describe(Reflector& r) {
        r("TopicImage", TopicImage);
        r("TopicName", TopicName);
        Scene.describeName(r, "Scene");
    }
};

// One catalogue: a title and its entries in display order. An asset of the engine
// (engine.assets()), shared by every menu that refers to it and never changed at run time.
class TopicMenuData : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "TopicMenuData";

    TopicMenuData() = default;
    TopicMenuData(std::string title, std::vector<Topic> topics)
        : TopicTitle(std::move(title)), Topics(std::move(topics)) {}

    std::string TopicTitle;
    std::vector<Topic> Topics;

    void describe(Reflector& r) {
        r("TopicTitle", TopicTitle);
        r("Topics", Topics);
    }
};

}  // namespace arl::app
