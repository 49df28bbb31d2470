#include "platform/backend/sdl/window_icon.h"

#include <SDL.h>

#include "platform/render/png.h"

namespace plumage {

bool SetWindowIcon(SDL_Window* window, const std::filesystem::path& path, std::string& error) {
    std::optional<PixelImage> image = LoadPng(path, error);
    if (!image) return false;
    // PixelImage is straight RGBA, which is what SDL wants of an icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height,
                                                              32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace plumage
