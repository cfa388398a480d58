// A picture file's bytes, as a sprite in the content brings them: the reader either gives
// a whole RGBA picture of the size the file says, or one line saying what is wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/render/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto picture = arl::readPngBytes(bytes, "input.png", error);
    if (!picture) {
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(error));
        return 0;
    }
    ARL_FUZZ_CHECK(picture->width > 0 && picture->height > 0);
    ARL_FUZZ_CHECK(picture->rgba.size() == static_cast<std::size_t>(picture->width) *
                                               static_cast<std::size_t>(picture->height) * 4);
    return 0;
}
