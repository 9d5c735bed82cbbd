/*
 * Lays out text with SDL_ttf and keeps the resulting textures and the opened fonts in two frame
 * caches. Get reduces a text to the values that affect its layout; on a miss Layout fetches the
 * font, opening it if needed, renders the lines and uploads them. EndFrame has to reach both
 * caches.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextCache::TtfSession::TtfSession() : started(TTF_Init() == 0) {
  if (!started) Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
}

// TTF_Quit balances a successful TTF_Init only, so a failed start is not counted down.
TextCache::TtfSession::~TtfSession() {
  if (started) TTF_Quit();
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path regularFont, std::filesystem::path boldFont)
    : _renderer(renderer),
      _regularFont(std::move(regularFont)),
      _boldFont(std::move(boldFont)) {}

SDL_Texture* TextCache::Get(const DrawText& text) {
  if (text.text.empty()) return nullptr;
  // Rounding lets nearly equal sizes share a texture: 17.6 and 18.2 both become 18, and 0.3 is
  // raised to 1. Position is left out of the key, so moving a text needs no new layout.
  const TextKey key{text.text, {std::max(1, static_cast<int>(std::lround(text.fontSize))), text.bold},
                    text.shrinkToFit ? 0 : std::max(0, static_cast<int>(std::lround(text.rect.w))), text.align};
  return _textures.Get(key, [&] { return Layout(key); });
}

void TextCache::EndFrame() {
  _textures.EndFrame();
  _fonts.EndFrame();
}

FontPtr TextCache::OpenFont(FontKey key) const {
  const std::filesystem::path& file = key.bold ? _boldFont : _regularFont;
  FontPtr font(TTF_OpenFont(file.c_str(), key.pixels));
  if (!font) Log::Error("Font not loaded: " + file.string() + " (" + TTF_GetError() + ")");
  return font;
}

TexturePtr TextCache::Layout(const TextKey& key) {
  TTF_Font* font = _fonts.Get(key.font, [&] { return OpenFont(key.font); });
  if (!font) return nullptr;
  // Alignment is a setting of the font, which texts of different alignments share, so it is set
  // again before each rendering.
  TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
  const SDL_Color white{255, 255, 255, 255};
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, key.wrapWidth));
  TexturePtr texture(surface ? SDL_CreateTextureFromSurface(_renderer, surface.get()) : nullptr);
  if (!texture) {
    Log::Error("Text not drawn: \"" + key.text + "\" (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine
