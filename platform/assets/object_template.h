#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/engine_object.h"
#include "platform/core/pending.h"
#include "platform/core/ref.h"

namespace arl {

class Engine;
class SceneObject;

// An object tree kept as an asset. Its objects live in the engine's templates, where
// nothing runs; instantiating copies the tree, and references inside it point at the copies.
class ObjectTemplate : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "ObjectTemplate";

    ObjectTemplate(std::string name, SceneObject& root) : name_(std::move(name)), root_(root) {}

    const std::string& name() const { return name_; }
    // The tree's root, or null once it is gone.
    SceneObject* root() const { return root_.get(); }

private:
    std::string name_;
    WeakHandle<SceneObject> root_;
};

// An instantiation that finishes in a later frame. A routine can wait for it.
class InstantiateOperation : public Pending {
public:
    bool isDone() const override { return done_; }
    // Done without an object: the parent went or no scene was open to put it in.
    bool failed() const { return failed_; }
    // The new object once done, or null before, after a failure, or once it is destroyed.
    SceneObject* result() const { return result_.get(); }

private:
    friend class AssetLoads;

    WeakHandle<ObjectTemplate> template_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    WeakHandle<SceneObject> parent_;
    bool hasParent_ = false;
    std::uint64_t dueFrame_ = 0;
    bool done_ = false;
    bool failed_ = false;
    WeakHandle<SceneObject> result_;
};

// Asynchronous instantiations of object templates. Headless they are paced by frames:
// one asked for in a frame is made at the scene-loading moment (frame step 4) of the
// next frame, whatever moment it was asked in, and its operation is done from then on.
class AssetLoads {
public:
    // Frames from the request to the frame the object is made in.
    static constexpr std::uint64_t kInstantiateFrames = 1;

    explicit AssetLoads(Engine& engine) : engine_(engine) {}

    // A copy of `original` at `position` and `rotation` (world), under `parent` or at
    // the root of the active scene, made kInstantiateFrames frames from now.
    std::shared_ptr<InstantiateOperation> instantiateAsync(ObjectTemplate& original,
                                                           const glm::vec3& position,
                                                           const glm::quat& rotation,
                                                           SceneObject* parent = nullptr);
    // Makes the objects due in this frame; the engine calls it at step 4.
    void advance();
    std::size_t pendingCount() const { return pending_.size(); }

private:
    void finish(InstantiateOperation& op);

    Engine& engine_;
    std::vector<std::shared_ptr<InstantiateOperation>> pending_;
};

// A field naming an object-template asset (in content, the asset's path).
class AssetReference : public Ref<ObjectTemplate> {
public:
    using Ref<ObjectTemplate>::Ref;
    using Ref<ObjectTemplate>::operator=;

    // Starts instantiating the referenced template (AssetLoads::instantiateAsync); throws
    // MissingReferenceError, naming the field, when none is set.
    std::shared_ptr<InstantiateOperation> instantiateAsync(Engine& engine,
                                                           const glm::vec3& position,
                                                           const glm::quat& rotation,
                                                           SceneObject* parent = nullptr) const;
};

}  // namespace arl
