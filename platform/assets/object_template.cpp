/*
 * Defers the copying of object templates to a later frame. instantiateAsync() records a request as
 * an operation shared by the caller and the pending list; advance() walks that list and hands each
 * operation whose frame has come to finish(), which makes the copy or logs why it could not.
 * Template and parent are held by weak handles, so either may go away while the request waits.
 */
#include "platform/assets/object_template.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl {

std::shared_ptr<InstantiateOperation> AssetLoads::instantiateAsync(ObjectTemplate& original,
                                                                   const glm::vec3& position,
                                                                   const glm::quat& rotation,
                                                                   SceneObject* parent) {
    auto op = std::make_shared<InstantiateOperation>();
    op->template_ = WeakHandle<ObjectTemplate>(original);
    op->position_ = position;
    op->rotation_ = rotation;
    op->parent_ = WeakHandle<SceneObject>(parent);
    // A handle whose object is gone reads as null, just as one never set, so this flag lets
    // finish() tell a lost parent from a request for the scene root.
    op->hasParent_ = parent != nullptr;
    op->dueFrame_ = engine_.time().frameCount + kInstantiateFrames;
    pending_.push_back(op);
    return op;
}

void AssetLoads::advance() {
    if (pending_.empty()) return;
    const std::uint64_t frame = engine_.time().frameCount;
    // Behaviours woken by one instantiation may ask for more; those join the list
    // behind this walk and are due later anyway.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i]->dueFrame_ <= frame) finish(*pending_[i]);
    // finish() marks failed operations done as well, so they leave the list too.
    std::erase_if(pending_, [](const auto& op) { return op->done_; });
}

// `op` refers to the shared operation and not to a slot of pending_, so it stays valid if
// instantiating adds requests and the vector grows.
void AssetLoads::finish(InstantiateOperation& op) {
    op.done_ = true;
    const ObjectTemplate* original = op.template_.get();
    const SceneObject* root = original ? original->root() : nullptr;
    SceneObject* parent = op.parent_.get();
    std::string fault;
    if (!root)
        fault = "the template is gone";
    else if (op.hasParent_ && (!parent || parent->isDestroyPending()))
        fault = "its parent was destroyed first";
    if (fault.empty()) {
        try {
            op.result_ = WeakHandle<SceneObject>(
                engine_.instantiate(*root, op.position_, op.rotation_, parent));
            return;
        } catch (const std::exception& e) {
            fault = e.what();
        }
    }
    op.failed_ = true;
    engine_.log().error(fmt::format("instantiateAsync of \"{}\" failed: {}",
                                    original ? original->name() : "", fault));
}

std::shared_ptr<InstantiateOperation> AssetReference::instantiateAsync(Engine& engine,
                                                                       const glm::vec3& position,
                                                                       const glm::quat& rotation,
                                                                       SceneObject* parent) const {
    return engine.assetLoads().instantiateAsync(get(), position, rotation, parent);
}

}  // namespace arl
