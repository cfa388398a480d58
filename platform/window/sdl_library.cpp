#include "platform/window/sdl_library.h"

#include <dlfcn.h>

#include <fmt/format.h>

namespace arl::window {

namespace {

// The library's run-time name, as Debian's libsdl2 installs it.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library;
    std::string error;  // empty when it loaded
};

Loaded loadOnce() {
    Loaded loaded;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.error = fmt::format("the SDL library ({}) cannot be loaded: install libsdl2-2.0-0",
                                   kLibraryName);
        return loaded;
    }
    SdlLibrary& l = loaded.library;
    // Kept loaded for the rest of the process: its threads and handlers outlive any window.
#define ARL_SDL_FIND(name)                                                                 \
    l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, #name));                     \
    if (!l.name) {                                                                         \
        loaded.error = fmt::format("the SDL library ({}) has no {}", kLibraryName, #name); \
        return loaded;                                                                     \
    }
    ARL_SDL_FUNCTIONS(ARL_SDL_FIND)
#undef ARL_SDL_FIND
    return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::load(std::string& error) {
    static const Loaded loaded = loadOnce();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace arl::window
