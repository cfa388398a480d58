#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/content/content_source.h"

namespace arl {

// The kinds of file a content folder holds, each read whole under a cap of its own, so a
// file far larger than any content needs is a fault rather than all the memory there is.
enum class ContentFileKind {
    Build,    // build.json
    Scene,    // scenes/<name>.json
    Asset,    // assets/<path>.json
    Model,    // a .gltf or .glb model, and the buffers and pictures it names beside it
    Picture,  // a sprite's PNG picture
    Sound,    // an audio clip's WAV or Ogg Vorbis file
};

// The most bytes a content file of `kind` may hold.
std::size_t maxContentFileBytes(ContentFileKind kind);

// A content file of `kind` from `source`; when it is larger than its kind may be, the
// reason says so: "it is larger than 16777216 bytes, the most a scene file may hold".
ContentRead readContentFile(const ContentSource& source, const std::string& path,
                            ContentFileKind kind);

}  // namespace arl
