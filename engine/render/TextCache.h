#pragma once
// Laid-out texts as white textures of one SDL renderer (tinted when drawn), and the fonts they
// need by size and weight.

#include <compare>
#include <filesystem>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path regularFont, std::filesystem::path boldFont);

  // `text` wrapped at its rect's width with its lines aligned; null when it cannot be drawn.
  SDL_Texture* Get(const DrawText& text);
  void EndFrame();

 private:
  // SDL_ttf counts its users; the session must outlive every font.
  struct TtfSession {
    TtfSession();
    ~TtfSession();
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    bool started;
  };
  struct FontKey {
    int pixels = 0;
    bool bold = false;
    auto operator<=>(const FontKey&) const = default;
  };
  struct TextKey {
    std::string text;
    FontKey font;
    int wrapWidth = 0;  // 0: only at line breaks
    TextAlign align = TextAlign::Left;
    auto operator<=>(const TextKey&) const = default;
  };

  FontPtr OpenFont(FontKey key) const;
  TexturePtr Layout(const TextKey& key);

  TtfSession _ttf;
  SDL_Renderer* _renderer;
  std::filesystem::path _regularFont;
  std::filesystem::path _boldFont;
  FrameCache<FontKey, FontPtr> _fonts;
  FrameCache<TextKey, TexturePtr> _textures;
};

}  // namespace engine
