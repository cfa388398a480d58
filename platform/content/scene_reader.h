#pragma once

#include "platform/content/content_folder.h"

namespace arl {

// Makes a scene's objects and components from a parsed scene file, in two passes: first
// every object and component, then the fields, so references by path reach any object
// of the scene. False when anything is faulty; the faults go to the file's list.
bool readSceneObjects(ContentFolder& folder, const std::shared_ptr<const ContentFile>& file,
                      Scene& scene, SceneSites* sites);

// Makes one object tree from `node`, an object as a scene file writes it, fields and
// all; references by path reach the objects of the tree, from the root's name
// ("Explosion/Smoke"). The root, or null when anything in the tree is faulty.
SceneObject* readObjectTree(ContentFolder& folder, const ContentNode& node, Scene& scene);

}  // namespace arl
