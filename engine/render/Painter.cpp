#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace engine {
namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

SDL_FRect ToSdl(const Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

SDL_Rect ToSdl(const PixelBox& box) { return {box.left, box.top, box.right - box.left, box.bottom - box.top}; }

// The pixels whose centres lie inside the rect, so adjacent clips neither overlap nor leave a gap.
PixelBox PixelsInside(const Rect& rect) {
  return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
          static_cast<int>(std::lround(rect.x + rect.w)), static_cast<int>(std::lround(rect.y + rect.h))};
}

// Every pixel an SDL draw into these canvas bounds can touch: SDL cuts float edges to whole pixels
// and filtering may reach one further.
PixelBox Around(float left, float top, float right, float bottom) {
  return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
          static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

PixelBox CanvasBox(const DrawList& list) { return PixelsInside({0, 0, list.canvasWidth, list.canvasHeight}); }

int Pixels(float length) { return static_cast<int>(std::lround(length)); }

bool IsTurned(float rotation) { return std::fmod(rotation, 360.0f) != 0; }

void Tint(SDL_Texture* texture, Color color) {
  const SDL_Color tint = ToSdl(color);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
}

// Where a laid-out text of `width` x `height` pixels goes in its rect.
SDL_FRect TextTarget(const DrawText& command, int width, int height) {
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
  return {std::round(left), std::round(top), drawnWidth, drawnHeight};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const RenderAssets& assets, SDL_Surface* target)
    : _renderer(renderer),
      _target(target),
      _sprites(renderer, assets.contentDir),
      _texts(renderer, assets.regularFont, assets.boldFont) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Painter::Paint(const DrawList& list) {
  const std::vector<PlacedCommand> placed = Place(list);
  _hasLast = false;  // the target's pixels are no longer the last repainted frame
  SDL_RenderSetClipRect(_renderer, nullptr);
  const SDL_Color clear = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(_renderer);
  DrawIn(CanvasBox(list), placed);
  EndFrame();
}

const std::vector<PixelBox>& Painter::Repaint(const DrawList& list) {
  std::vector<PlacedCommand> placed = Place(list);
  const bool sameCanvas = _hasLast && list.canvasWidth == _last.canvasWidth &&
                          list.canvasHeight == _last.canvasHeight && list.clearColor == _last.clearColor;
  const PixelBox canvas = CanvasBox(list);
  _redrawn = sameCanvas ? ChangedBoxes(_lastPlaced, placed) : std::vector<PixelBox>{canvas};
  for (PixelBox& box : _redrawn) {
    box = box.Intersect(canvas);
    if (box.IsEmpty()) continue;
    Fill(box, list.clearColor);
    DrawIn(box, placed);
  }
  std::erase_if(_redrawn, [](const PixelBox& box) { return box.IsEmpty(); });
  _last = list;
  for (PlacedCommand& entry : placed) entry.command = &_last.commands[entry.command - list.commands.data()];
  _lastPlaced = std::move(placed);
  _hasLast = true;
  EndFrame();
  return _redrawn;
}

// Each drawing command with the clip the clip commands before it make; those draw nothing themselves.
std::vector<PlacedCommand> Painter::Place(const DrawList& list) {
  std::vector<PixelBox> clips{CanvasBox(list)};
  std::vector<PlacedCommand> placed;
  placed.reserve(list.commands.size());
  for (const DrawCommand& command : list.commands) {
    if (const auto* push = std::get_if<PushClip>(&command)) {
      clips.push_back(PixelsInside(push->rect).Intersect(clips.back()));
    } else if (std::holds_alternative<PopClip>(command)) {
      if (clips.size() > 1) clips.pop_back();
    } else {
      const PixelBox footprint = std::visit(
          [this](const auto& c) {
            if constexpr (requires { Footprint(c); }) {
              return Footprint(c);
            } else {
              return PixelBox{};
            }
          },
          command);
      placed.push_back({&command, clips.back(), footprint.Intersect(clips.back())});
    }
  }
  return placed;
}

PixelBox Painter::Footprint(const DrawRect& command) {
  const Rect& r = command.rect;
  return Around(r.x, r.y, r.x + r.w, r.y + r.h);
}

PixelBox Painter::Footprint(const DrawImage& command) {
  const Rect& r = command.rect;
  if (command.fillAmount <= 0 || r.w <= 0 || r.h <= 0) return {};
  if (!IsTurned(command.rotation)) return Around(r.x, r.y, r.x + r.w * std::min(command.fillAmount, 1.0f), r.y + r.h);
  // The whole rect turned around its centre holds the turned cut; a pixel more for SDL's rounding.
  const float radians = command.rotation * std::numbers::pi_v<float> / 180;
  const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  const float halfW = (r.w * c + r.h * s) / 2 + 1, halfH = (r.w * s + r.h * c) / 2 + 1;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  return Around(cx - halfW, cy - halfH, cx + halfW, cy + halfH);
}

PixelBox Painter::Footprint(const DrawText& command) {
  SDL_Texture* texture = _texts.Get(command);
  if (!texture) return {};
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  const SDL_FRect target = TextTarget(command, width, height);
  return Around(target.x, target.y, target.x + target.w, target.y + target.h);
}

void Painter::DrawIn(const PixelBox& box, std::span<const PlacedCommand> placed) {
  for (const PlacedCommand& entry : placed) {
    if (!entry.footprint.Overlaps(box)) continue;
    SetClip(entry.clip.Intersect(box));
    std::visit([this](const auto& c) { Draw(c); }, *entry.command);
  }
}

void Painter::Fill(const PixelBox& box, Color color) {
  SetClip(box);
  const SDL_Color fill = ToSdl(color);
  SDL_SetRenderDrawColor(_renderer, fill.r, fill.g, fill.b, fill.a);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);  // the clear colour replaces what was there
  const SDL_Rect rect = ToSdl(box);
  SDL_RenderFillRect(_renderer, &rect);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Painter::SetClip(const PixelBox& box) {
  _clip = box;
  const SDL_Rect clip = ToSdl(box);
  SDL_RenderSetClipRect(_renderer, &clip);
}

void Painter::EndFrame() {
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
  if (_target) {
    if (const PicturePixels* source = _sprites.GetPixels(command.sprite, Pixels(command.rect.w), Pixels(command.rect.h))) {
      SDL_RenderFlush(_renderer);  // what SDL still holds goes under it
      if (IsTurned(command.rotation)) {
        DrawTurned(_target, *source, command, _clip);
      } else {
        DrawUnturned(_target, *source, command, _clip);
      }
      return;
    }
  }
  SDL_Texture* texture = _sprites.Get(command.sprite, Pixels(command.rect.w), Pixels(command.rect.h));
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  // The cut keeps the left part of the picture; it still turns around the whole rect's centre.
  const SDL_Rect source{0, 0, std::max(1, Pixels(width * fill)), height};
  // A picture made at the rect's size in whole pixels is drawn unscaled, so however a redraw clips
  // it, it gives the same pixels; the plain colours stretch.
  const bool madeToSize = width == Pixels(command.rect.w) && height == Pixels(command.rect.h);
  const SDL_FRect target{command.rect.x, command.rect.y, madeToSize ? source.w : command.rect.w * fill,
                         madeToSize ? height : command.rect.h};
  const SDL_FPoint centre{command.rect.w / 2, command.rect.h / 2};
  Tint(texture, command.color);
  // SDL turns pictures through a slow general path, so unturned ones skip it.
  if (!IsTurned(command.rotation)) {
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
  const SDL_FRect target = TextTarget(command, width, height);
  Tint(texture, command.color);
  SDL_RenderCopyF(_renderer, texture, nullptr, &target);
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

}  // namespace engine
