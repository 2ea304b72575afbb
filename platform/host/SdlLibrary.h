#pragma once
// SDL2, mapped when the first window opens. A headless run (the screenshot
// tour, a timed start, the tests' programs) never needs it, and it brings
// some fifty libraries of its own: sound, X11, Wayland and more.

#include <SDL.h>

namespace host {

struct SdlLibrary {
    // The library's calls, or nullptr (the reason logged) when it cannot be loaded.
    static const SdlLibrary* load();

    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_PushEvent) PushEvent;
    decltype(&SDL_StartTextInput) StartTextInput;
    decltype(&SDL_StopTextInput) StopTextInput;
    decltype(&SDL_SetTextInputRect) SetTextInputRect;
};

}  // namespace host
