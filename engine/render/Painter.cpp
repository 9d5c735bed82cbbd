#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace engine {
namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

SDL_FRect ToSdl(const Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

// The pixels whose centres lie inside the rect, so adjacent clips neither overlap nor leave a gap.
SDL_Rect PixelRect(const Rect& rect) {
  const int left = static_cast<int>(std::lround(rect.x));
  const int top = static_cast<int>(std::lround(rect.y));
  return {left, top, static_cast<int>(std::lround(rect.x + rect.w)) - left,
          static_cast<int>(std::lround(rect.y + rect.h)) - top};
}

int Pixels(float length) { return static_cast<int>(std::lround(length)); }

void Tint(SDL_Texture* texture, Color color) {
  const SDL_Color tint = ToSdl(color);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const RenderAssets& assets)
    : _renderer(renderer),
      _sprites(renderer, assets.contentDir),
      _texts(renderer, assets.regularFont, assets.boldFont) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Painter::Paint(const DrawList& list) {
  _clips.clear();
  ApplyClip();
  const SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(_renderer);
  for (const DrawCommand& command : list.commands) {
    std::visit([this](const auto& c) { Draw(c); }, command);
  }
  _sprites.EndFrame();
  _texts.EndFrame();
}

void Painter::Draw(const DrawRect& command) {
  const SDL_Color color = ToSdl(command.color);
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
  const SDL_FRect rect = ToSdl(command.rect);
  const int radius = static_cast<int>(std::min({command.cornerRadius, rect.w / 2, rect.h / 2}));
  if (radius < 1) {
    SDL_RenderFillRectF(_renderer, &rect);
  } else {
    FillRounded(rect, radius);
  }
}

void Painter::Draw(const DrawImage& command) {
  const float fill = std::clamp(command.fillAmount, 0.0f, 1.0f);
  if (fill <= 0 || command.rect.w <= 0 || command.rect.h <= 0) return;
  SDL_Texture* texture = _sprites.Get(command.sprite, Pixels(command.rect.w), Pixels(command.rect.h));
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  // The cut keeps the left part of the picture; it still turns around the whole rect's centre.
  const SDL_Rect source{0, 0, std::max(1, Pixels(width * fill)), height};
  const SDL_FRect target{command.rect.x, command.rect.y, command.rect.w * fill, command.rect.h};
  const SDL_FPoint centre{command.rect.w / 2, command.rect.h / 2};
  Tint(texture, command.color);
  // The software renderer turns pictures through a slow general path, so unturned ones skip it.
  if (std::fmod(command.rotation, 360.0f) == 0) {
    SDL_RenderCopyF(_renderer, texture, &source, &target);
  } else {
    SDL_RenderCopyExF(_renderer, texture, &source, &target, command.rotation, &centre, SDL_FLIP_NONE);
  }
}

void Painter::Draw(const DrawText& command) {
  SDL_Texture* texture = _texts.Get(command);
  if (!texture) return;
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  const Rect& rect = command.rect;
  const float scale = command.shrinkToFit && width > rect.w ? rect.w / static_cast<float>(width) : 1.0f;
  const float drawnWidth = width * scale;
  const float drawnHeight = height * scale;
  const float free = rect.w - drawnWidth;
  const float left = command.align == TextAlign::Left    ? rect.x
                     : command.align == TextAlign::Right ? rect.x + free
                                                         : rect.x + free / 2;
  // Centred vertically while it fits; a taller text starts at the top and runs on below.
  const float top = rect.y + std::max(0.0f, (rect.h - drawnHeight) / 2);
  const SDL_FRect target{std::round(left), std::round(top), drawnWidth, drawnHeight};
  Tint(texture, command.color);
  SDL_RenderCopyF(_renderer, texture, nullptr, &target);
}

void Painter::Draw(const PushClip& command) {
  SDL_Rect clip = PixelRect(command.rect);
  // Disjoint clips leave an empty rect, which SDL honours as "draw nothing".
  if (!_clips.empty() && !SDL_IntersectRect(&_clips.back(), &clip, &clip)) clip = {};
  _clips.push_back(clip);
  ApplyClip();
}

void Painter::Draw(const PopClip&) {
  if (!_clips.empty()) _clips.pop_back();
  ApplyClip();
}

// One-pixel spans for the rows of the rounded bands and a rect between them: they never overlap,
// so a translucent panel blends evenly, and the software renderer fills spans far faster than triangles.
// The edges go to whole pixels first: spans off the grid round apart and leave a seam between them.
void Painter::FillRounded(const SDL_FRect& area, int radius) {
  const float left = std::round(area.x), top = std::round(area.y);
  const SDL_FRect rect{left, top, std::round(area.x + area.w) - left, std::round(area.y + area.h) - top};
  radius = std::min({radius, static_cast<int>(rect.w / 2), static_cast<int>(rect.h / 2)});
  std::vector<SDL_FRect> spans;
  spans.reserve(2 * radius + 1);
  for (int row = 0; row < radius; ++row) {
    const float rise = radius - (row + 0.5f);
    const float inset = radius - std::sqrt(static_cast<float>(radius * radius) - rise * rise);
    spans.push_back({rect.x + inset, rect.y + row, rect.w - 2 * inset, 1});
    spans.push_back({rect.x + inset, rect.y + rect.h - row - 1, rect.w - 2 * inset, 1});
  }
  spans.push_back({rect.x, rect.y + radius, rect.w, rect.h - 2 * radius});
  SDL_RenderFillRectsF(_renderer, spans.data(), static_cast<int>(spans.size()));
}

void Painter::ApplyClip() { SDL_RenderSetClipRect(_renderer, _clips.empty() ? nullptr : &_clips.back()); }

}  // namespace engine
