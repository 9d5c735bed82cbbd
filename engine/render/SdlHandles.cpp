/*
 * Gives each SDL handle type its matching release call; unique_ptr invokes these only for a
 * non-null pointer, so none of them checks for null.
 */
#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

void SdlDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDeleter::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

}  // namespace engine
