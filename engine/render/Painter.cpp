#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace engine {
namespace {

constexpr int kCornerSegments = 8;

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
  const SDL_FRect rect = ToSdl(command.rect);
  const float radius = std::min({command.cornerRadius, rect.w / 2, rect.h / 2});
  if (radius >= 1) return FillRounded(rect, color, radius);
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(_renderer, &rect);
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
  const float free = rect.w - width;
  const float left = command.align == TextAlign::Left    ? rect.x
                     : command.align == TextAlign::Right ? rect.x + free
                                                         : rect.x + free / 2;
  // Centred vertically while it fits; a taller text starts at the top and runs on below.
  const float top = rect.y + std::max(0.0f, (rect.h - height) / 2);
  const SDL_FRect target{std::round(left), std::round(top), static_cast<float>(width), static_cast<float>(height)};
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

// A fan around the centre through the arcs of the four corners.
void Painter::FillRounded(const SDL_FRect& rect, SDL_Color color, float radius) {
  const SDL_FPoint centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  const SDL_FPoint corners[] = {{rect.x + rect.w - radius, rect.y + rect.h - radius},
                                {rect.x + radius, rect.y + rect.h - radius},
                                {rect.x + radius, rect.y + radius},
                                {rect.x + rect.w - radius, rect.y + radius}};
  std::vector<SDL_Vertex> vertices{{centre, color, {}}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kCornerSegments; ++step) {
      const double angle = (corner + static_cast<double>(step) / kCornerSegments) * std::numbers::pi / 2;
      const SDL_FPoint point{corners[corner].x + radius * static_cast<float>(std::cos(angle)),
                             corners[corner].y + radius * static_cast<float>(std::sin(angle))};
      vertices.push_back({point, color, {}});
    }
  }
  std::vector<int> indices;
  const int rim = static_cast<int>(vertices.size()) - 1;
  for (int i = 0; i < rim; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
  SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::ApplyClip() { SDL_RenderSetClipRect(_renderer, _clips.empty() ? nullptr : &_clips.back()); }

}  // namespace engine
