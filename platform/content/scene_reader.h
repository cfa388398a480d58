#pragma once

#include "platform/content/content_folder.h"

namespace arl {

// Makes a scene's objects and components from a parsed scene file, in two passes: first
// every object and component, then the fields, so references by path reach any object
// of the scene. False when anything is faulty; the faults go to the file's list.
bool readSceneObjects(ContentFolder& folder, const std::shared_ptr<const ContentFile>& file,
                      Scene& scene, SceneSites* sites);

}  // namespace arl
