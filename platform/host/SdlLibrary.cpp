#include "host/SdlLibrary.h"

#include <dlfcn.h>

#include <optional>

#include "base/Log.h"

namespace host {

namespace {

constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

template <class Call>
bool bind(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(::dlsym(library, name));
    if (!call) base::log("window host: {} has no {}", kSdlFile, name);
    return call != nullptr;
}

std::optional<SdlLibrary> loadSdl() {
    // Kept for the life of the process: SDL cannot be unloaded while it runs.
    void* library = ::dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        base::log("window host: SDL2 is not installed ({})", reason ? reason : "?");
        return std::nullopt;
    }
    SdlLibrary sdl{};
    const bool bound = bind(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
                       bind(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                       bind(library, "SDL_GetError", sdl.GetError) &&
                       bind(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
                       bind(library, "SDL_CreateWindow", sdl.CreateWindow) &&
                       bind(library, "SDL_DestroyWindow", sdl.DestroyWindow) &&
                       bind(library, "SDL_GetWindowSize", sdl.GetWindowSize) &&
                       bind(library, "SDL_CreateRenderer", sdl.CreateRenderer) &&
                       bind(library, "SDL_DestroyRenderer", sdl.DestroyRenderer) &&
                       bind(library, "SDL_CreateTexture", sdl.CreateTexture) &&
                       bind(library, "SDL_DestroyTexture", sdl.DestroyTexture) &&
                       bind(library, "SDL_UpdateTexture", sdl.UpdateTexture) &&
                       bind(library, "SDL_RenderClear", sdl.RenderClear) &&
                       bind(library, "SDL_RenderCopy", sdl.RenderCopy) &&
                       bind(library, "SDL_RenderPresent", sdl.RenderPresent) &&
                       bind(library, "SDL_WaitEventTimeout", sdl.WaitEventTimeout) &&
                       bind(library, "SDL_PollEvent", sdl.PollEvent) &&
                       bind(library, "SDL_StartTextInput", sdl.StartTextInput) &&
                       bind(library, "SDL_StopTextInput", sdl.StopTextInput) &&
                       bind(library, "SDL_SetTextInputRect", sdl.SetTextInputRect);
    if (!bound) return std::nullopt;
    return sdl;
}

}  // namespace

const SdlLibrary* SdlLibrary::load() {
    static const std::optional<SdlLibrary> sdl = loadSdl();
    return sdl ? &*sdl : nullptr;
}

}  // namespace host
