#include "platform/ui/sprite.h"

#include <map>
#include <mutex>

namespace arl {

namespace {

struct Decoded {
    std::string bytes;
    std::weak_ptr<const Picture> picture;
    std::string error;  // why the bytes are no picture the engine takes, when they are not
};

}  // namespace

// Pictures are compared by their bytes as well as their path: two content folders may
// hold different files at one path. A file that could not be decoded is remembered as one
// that could, so sprites naming it try once.
std::shared_ptr<const Picture> sharedPicture(const std::string& path, std::string_view bytes,
                                             std::string& error) {
    static std::mutex guard;
    static std::map<std::string, Decoded, std::less<>> decoded;
    const std::lock_guard lock(guard);
    Decoded& entry = decoded[path];
    if (entry.bytes == bytes) {
        if (!entry.error.empty()) {
            error = entry.error;
            return nullptr;
        }
        if (auto kept = entry.picture.lock()) return kept;
    }
    auto picture = readPngBytes(bytes, path, error);
    if (!picture) {
        entry = {std::string(bytes), {}, error};
        return nullptr;
    }
    auto shared = std::make_shared<const Picture>(std::move(*picture));
    entry = {std::string(bytes), shared, {}};
    return shared;
}

}  // namespace arl
