/*
 * Opens the SDL2 shared library at run time and binds each SDL entry point the window host calls
 * into an SdlLibrary table of function pointers. load() gives that table, or null when the library
 * is missing or any symbol fails to bind.
 */
#include "host/SdlLibrary.h"

#include <optional>

#include "base/LoadedLibrary.h"
#include "base/Log.h"

namespace host {

namespace {

constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

std::optional<SdlLibrary> loadSdl() {
    const base::LoadedLibrary library(kSdlFile);
    if (!library.isOpen()) {
        base::log("window host: SDL2 is not installed ({})", library.error());
        return std::nullopt;
    }
    // The lambda logs the missing symbol by name and returns whether the pointer is set, so the &&
    // chain stops at the first gap and logs only that one.
    const auto bind = [&](const char* name, auto& call) {
        if (!library.bind(name, call)) base::log("window host: {} has no {}", kSdlFile, name);
        return call != nullptr;
    };
    SdlLibrary sdl{};
    const bool bound =
        bind("SDL_InitSubSystem", sdl.InitSubSystem) && bind("SDL_QuitSubSystem", sdl.QuitSubSystem) &&
        bind("SDL_GetError", sdl.GetError) &&
        bind("SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
        bind("SDL_CreateWindow", sdl.CreateWindow) && bind("SDL_DestroyWindow", sdl.DestroyWindow) &&
        bind("SDL_GetWindowSize", sdl.GetWindowSize) && bind("SDL_CreateRenderer", sdl.CreateRenderer) &&
        bind("SDL_DestroyRenderer", sdl.DestroyRenderer) && bind("SDL_CreateTexture", sdl.CreateTexture) &&
        bind("SDL_DestroyTexture", sdl.DestroyTexture) && bind("SDL_UpdateTexture", sdl.UpdateTexture) &&
        bind("SDL_RenderClear", sdl.RenderClear) && bind("SDL_RenderCopy", sdl.RenderCopy) &&
        bind("SDL_RenderPresent", sdl.RenderPresent) && bind("SDL_WaitEventTimeout", sdl.WaitEventTimeout) &&
        bind("SDL_PollEvent", sdl.PollEvent) && bind("SDL_PushEvent", sdl.PushEvent) &&
        bind("SDL_StartTextInput", sdl.StartTextInput) && bind("SDL_StopTextInput", sdl.StopTextInput) &&
        bind("SDL_SetTextInputRect", sdl.SetTextInputRect);
    if (!bound) return std::nullopt;
    return sdl;
}

}  // namespace

const SdlLibrary* SdlLibrary::load() {
    // A function-local static loads once, with thread-safe initialization. Later calls return the
    // same table, and a failure is cached too.
    static const std::optional<SdlLibrary> sdl = loadSdl();
    return sdl ? &*sdl : nullptr;
}

}  // namespace host
