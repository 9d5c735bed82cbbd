#include "engine/render/SurfacePictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using Pixel = std::uint32_t;

Pixel Premultiplied(Pixel argb) {
  const Pixel a = argb >> 24;
  const auto scale = [a](Pixel channel) { return (channel * a + 127) / 255; };
  return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

// The texel at (x, y); transparent outside the `width` x `height` picture, so the edges fade out.
Pixel Texel(const SDL_Surface& source, int width, int height, int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return static_cast<const Pixel*>(source.pixels)[y * (source.pitch / 4) + x];
}

// Two channels at once (0x00FF00FF lanes) mixed by `weight` out of 256.
Pixel Mix(Pixel a, Pixel b, Pixel weight) {
  const Pixel rb = ((a & 0x00FF00FF) * (256 - weight) + (b & 0x00FF00FF) * weight) >> 8 & 0x00FF00FF;
  const Pixel ag = (((a >> 8) & 0x00FF00FF) * (256 - weight) + ((b >> 8) & 0x00FF00FF) * weight) >> 8 & 0x00FF00FF;
  return rb | (ag << 8);
}

// The x range [from, to) of a row where `start + x * step` stays within [low, high].
void Within(double start, double step, double low, double high, double& from, double& to) {
  if (step == 0) {
    if (start < low || start > high) to = from;
    return;
  }
  double a = (low - start) / step, b = (high - start) / step;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

// A tint and its alpha as factors out of 65536, so a channel is scaled with a multiply and a shift.
struct Tint {
  Pixel alpha, red, green, blue;

  explicit Tint(Color color)
      : alpha(Factor(color.a)), red(Factor(color.r * color.a)), green(Factor(color.g * color.a)),
        blue(Factor(color.b * color.a)) {}
  bool IsNone() const { return alpha == 65536 && red == 65536 && green == 65536 && blue == 65536; }

 private:
  static Pixel Factor(float value) { return static_cast<Pixel>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65536)); }
};

// The premultiplied `sample`, tinted, over `under`: what the picture adds plus what it leaves.
Pixel Over(Pixel sample, Pixel under, const Tint& tint) {
  const Pixel alpha = ((sample >> 24) * tint.alpha) >> 16;
  if (alpha == 0) return under;
  const Pixel keep = ((255 - alpha) * 65793) >> 8;  // 0..255 as 0..65536
  const auto channel = [&](int shift, Pixel factor) {
    const Pixel over = (((sample >> shift) & 0xFF) * factor) >> 16;
    return std::min<Pixel>(255, over + ((((under >> shift) & 0xFF) * keep + 32768) >> 16)) << shift;
  };
  return channel(16, tint.red) | channel(8, tint.green) | channel(0, tint.blue);
}

// Over, with the common case of an untinted opaque texel as a plain copy.
void Put(Pixel& out, Pixel sample, const Tint& tint, bool untinted) {
  if (untinted && (sample >> 24) == 0xFF) {
    out = sample & 0xFFFFFF;
  } else {
    out = Over(sample, out, tint);
  }
}

}  // namespace

std::unique_ptr<PicturePixels> MakePicturePixels(SurfacePtr surface) {
  if (!surface) return nullptr;
  SurfacePtr pixels(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!pixels) return nullptr;
  auto source = std::make_unique<PicturePixels>();
  PixelBox opaque{pixels->w, pixels->h, 0, 0};
  for (int y = 0; y < pixels->h; ++y) {
    Pixel* row = static_cast<Pixel*>(pixels->pixels) + y * (pixels->pitch / 4);
    for (int x = 0; x < pixels->w; ++x) {
      row[x] = Premultiplied(row[x]);
      if (row[x] >> 24) opaque = opaque.Union({x, y, x + 1, y + 1});
    }
  }
  source->opaque = opaque.right > opaque.left ? opaque : PixelBox{};
  source->pixels = std::move(pixels);
  return source;
}

void DrawTurned(SDL_Surface* target, const PicturePixels& source, const DrawImage& image, const PixelBox& clip) {
  const SDL_Surface& pixels = *source.pixels;
  const Rect& rect = image.rect;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const int width = std::max(1, static_cast<int>(std::lround(pixels.w * fill)));  // the cut
  const PixelBox shown = source.opaque.Intersect({0, 0, width, pixels.h});
  if (shown.IsEmpty() || rect.w <= 0 || rect.h <= 0) return;

  // A target point p maps into the picture at its centre + R(-angle) (p - centre), scaled.
  const double radians = image.rotation * std::numbers::pi / 180;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  const double scaleX = pixels.w / static_cast<double>(rect.w), scaleY = pixels.h / static_cast<double>(rect.h);
  const double cx = rect.x + rect.w / 2.0, cy = rect.y + rect.h / 2.0;
  // Picture coordinates of a target point, and their step from one pixel of a row to the next.
  const auto pictureAt = [&](double x, double y, double& u, double& v) {
    const double dx = x - cx, dy = y - cy;
    u = (cosA * dx + sinA * dy) * scaleX + pixels.w / 2.0;
    v = (-sinA * dx + cosA * dy) * scaleY + pixels.h / 2.0;
  };
  const double uStep = cosA * scaleX, vStep = -sinA * scaleY;

  // The target box around the turned corners of what shows of the picture.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const double u : {shown.left - 1.0, shown.right + 1.0}) {
    for (const double v : {shown.top - 1.0, shown.bottom + 1.0}) {
      const double dx = (u - pixels.w / 2.0) / scaleX, dy = (v - pixels.h / 2.0) / scaleY;
      const double x = cx + cosA * dx - sinA * dy, y = cy + sinA * dx + cosA * dy;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  const PixelBox box = PixelBox{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))}
                           .Intersect(clip)
                           .Intersect({0, 0, target->w, target->h});
  if (box.IsEmpty()) return;

  const Tint tint(image.color);
  const bool untinted = tint.IsNone();
  const int stride = pixels.pitch / 4;
  const auto* texels = static_cast<const Pixel*>(pixels.pixels);
  constexpr double One = 65536;  // picture coordinates in 16.16 fixed point
  const auto du = static_cast<std::int32_t>(std::lround(uStep * One));
  const auto dv = static_cast<std::int32_t>(std::lround(vStep * One));

  const auto blend = [&](Pixel& out, std::int32_t u, std::int32_t v) {
    const int iu = u >> 16, iv = v >> 16;
    const Pixel fu = static_cast<Pixel>(u >> 8) & 0xFF, fv = static_cast<Pixel>(v >> 8) & 0xFF;
    Pixel t00, t01, t10, t11;
    if (static_cast<unsigned>(iu) < static_cast<unsigned>(width - 1) &&
        static_cast<unsigned>(iv) < static_cast<unsigned>(pixels.h - 1)) {
      const Pixel* at = texels + iv * stride + iu;
      t00 = at[0], t01 = at[1], t10 = at[stride], t11 = at[stride + 1];
    } else {
      t00 = Texel(pixels, width, pixels.h, iu, iv), t01 = Texel(pixels, width, pixels.h, iu + 1, iv);
      t10 = Texel(pixels, width, pixels.h, iu, iv + 1), t11 = Texel(pixels, width, pixels.h, iu + 1, iv + 1);
    }
    if (((t00 | t01 | t10 | t11) >> 24) == 0) return;
    // Flat art is mostly runs of one colour: four equal texels need no mixing.
    const Pixel sample = t00 == t01 && t00 == t10 && t00 == t11 ? t00 : Mix(Mix(t00, t01, fu), Mix(t10, t11, fu), fv);
    Put(out, sample, tint, untinted);
  };

  // Each row's run of pixels that can show the picture, and its picture coordinates at the box's left.
  struct Span {
    int first = 0, last = 0;
    std::int32_t u = 0, v = 0;
  };
  const int columns = box.right - box.left;
  std::vector<Span> spans(static_cast<std::size_t>(box.bottom - box.top));
  for (int y = box.top; y < box.bottom; ++y) {
    double u0 = 0, v0 = 0;
    pictureAt(box.left + 0.5, y + 0.5, u0, v0);
    u0 -= 0.5, v0 -= 0.5;  // texel centres are at half pixels
    double from = 0, to = columns;
    Within(u0, uStep, shown.left - 1.0, shown.right, from, to);
    Within(v0, vStep, shown.top - 1.0, shown.bottom, from, to);
    Span& span = spans[static_cast<std::size_t>(y - box.top)];
    span.first = std::max(0, static_cast<int>(std::floor(from)));
    span.last = std::min(columns, static_cast<int>(std::ceil(to)) + 1);
    span.u = static_cast<std::int32_t>(std::floor(u0 * One));
    span.v = static_cast<std::int32_t>(std::floor(v0 * One));
  }
  // A turned row crosses many rows of the picture. Tiles of the target keep the texels they read
  // within the cache, where whole rows would each fetch them afresh.
  constexpr int TileRows = 16, TileColumns = 64;
  for (int top = 0; top < static_cast<int>(spans.size()); top += TileRows) {
    const int bottom = std::min<int>(top + TileRows, static_cast<int>(spans.size()));
    for (int left = 0; left < columns; left += TileColumns) {
      for (int r = top; r < bottom; ++r) {
        const Span& span = spans[static_cast<std::size_t>(r)];
        const int from = std::max(span.first, left), to = std::min(span.last, left + TileColumns);
        Pixel* row = static_cast<Pixel*>(target->pixels) + (box.top + r) * (target->pitch / 4) + box.left;
        for (int x = from; x < to; ++x) blend(row[x], span.u + x * du, span.v + x * dv);
      }
    }
  }
}

void DrawUnturned(SDL_Surface* target, const PicturePixels& source, const DrawImage& image, const PixelBox& clip) {
  const SDL_Surface& pixels = *source.pixels;
  // Whole pixels, as SDL places a copy: the picture has the rect's size and is not scaled.
  const int left = static_cast<int>(image.rect.x), top = static_cast<int>(image.rect.y);
  const int width = std::max(1, static_cast<int>(std::lround(pixels.w * std::clamp(image.fillAmount, 0.0f, 1.0f))));
  const PixelBox shown = source.opaque.Intersect({0, 0, width, pixels.h});
  const PixelBox box = PixelBox{left + shown.left, top + shown.top, left + shown.right, top + shown.bottom}
                           .Intersect(clip)
                           .Intersect({0, 0, target->w, target->h});
  if (box.IsEmpty()) return;
  const Tint tint(image.color);
  const bool untinted = tint.IsNone();
  for (int y = box.top; y < box.bottom; ++y) {
    const Pixel* from = static_cast<const Pixel*>(pixels.pixels) + (y - top) * (pixels.pitch / 4) - left;
    Pixel* row = static_cast<Pixel*>(target->pixels) + y * (target->pitch / 4);
    for (int x = box.left; x < box.right; ++x) {
      if (from[x] >> 24) Put(row[x], from[x], tint, untinted);
    }
  }
}

}  // namespace engine
