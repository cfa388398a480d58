#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace arl::window {

// The SDL library, loaded when a window is first wanted: a program that never opens one
// neither links it nor needs it installed. Each member is the library's function of that
// name.
struct SdlLibrary {
#define ARL_SDL_FUNCTIONS(X)       \
    X(SDL_Init)                    \
    X(SDL_Quit)                    \
    X(SDL_GetError)                \
    X(SDL_SetHint)                 \
    X(SDL_GetCurrentVideoDriver)   \
    X(SDL_GetDesktopDisplayMode)   \
    X(SDL_CreateWindow)            \
    X(SDL_DestroyWindow)           \
    X(SDL_SetWindowSize)           \
    X(SDL_GetWindowSize)           \
    X(SDL_SetWindowFullscreen)     \
    X(SDL_GetWindowFlags)          \
    X(SDL_GetWindowID)             \
    X(SDL_GL_SetAttribute)         \
    X(SDL_GL_CreateContext)        \
    X(SDL_GL_DeleteContext)        \
    X(SDL_GL_MakeCurrent)          \
    X(SDL_GL_SetSwapInterval)      \
    X(SDL_GL_SwapWindow)           \
    X(SDL_GL_GetDrawableSize)      \
    X(SDL_PollEvent)               \
    X(SDL_GetPerformanceCounter)   \
    X(SDL_GetPerformanceFrequency) \
    X(SDL_Delay)                   \
    X(SDL_NumSensors)              \
    X(SDL_SensorGetDeviceType)     \
    X(SDL_SensorOpen)              \
    X(SDL_SensorClose)             \
    X(SDL_SensorGetData)
#define ARL_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    ARL_SDL_FUNCTIONS(ARL_SDL_MEMBER)
#undef ARL_SDL_MEMBER

    // The library with every function found; null, with `error` naming what is missing,
    // when it cannot be loaded. Loaded once; later calls give the same one.
    static const SdlLibrary* load(std::string& error);
};

}  // namespace arl::window
