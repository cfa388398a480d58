/*
 * Fills a ContentTypes with what content may use: the component classes a scene can name, the
 * asset kinds, and the checks tied to particular component classes. registerPlatformTypes adds the
 * components first, then the asset kinds, then binds one check to TargetHandler and one to
 * Animator. Both checks report problems through the CheckContext and leave the objects they look
 * at unchanged.
 */
#include <algorithm>

#include <fmt/format.h>

#include "platform/animation/animator.h"
#include "platform/ar/ar_camera.h"
#include "platform/ar/target_handler.h"
#include "platform/ar/virtual_button.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/plane_drag.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scenes/keep_alive.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "platform/video/video_player.h"

namespace arl {

namespace {

// Each animation event of the animator's controller calls an operation that a behaviour
// on the animator's object declares.
void eventsHaveOperations(Animator& animator, CheckContext& check) {
    const AnimatorController* controller = animator.controller();
    // An animator without a controller has no clips to go through, so it passes without a problem.
    if (!controller) return;
    const SceneObject& object = animator.object();
    auto declared = [&object](const std::string& function) {
        return std::any_of(object.components().begin(), object.components().end(),
                           [&function](const auto& c) {
                               // hasMethod is true for a routine as well as for an operation, so
                               // an event may name either. The cast leaves out components that are
                               // not behaviours, even if they declare the name.
                               return dynamic_cast<Behaviour*>(c.get()) && c->hasMethod(function);
                           });
    };
    for (const AnimationClip& clip : controller->clips)
        for (const AnimationEvent& event : clip.events)
            if (!declared(event.function))
                check.problem("controller",
                              fmt::format("clip \"{}\" calls \"{}\" at {} s, which no behaviour "
                                          "on \"{}\" declares",
                                          clip.name, event.function, event.time, object.name()));
}

}  // namespace

// The scene reader looks up a component's "type" in this registry, so a class that is not added is
// reported there as unknown, and the names added here are the ones it can suggest.
void registerPlatformTypes(ContentTypes& types) {
    ComponentRegistry& c = types.components;
    c.add<RectTransform>();
    c.add<Canvas>();
    c.add<CanvasGroup>();
    c.add<Image>();
    c.add<Text>();
    c.add<Button>();
    c.add<ScrollView>();
    c.add<Scrollbar>();
    c.add<VerticalLayoutGroup>();
    c.add<AudioSource>();
    c.add<VideoPlayer>();
    c.add<Renderer>();
    c.add<MeshRenderer>();
    c.add<MeshFilter>();
    c.add<Camera>();
    c.add<Collider>();
    c.add<PlaneDrag>();
    c.add<ArCamera>();
    c.add<TargetHandler>();
    c.add<VirtualButton>();
    c.add<KeepAlive>();
    c.add<Animator>();
    c.add<ParticleSystem>();

    addPlatformAssetKinds(types.assets);

    // An image target found by the tracker loads the scene of its name.
    types.checks.forClass<TargetHandler>([](TargetHandler& target, CheckContext& check) {
        if (!check.sceneInBuild(target.targetName()))
            check.problem(fmt::format("image target \"{}\" has no scene of its name in the build",
                                      target.targetName()));
    });
    types.checks.forClass<Animator>(eventsHaveOperations);
}

}  // namespace arl
