#include "platform/ui/sprite.h"

#include <map>
#include <mutex>

namespace arl {

namespace {

struct Decoded {
    std::string bytes;
    std::weak_ptr<const Picture> picture;
};

}  // namespace

// Pictures are compared by their bytes as well as their path: two content folders may
// hold different files at one path.
std::shared_ptr<const Picture> sharedPicture(const std::string& path, std::string_view bytes,
                                             std::string& error) {
    static std::mutex guard;
    static std::map<std::string, Decoded, std::less<>> decoded;
    const std::lock_guard lock(guard);
    Decoded& entry = decoded[path];
    if (auto kept = entry.picture.lock(); kept && entry.bytes == bytes) return kept;
    auto picture = readPngBytes(bytes, path, error);
    if (!picture) return nullptr;
    auto shared = std::make_shared<const Picture>(std::move(*picture));
    entry = {std::string(bytes), shared};
    return shared;
}

}  // namespace arl
