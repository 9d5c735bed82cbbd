/*
 * Draws short command lists with a software renderer and reads the canvas back pixel by pixel, so
 * layout, blending, clipping, turning, text and pictures are judged by what lands on the canvas.
 * The shared fixture writes its pictures into a temporary folder, and the renderer loads them from
 * there by relative path. Text is judged by the bounds and mask of its inked pixels, which needs a
 * black background. Later tests draw one frame over another and compare the result with the same
 * frame drawn by a new renderer. The last ones open a window on a driver that needs no display.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

constexpr Color kBlack = Color::Rgba(0, 0, 0);
constexpr Color kRed = Color::Rgba(255, 0, 0);
constexpr Color kGreen = Color::Rgba(0, 255, 0);
constexpr Color kBlue = Color::Rgba(0, 0, 255);
constexpr Color kWhite = Color::Rgba(255, 255, 255);
constexpr Color kMagenta = Color::Rgba(255, 0, 255);

std::string Rgb(Color c) {
  return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
         std::to_string(std::lround(c.b * 255));
}

// Allows three steps of 255 in each channel, so that rounding in blending does not matter: half
// red over black may come out as 127 or 128. Alpha is not compared.
bool Near(Color a, Color b) {
  constexpr float tolerance = 3 / 255.0f;
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The clear colour is black because InkOf counts each pixel that is not black as drawn.
DrawList Frame(std::vector<DrawCommand> commands, float width = 400, float height = 400) {
  return DrawList{width, height, kBlack, std::move(commands)};
}

using SurfaceHandle = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Converts a copy to RGBA32 first, so the bytes lie in the order red, green, blue, alpha whatever
// format the PNG was loaded in. Rows are stepped by pitch, which is in bytes and may be wider than
// four times the width. The point must lie within the surface.
Color PixelOf(SDL_Surface* surface, int x, int y) {
  SurfaceHandle rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  return Color::Rgba(pixel[0], pixel[1], pixel[2]);
}

// Content made for the tests: a 100 x 100 picture red in its top-left quarter and blue elsewhere,
// a small white one, a green SVG square and a green SVG disc.
class RendererTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the renderer is given the folder while it has
  // none of these pictures. They only have to be there by the first Render.
  RendererTest() {
    SurfaceHandle quadrant(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    // A null rect fills the whole surface. Blue goes first and the red quarter over it; the other
    // way round nothing red would be left.
    SDL_FillRect(quadrant.get(), nullptr, SDL_MapRGBA(quadrant->format, 0, 0, 255, 255));
    // With just one quarter different, each quarter turn of the picture looks different from the
    // others.
    const SDL_Rect topLeft{0, 0, 50, 50};
    SDL_FillRect(quadrant.get(), &topLeft, SDL_MapRGBA(quadrant->format, 255, 0, 0, 255));
    IMG_SavePNG(quadrant.get(), (content / "Quadrant.png").c_str());

    // White times a tint is the tint itself, so a test can expect the exact colour it passed in.
    SurfaceHandle white(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    IMG_SavePNG(white.get(), (content / "White.png").c_str());

    // An ofstream does not create folders, so this one has to exist before the SVG files are
    // opened.
    std::filesystem::create_directories(content / "Icons");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    std::ofstream(content / "Icons/Green.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        << R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    // The disc touches the edges of its view box but leaves the corners empty, which gives a
    // curved edge to check for sharpness.
    std::ofstream(content / "Icons/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        << R"(<circle cx="5" cy="5" r="5" fill="#00ff00"/></svg>)";
  }

  // The bounds of every pixel that differs from the black background, and how many there are.
  struct Ink {
    int count = 0;
    // The limits start beyond any canvas, so the first inked pixel sets all four. With no ink they
    // keep these values, so the bounds mean something only when count is above zero.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    float maxRed = 0, maxGreen = 0;
    // One entry for each pixel scanned, row by row, so two texts drawn on the same canvas size can
    // be compared by shape.
    std::vector<bool> mask;
  };
  // Reads whatever frame the renderer drew last. Rows above fromRow are skipped, but top and
  // bottom stay in canvas coordinates. The comparison with black is exact, so even a faint
  // smoothed edge counts as ink.
  Ink InkOf(int fromRow = 0) const {
    Ink ink;
    for (int y = fromRow; y < renderer.Height(); ++y) {
      for (int x = 0; x < renderer.Width(); ++x) {
        const Color pixel = renderer.PixelAt(x, y);
        const bool inked = pixel != kBlack;
        ink.mask.push_back(inked);
        if (!inked) continue;
        ++ink.count;
        ink.maxRed = std::max(ink.maxRed, pixel.r);
        ink.maxGreen = std::max(ink.maxGreen, pixel.g);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }
  // Draws the text alone on a 600 x 300 canvas and measures it. The frame stays in the renderer,
  // so a following InkOf with a row measures part of the same text.
  Ink InkOf(const DrawText& text) {
    renderer.Render(Frame({text}, 600, 300));
    return InkOf();
  }

  // Declared before the renderer, which is initialised from its path. Members are destroyed in
  // reverse order, so the folder also outlives the renderer.
  TempDir content;
  SoftwareRenderer renderer{RenderAssets{content.Path()}};
};

TEST_F(RendererTest, DrawsEachCommandWhereItBelongs) {
  // Points lie a few pixels away from an edge, where smoothing cannot change them: for a rect from
  // x 100 to 200, 196 must be inside and 204 outside.
  struct Probe {
    int x, y;
    Color expected;
  };
  struct Case {
    std::string name;
    std::vector<DrawCommand> commands;
    std::vector<Probe> probes;
  };
  const Sprite quadrant{"Quadrant.png"};
  const Sprite white{"White.png"};
  // Nested clips 0-200 and 100-400 leave x 100-200, so 150 is red while 50 and 250 stay black;
  // after one pop the first clip holds again and 50 turns blue. The disjoint case ends with both
  // clips still pushed, so the next case also needs a frame to start unclipped. For the turned
  // fill, the painted half is x 100-200 before turning; half a turn around x 200 takes it to
  // 200-300, so 250 is red and 150 black.
  for (const Case& c : std::vector<Case>{
           {"a rect fills its area only",
            {DrawRect{{100, 100, 100, 50}, kRed}},
            {{150, 125, kRed}, {196, 146, kRed}, {96, 125, kBlack}, {204, 125, kBlack}, {150, 154, kBlack}}},
           {"half alpha halves a colour",
            {DrawRect{{0, 0, 200, 400}, kRed.WithAlpha(0.5f)}, DrawRect{{200, 0, 200, 400}, kWhite},
             DrawRect{{200, 0, 200, 400}, kBlack.WithAlpha(0.5f)}},
            {{100, 200, Color::Rgba(128, 0, 0)}, {300, 200, Color::Rgba(128, 128, 128)}}},
           {"rounded corners leave the corners out",
            {DrawRect{{100, 100, 200, 200}, kGreen, 50}},
            {{103, 103, kBlack}, {296, 296, kBlack}, {200, 200, kGreen}, {200, 103, kGreen}, {103, 200, kGreen}}},
           {"a clip cuts a rect until it is popped",
            {PushClip{{0, 0, 150, 400}}, DrawRect{{100, 100, 100, 100}, kRed}, PopClip{},
             DrawRect{{100, 300, 100, 50}, kBlue}},
            {{125, 150, kRed}, {175, 150, kBlack}, {175, 325, kBlue}}},
           {"nested clips intersect",
            {PushClip{{0, 0, 200, 400}}, PushClip{{100, 0, 300, 400}}, DrawRect{{0, 0, 400, 300}, kRed}, PopClip{},
             DrawRect{{0, 300, 400, 100}, kBlue}, PopClip{}},
            {{50, 100, kBlack}, {150, 100, kRed}, {250, 100, kBlack}, {50, 350, kBlue}, {250, 350, kBlack}}},
           {"disjoint nested clips show nothing",
            {PushClip{{0, 0, 100, 100}}, PushClip{{200, 200, 100, 100}}, DrawRect{{0, 0, 400, 400}, kRed},
             DrawImage{white, {0, 0, 400, 400}, kRed}, DrawText{"Hidden", {0, 0, 400, 400}, kRed}},
            {{50, 50, kBlack}, {250, 250, kBlack}, {350, 350, kBlack}}},
           {"an image without a sprite shows its colour",
            {DrawImage{{}, {50, 50, 100, 100}, kGreen}},
            {{100, 100, kGreen}, {40, 100, kBlack}}},
           {"a picture takes its tint and the tint's alpha",
            {DrawImage{white, {0, 0, 400, 400}, kGreen.WithAlpha(0.5f)}},
            {{200, 200, Color::Rgba(0, 128, 0)}}},
           {"a picture is stretched over its rect",
            {DrawImage{quadrant, {0, 0, 200, 200}, kWhite}},
            {{50, 50, kRed}, {150, 50, kBlue}, {50, 150, kBlue}, {150, 150, kBlue}, {250, 50, kBlack}}},
           {"a quarter turn clockwise moves the top-left corner to the top-right",
            {DrawImage{quadrant, {0, 0, 200, 200}, kWhite, 90}},
            {{150, 50, kRed}, {50, 50, kBlue}, {50, 150, kBlue}, {150, 150, kBlue}}},
           {"fill amount 0.5 leaves the right half unpainted",
            {DrawImage{white, {0, 0, 200, 100}, kRed, 0, 0.5f}},
            {{10, 50, kRed}, {90, 50, kRed}, {110, 50, kBlack}, {190, 50, kBlack}}},
           {"a turned fill still turns around the whole rect's centre",
            {DrawImage{white, {100, 100, 200, 100}, kRed, 180, 0.5f}},
            {{250, 150, kRed}, {150, 150, kBlack}}},
           {"an SVG picture is rasterised",
            {DrawImage{Sprite{"Icons/Green.svg"}, {100, 100, 200, 200}, kWhite}},
            {{200, 200, kGreen}, {110, 290, kGreen}, {90, 200, kBlack}}},
       }) {
    SCOPED_TRACE(c.name);
    // One renderer serves all the cases, so anything left over from the case before would show at
    // the probes too.
    renderer.Render(Frame(c.commands));
    for (const Probe& probe : c.probes) {
      const Color actual = renderer.PixelAt(probe.x, probe.y);
      // Does not stop at a miss, so a failing case reports each of its wrong points.
      EXPECT_TRUE(Near(actual, probe.expected))
          << "at " << probe.x << "," << probe.y << ": " << Rgb(actual) << ", expected " << Rgb(probe.expected);
    }
  }
}

// A panel shrunk to fit the screen lands off the pixel grid: its rounded bands and its middle must
// still meet, with no row of the background showing through.
TEST_F(RendererTest, ARoundedRectOffThePixelGridHasNoSeams) {
  // The fractions place the edges and the ends of the rounded bands at different offsets within a
  // pixel, where rounding two neighbouring bands apart would open a gap.
  for (const float y : {100.3f, 100.5f, 100.6f, 100.9f}) {
    for (const float height : {86.7f, 87.2f, 90.5f}) {
      SCOPED_TRACE(std::to_string(y) + " + " + std::to_string(height));
      renderer.Render(Frame({DrawRect{{100.4f, y, 200, height}, kGreen, 30}}));
      // Leaves out the rows at the edges, which may be only partly covered. For y 100.5 and height
      // 87.2 the rect ends at 187.7, so rows 102 to 185 are checked.
      for (int row = static_cast<int>(y) + 2; row < static_cast<int>(y + height) - 1; ++row) {
        // Column 200 lies between the rounded corners, which reach in to about 130 on the left and
        // 270 on the right, so each row here must be fully green.
        ASSERT_TRUE(Near(renderer.PixelAt(200, row), kGreen)) << "row " << row;
      }
    }
  }
}

TEST_F(RendererTest, TextInksOnlyItsRectWithItsAlignment) {
  struct Case {
    std::string name;
    DrawText text;
  };
  // The wrapped text names no alignment, so the switch below checks it by the default of DrawText.
  for (const Case& c : std::vector<Case>{
           {"left", DrawText{"Settings", {50, 50, 500, 100}, kRed, 40, TextAlign::Left}},
           {"right, Cyrillic", DrawText{"Настройки", {50, 50, 500, 100}, kRed, 40, TextAlign::Right}},
           {"centred, bold", DrawText{"Язык: Русский", {50, 50, 500, 100}, kRed, 40, TextAlign::Center, true}},
           {"wrapped", DrawText{"Sounds and music are both on", {50, 20, 200, 260}, kRed, 40}},
       }) {
    SCOPED_TRACE(c.name);
    const Ink ink = InkOf(c.text);
    const Rect& rect = c.text.rect;
    // Stops the test when hardly anything was drawn, since the bounds below would then say
    // nothing.
    ASSERT_GT(ink.count, 50);
    EXPECT_GE(ink.left, rect.x);
    // The rect's far edge is exclusive: from x 50 with width 500, the last column that may be
    // inked is 549.
    EXPECT_LT(ink.right, rect.x + rect.w);
    EXPECT_GE(ink.top, rect.y);
    EXPECT_LT(ink.bottom, rect.y + rect.h);
    const float inkCentre = (ink.left + ink.right) / 2.0f;
    // The 10 pixels of slack leave room for the blank space that glyphs carry at their sides.
    switch (c.text.align) {
      case TextAlign::Left: EXPECT_LT(ink.left, rect.x + 10); break;
      case TextAlign::Right: EXPECT_GT(ink.right, rect.x + rect.w - 10); break;
      case TextAlign::Center: EXPECT_NEAR(inkCentre, rect.x + rect.w / 2, 10); break;
    }
    // Smoothed edges are darker than the text colour, so the brightest pixel is the one to
    // compare.
    EXPECT_GT(ink.maxRed, 0.9f) << "text takes its colour";
    // Red blended over black can never gain green, so this one is exact.
    EXPECT_EQ(ink.maxGreen, 0);
  }
  // Every line takes the alignment, not only the block.
  const Ink block = InkOf(DrawText{"Background music\nOn", {50, 50, 500, 200}, kRed, 40, TextAlign::Right});
  // Measures the frame just drawn again, from a little below its middle, so only "On" is left. It
  // has to come before the next text is drawn.
  const Ink lastLine = InkOf((block.top + block.bottom) / 2 + 5);
  EXPECT_GT(lastLine.right, 540);
  // The rect ends at x 550. Were only the block moved right, the short "On" would start at the
  // left end of "Background music", well before 450.
  EXPECT_GT(lastLine.left, 450);
  // The words wrap at 200 pixels and need more than the 40 the rect is tall. Centred vertically,
  // the first line would begin above row 100.
  EXPECT_GE(InkOf(DrawText{"Sounds and music are both on", {50, 100, 200, 40}, kRed, 40}).top, 100)
      << "a text taller than its rect starts at the top";
  const Ink wrapped = InkOf(DrawText{"Sounds and music are both on", {50, 20, 200, 260}, kRed, 40});
  // One line at size 40 cannot ink 80 rows, so this needs at least two lines.
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 40) << "a long text wraps onto more lines";
}

TEST_F(RendererTest, AShrinkToFitTextStaysOnOneLineWithinItsRect) {
  DrawText amount{"1234567890", {50, 100, 120, 60}, kRed, 40};
  amount.shrinkToFit = true;
  const Ink shrunk = InkOf(amount);
  // With no ink the bounds keep their starting values and some of the checks below would pass by
  // accident, so the test stops here.
  ASSERT_GT(shrunk.count, 20);
  EXPECT_GE(shrunk.left, 50);
  EXPECT_LT(shrunk.right, 50 + 120);
  EXPECT_LT(shrunk.bottom - shrunk.top, 40) << "one line, smaller than the font";

  // Only the width changes and shrinkToFit stays set, so this half shows that the flag leaves a
  // text alone when it fits.
  amount.rect.w = 500;  // room enough: drawn at its size
  const Ink fitting = InkOf(amount);
  // Also proves that the digits at size 40 are wider than the first rect, so the first half really
  // had to shrink them.
  EXPECT_GT(fitting.right - fitting.left, 120);
  EXPECT_GT(fitting.bottom - fitting.top, 20);
}

TEST_F(RendererTest, BoldAndCyrillicUseRealGlyphs) {
  const DrawText regular{"Громкость", {0, 0, 600, 300}, kWhite, 60};
  DrawText bold = regular;
  bold.bold = true;
  // The two texts differ in nothing but the flag, so the extra tenth of ink must come from heavier
  // strokes. Each InkOf returns its own copy, so it does not matter which is drawn first.
  EXPECT_GT(InkOf(bold).count, InkOf(regular).count * 1.1);
  // Missing glyphs would all draw the same box: two words of one length must differ.
  EXPECT_NE(InkOf(DrawText{"Звук", {0, 0, 600, 300}, kWhite, 60}).mask,
            InkOf(DrawText{"Язык", {0, 0, 600, 300}, kWhite, 60}).mask);
}

TEST_F(RendererTest, FontSizeIsInCanvasPixels) {
  // An H is flat at both ends, so its inked rows are just the height of a capital. Top and bottom
  // are both inked rows, hence the 1: rows 10 to 82 make 73.
  const auto capitalHeight = [this](float size) {
    const Ink ink = InkOf(DrawText{"H", {0, 0, 600, 300}, kWhite, size});
    return ink.bottom - ink.top + 1;
  };
  EXPECT_NEAR(capitalHeight(100), 73, 3);  // a capital is 0.73 em tall in DejaVu Sans
  // 0.73 times 40 is 29.2. Had the size been taken as points at 96 dpi, the size 100 above would
  // give an em of 133 pixels and a capital of about 97.
  EXPECT_NEAR(capitalHeight(40), 29, 2);
}

TEST_F(RendererTest, SvgIsRasterisedAtTheSizeDrawn) {
  const Sprite dot{"Icons/Dot.svg"};
  // Drawn small first, so that a 20-pixel raster could already be at hand when the large one is
  // asked for.
  renderer.Render(Frame({DrawImage{dot, {0, 0, 20, 20}, kWhite}}));
  renderer.Render(Frame({DrawImage{dot, {0, 0, 200, 200}, kWhite}}));
  // A small raster stretched ten times would blur the disc's edge over several pixels.
  EXPECT_TRUE(Near(renderer.PixelAt(32, 32), kGreen)) << Rgb(renderer.PixelAt(32, 32));
  // At size 200 the disc has its centre at 100 and radius 100, so its edge crosses the diagonal
  // near 29.3. Pixel 32 lies about 4 pixels inside the edge and pixel 10 about 27 outside.
  EXPECT_TRUE(Near(renderer.PixelAt(10, 10), kBlack)) << Rgb(renderer.PixelAt(10, 10));
}

// A size close to one already rasterised may reuse that raster, stretched: it still fills the new size.
TEST_F(RendererTest, AnSvgDrawnAtACloseSizeFillsThatSize) {
  const Sprite square{"Icons/Green.svg"};
  // The middle sizes are within a few percent of the first, and the last returns to it after both.
  for (const int size : {100, 105, 96, 100}) {
    SCOPED_TRACE(size);
    renderer.Render(Frame({DrawImage{square, {10, 10, static_cast<float>(size), static_cast<float>(size)}, kWhite}}));
    // The first and the last pixel of the square: at size 105 these are 10 and 114. The rect lies
    // on whole pixels, so both are fully covered.
    for (const int edge : {10, 10 + size - 1}) {
      EXPECT_TRUE(Near(renderer.PixelAt(edge, edge), kGreen)) << edge << ": " << Rgb(renderer.PixelAt(edge, edge));
    }
    // One pixel past the far corner. At size 96 this is 106, which the 105 square before it had
    // painted green, so the old picture must be cleared as well.
    EXPECT_TRUE(Near(renderer.PixelAt(10 + size, 10 + size), kBlack));
  }
}

TEST_F(RendererTest, AMissingSpriteLogsOnceAndDrawsThePlaceholder) {
  // Set up before the first Render so that it sees the messages the drawing logs.
  const LogCapture capture;
  // The missing SVG is asked for at two sizes, as a failed load must not be logged again for each
  // size.
  const DrawList frame = Frame({DrawImage{Sprite{"Art/Missing.png"}, {0, 0, 100, 100}, kWhite},
                                DrawImage{Sprite{"Art/Missing.svg"}, {200, 0, 100, 100}, kWhite},
                                DrawImage{Sprite{"Art/Missing.svg"}, {200, 200, 50, 50}, kWhite}});
  renderer.Render(frame);
  renderer.Render(frame);
  EXPECT_TRUE(Near(renderer.PixelAt(50, 50), kMagenta));
  EXPECT_TRUE(Near(renderer.PixelAt(250, 50), kMagenta));
  EXPECT_TRUE(Near(renderer.PixelAt(225, 225), kMagenta));
  const std::vector<std::string> texts = capture.Texts();
  for (const std::string path : {"Art/Missing.png", "Art/Missing.svg"}) {
    // Two paths, three images and two renders, yet one message for each path.
    EXPECT_EQ(std::ranges::count_if(texts, [&](const std::string& t) { return t.find(path) != std::string::npos; }), 1)
        << path;
  }
  EXPECT_TRUE(capture.Contains("Error: Sprite not loaded: Art/Missing.png"));
}

TEST_F(RendererTest, AMissingFontLogsAndDrawsNoText) {
  const LogCapture capture;
  // Neither font file is written by the fixture, so both paths lead nowhere.
  SoftwareRenderer fontless(RenderAssets{content.Path(), content / "None.ttf", content / "None-Bold.ttf"});
  // The rect comes after the text, so its colour shows that a missing font does not end the frame.
  fontless.Render(Frame({DrawText{"Settings", {0, 0, 400, 400}, kWhite}, DrawRect{{0, 0, 10, 10}, kRed}}));
  EXPECT_TRUE(capture.Contains("Font not loaded: " + (content / "None.ttf").string()));
  EXPECT_TRUE(Near(fontless.PixelAt(5, 5), kRed));
  EXPECT_TRUE(Near(fontless.PixelAt(200, 200), kBlack));
}

TEST_F(RendererTest, ScreenshotsArePngsOfTheCanvasSize) {
  // Both orientations, so swapped width and height cannot pass unnoticed.
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    renderer.Render(Frame({DrawRect{{10, 20, 30, 40}, kGreen}}, width, height));
    // The test does not create the "shots" folder, so on the first pass Screenshot has to.
    const std::filesystem::path file = content / "shots" / (std::to_string(width) + ".png");
    // Stops on failure, as the checks below read the file back.
    ASSERT_TRUE(renderer.Screenshot(file));
    SurfaceHandle loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, width);
    EXPECT_EQ(loaded->h, height);
    EXPECT_TRUE(Near(PixelOf(loaded.get(), 25, 40), kGreen));
    // The last pixel of the canvas, which would be wrong or absent if the picture were cut short.
    EXPECT_TRUE(Near(PixelOf(loaded.get(), width - 1, height - 1), kBlack));
  }
}

TEST_F(RendererTest, AScreenshotThatCannotBeWrittenIsAnError) {
  // A plain file takes the name the screenshot needs for its folder, so the path cannot be
  // created.
  std::ofstream(content / "occupied") << "a file, not a folder";
  const LogCapture capture;
  renderer.Render(Frame({}));
  EXPECT_FALSE(renderer.Screenshot(content / "occupied" / "shot.png"));
  EXPECT_TRUE(capture.Contains("Error: Screenshot not written: "));
}

// A turned picture covers its rect turned clockwise around the rect's centre, and nothing else.
// Each case is probed on a grid: a point well inside the turned rect shows the picture, a point
// well outside keeps the black background.
TEST_F(RendererTest, ATurnedPictureCoversItsTurnedRectOnly) {
  struct Case {
    std::string name;
    DrawImage image;
    Color inside;
    // Covers the whole default canvas, so a case that names no clip is not cut at all.
    Rect clip{0, 0, 400, 400};
  };
  const Sprite white{"White.png"};
  // The centre is at 200,200 and the corners lie about 112 pixels from it, so the turned rect
  // stays within the 400 x 400 canvas at any angle.
  const Rect rect{100, 150, 200, 100};
  for (const Case& c : std::vector<Case>{
           {"30 degrees", DrawImage{white, rect, kRed, 30}, kRed},
           {"135 degrees", DrawImage{white, rect, kRed, 135}, kRed},
           {"a quarter turn back", DrawImage{white, rect, kRed, -90}, kRed},
           {"a turn and a half", DrawImage{white, rect, kRed, 200}, kRed},
           {"tinted at half alpha", DrawImage{white, rect, kGreen.WithAlpha(0.5f), 60}, Color::Rgba(0, 128, 0)},
           {"cut by a clip", DrawImage{white, rect, kRed, 45}, kRed, {0, 0, 200, 400}},
           {"an SVG picture", DrawImage{Sprite{"Icons/Green.svg"}, rect, kWhite, 70}, kGreen},
       }) {
    SCOPED_TRACE(c.name);
    renderer.Render(Frame({PushClip{c.clip}, c.image, PopClip{}}));
    // Degrees count clockwise here, because y grows downwards.
    const float radians = c.image.rotation * 3.14159265f / 180;
    const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    for (int y = 2; y < 400; y += 6) {
      for (int x = 2; x < 400; x += 6) {
        // The probe turned back into the unturned rect's frame: how far inside it is.
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // For a turn of -90 degrees the sine is -1, so along is -dy and across is dx. The probe at
        // 200,290 gives along -90.5 and across 0.5, which is inside although the unturned rect
        // ends at y 250.
        const float along = std::cos(radians) * dx + std::sin(radians) * dy;
        const float across = -std::sin(radians) * dx + std::cos(radians) * dy;
        // Positive inside and negative outside. Inside, it is the distance to the nearest edge;
        // for the probe above, the smaller of 9.5 and 49.5.
        const float inset = std::min(rect.w / 2 - std::abs(along), rect.h / 2 - std::abs(across));
        const bool clipped = !c.clip.Contains(x + 0.5f, y + 0.5f);
        // Skips probes within 2 pixels of the turned edge, where smoothing mixes the colours, and
        // those just past the clip's right edge. The clip's other edges lie on the canvas border,
        // so they need no such margin.
        if (std::abs(inset) < 2 || (clipped && inset > 0 && std::abs(x + 0.5f - (c.clip.x + c.clip.w)) < 2)) continue;
        const Color expected = inset > 0 && !clipped ? c.inside : kBlack;
        const Color actual = renderer.PixelAt(x, y);
        ASSERT_TRUE(Near(actual, expected)) << "at " << x << "," << y << ": " << Rgb(actual) << ", expected " << Rgb(expected);
      }
    }
  }
}

// Every pixel of the renderer's last frame against the same frame drawn whole by a new renderer.
::testing::AssertionResult SameAsAFullRedraw(const SoftwareRenderer& renderer, const RenderAssets& assets,
                                             const DrawList& frame) {
  // A new renderer has no last frame to build on, so it has to draw everything.
  SoftwareRenderer fresh(assets);
  fresh.Render(frame);
  int differing = 0;
  std::string first;
  for (int y = 0; y < fresh.Height(); ++y) {
    for (int x = 0; x < fresh.Width(); ++x) {
      // Exact, unlike Near: a part drawn again must give the very same values, or small errors
      // would add up from frame to frame.
      if (renderer.PixelAt(x, y) == fresh.PixelAt(x, y)) continue;
      // Describes only the first difference; the rest are just counted.
      if (differing++ == 0) {
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Rgb(renderer.PixelAt(x, y)) +
                ", a full redraw gives " + Rgb(fresh.PixelAt(x, y));
      }
    }
  }
  if (renderer.Width() != fresh.Width() || renderer.Height() != fresh.Height()) {
    return ::testing::AssertionFailure() << "canvas " << renderer.Width() << " x " << renderer.Height();
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

// The overlap of two boxes equals the first one exactly when that lies wholly within the second.
bool Inside(const PixelBox& box, const PixelBox& outer) { return box.Intersect(outer) == box; }

// A box leaves out its right and bottom edge, so x to x + 1 and y to y + 1 is a single pixel.
bool Redrawn(const SoftwareRenderer& renderer, int x, int y) {
  return std::ranges::any_of(renderer.Redrawn(), [&](const PixelBox& box) { return box.Overlaps({x, y, x + 1, y + 1}); });
}

// The frame after another redraws only where the two differ, and ends as a full redraw would.
TEST_F(RendererTest, AFrameRedrawsOnlyWhereItDiffersFromTheLast) {
  const Sprite quadrant{"Quadrant.png"};
  const DrawImage background{quadrant, {0, 0, 400, 400}, kWhite};
  const DrawText caption{"Settings", {200, 300, 200, 60}, kGreen, 40};
  struct Case {
    std::string name;
    std::vector<DrawCommand> before, after;
    PixelBox within;              // every box redrawn lies inside it
    std::vector<Vec2> redrawn;    // points a box must cover
  };
  // The limits leave a margin around what changed: a rect from 10 to 60 may redraw 8 to 62. A
  // 100-pixel square turned by 45 degrees reaches 70.7 from its centre at 200, so 129.3 to 270.7,
  // which fits in 125 to 275. The added command shifts the ones after it in the list, yet they
  // must still count as unchanged.
  for (const Case& c : std::vector<Case>{
           {"an equal frame draws nothing", {background, caption}, {background, caption}, {}, {}},
           {"a rect changing colour in one corner redraws that corner",
            {background, DrawRect{{10, 10, 50, 50}, kRed}, caption},
            {background, DrawRect{{10, 10, 50, 50}, kGreen}, caption},
            {8, 8, 62, 62}, {{30, 30}}},
           {"a moved rect redraws its old and its new place",
            {background, DrawRect{{10, 10, 50, 50}, kGreen}},
            {background, DrawRect{{300, 20, 50, 50}, kGreen}},
            {8, 8, 352, 72}, {{30, 30}, {320, 40}}},
           {"a removed command clears its old place",
            {background, DrawRect{{100, 100, 40, 40}, kGreen}, caption},
            {background, caption},
            {98, 98, 142, 142}, {{120, 120}}},
           {"a command added between others redraws its place only",
            {background, DrawRect{{10, 10, 20, 20}, kRed}, DrawRect{{40, 10, 20, 20}, kRed}, caption},
            {background, DrawRect{{10, 10, 20, 20}, kRed}, DrawRect{{150, 150, 20, 20}, kGreen},
             DrawRect{{40, 10, 20, 20}, kRed}, caption},
            {148, 148, 172, 172}, {{160, 160}}},
           {"a wider clip redraws what it now lets through",
            {background, PushClip{{0, 0, 100, 400}}, DrawRect{{0, 0, 400, 50}, kGreen}, PopClip{}},
            {background, PushClip{{0, 0, 200, 400}}, DrawRect{{0, 0, 400, 50}, kGreen}, PopClip{}},
            {0, 0, 200, 52}, {{150, 25}}},
           {"a picture turning redraws its turned corners",
            {background, DrawImage{Sprite{}, {150, 150, 100, 100}, kGreen}},
            {background, DrawImage{Sprite{}, {150, 150, 100, 100}, kGreen, 45}},
            {125, 125, 275, 275}, {{200, 135}, {200, 265}}},
           {"a longer text redraws its new extent",
            {background, caption},
            {background, DrawText{"Settings and more", {200, 300, 200, 60}, kGreen, 40}},
            {198, 298, 400, 400}, {{210, 330}}},
       }) {
    SCOPED_TRACE(c.name);
    renderer.Render(Frame(c.before));
    const DrawList after = Frame(c.after);
    renderer.Render(after);
    // Redrawn is read after the second Render, so the boxes of the first frame do not count. This
    // is the upper limit; the points below are the lower one, so neither a full redraw nor a
    // missing one passes.
    for (const PixelBox& box : renderer.Redrawn()) {
      EXPECT_TRUE(Inside(box, c.within)) << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
    }
    // Here not even an empty box may be listed.
    if (c.within.IsEmpty()) {
      EXPECT_TRUE(renderer.Redrawn().empty());
    }
    for (const Vec2& point : c.redrawn) {
      EXPECT_TRUE(Redrawn(renderer, static_cast<int>(point.x), static_cast<int>(point.y))) << point.x << "," << point.y;
    }
    EXPECT_TRUE(SameAsAFullRedraw(renderer, RenderAssets{content.Path()}, after));
  }
}

TEST_F(RendererTest, ANewCanvasOrClearColourRedrawsEverything) {
  renderer.Render(Frame({DrawRect{{10, 10, 50, 50}, kRed}}));
  struct Case {
    std::string name;
    DrawList frame;
  };
  // The order matters. The first case changes just the size after the 400 x 400 frame above; the
  // second keeps 300 x 200 and changes just the clear colour.
  for (const Case& c : std::vector<Case>{
           {"a new size", Frame({DrawRect{{10, 10, 50, 50}, kRed}}, 300, 200)},
           {"a new clear colour", DrawList{300, 200, kBlue, {DrawRect{{10, 10, 50, 50}, kRed}}}},
       }) {
    SCOPED_TRACE(c.name);
    renderer.Render(c.frame);
    // One box over the whole canvas, not several that together cover it.
    EXPECT_EQ(renderer.Redrawn(), (std::vector<PixelBox>{{0, 0, 300, 200}}));
    EXPECT_TRUE(SameAsAFullRedraw(renderer, RenderAssets{content.Path()}, c.frame));
  }
}

// An animation of every kind of command, each frame drawn over the last, against full redraws:
// a panel sliding, a picture turning and filling, a typed text, a list scrolling under its clip.
TEST_F(RendererTest, EveryFrameOfAnAnimationEqualsAFullRedraw) {
  const Sprite quadrant{"Quadrant.png"};
  const Sprite dot{"Icons/Dot.svg"};
  const std::string line = "Hello, Настройки";
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Runs from 0 on the first frame to 1 on the twelfth.
    const float t = frame / 11.0f;
    // Partly transparent, so drawing it again over old pixels without clearing them first would
    // show as a wrong shade.
    std::vector<DrawCommand> commands{DrawImage{quadrant, {0, 0, 400, 400}, kWhite.WithAlpha(0.8f)}};
    commands.emplace_back(DrawRect{{20 + 150 * t, 40.5f, 120, 80}, kWhite.WithAlpha(0.6f), 20});
    // Reaches 407 degrees on the last frame, past a full turn, while the fill grows from 0.3 to
    // the whole picture.
    commands.emplace_back(DrawImage{dot, {250, 150, 90, 90}, kWhite, 37.0f * frame, 0.3f + 0.7f * t});
    // The length is in bytes and a Cyrillic letter takes two, so frames 8 and 10 end in half a
    // letter. Frame 0 draws an empty text.
    commands.emplace_back(DrawText{line.substr(0, frame), {20, 150, 220, 50}, kGreen, 30});
    commands.emplace_back(PushClip{{20, 260, 360, 120}});
    for (int row = 0; row < 5; ++row) {
      // The list moves up by 60 pixels behind a clip from y 260 to 380. Row 0 leaves it at the top
      // on the way, and row 4 starts at 410, below it, and comes into view.
      const float top = 250 + row * 40 - 60 * t;
      commands.emplace_back(DrawRect{{30, top, 340, 34}, row % 2 ? kRed : kBlue, 8});
      commands.emplace_back(DrawText{"Row " + std::to_string(row), {40, top, 200, 34}, kWhite, 24});
    }
    commands.emplace_back(PopClip{});
    // Present on frames 1, 5 and 9 only, so it has to appear and then be cleared on the next
    // frame. It follows the PopClip, so the list's clip does not cut it.
    if (frame % 4 == 1) commands.emplace_back(DrawImage{Sprite{"White.png"}, {300, 10, 60, 60}, kRed});  // a blink
    const DrawList list = Frame(commands);
    renderer.Render(list);
    ASSERT_TRUE(SameAsAFullRedraw(renderer, RenderAssets{content.Path()}, list));
  }
}

// SDL's offscreen video driver gives a real window without a display.
class WindowRendererTest : public RendererTest {
 protected:
  // SDL reads the hint when its video part starts, so it has to be set before a window is opened.
  WindowRendererTest() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
  // Hints are global to the process, so this keeps the tests that follow from inheriting the
  // driver, including a name set by a test itself.
  ~WindowRendererTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

TEST_F(WindowRendererTest, LetterboxesTheCanvasAndScreenshotsAtCanvasSize) {
  std::unique_ptr<WindowRenderer> window = WindowRenderer::Open(RenderAssets{content.Path()}, "Heartline");
  ASSERT_NE(window, nullptr);
  const DrawList frame = Frame({DrawRect{{0, 0, 540, 960}, kRed}}, 1080, 1920);
  window->Render(frame);
  struct Case {
    int x, y;
    Vec2 canvas;
  };
  // The window opens at half the canvas size, 540 x 960, so each window pixel stands for two
  // canvas pixels: 270,480 becomes 540,960.
  for (const Case& c : {Case{0, 0, {0, 0}}, Case{270, 480, {540, 960}}, Case{540, 960, {1080, 1920}}}) {
    EXPECT_EQ(window->WindowToCanvas(c.x, c.y), c.canvas) << c.x << "," << c.y;
  }
  // A wider window: the canvas keeps its shape, centred between bars.
  SDL_SetWindowSize(SDL_GetWindowFromID(window->WindowId()), 1000, 960);
  // Lets SDL handle the resize before the next frame is drawn.
  SDL_PumpEvents();
  window->Render(frame);
  // The height still allows a scale of 0.5, so the canvas is 540 wide and the bars take (1000 -
  // 540) / 2 = 230 on each side. Window x 500 is then (500 - 230) * 2 = 540.
  EXPECT_EQ(window->WindowToCanvas(230, 0), (Vec2{0, 0}));
  EXPECT_EQ(window->WindowToCanvas(500, 480), (Vec2{540, 960}));

  ASSERT_TRUE(window->Screenshot(content / "window.png"));
  SurfaceHandle loaded(IMG_Load((content / "window.png").c_str()), SDL_FreeSurface);
  ASSERT_NE(loaded, nullptr);
  // The canvas size, although the window is now 1000 x 960, so neither its scale nor its bars
  // reach the file.
  EXPECT_EQ(loaded->w, 1080);
  EXPECT_EQ(loaded->h, 1920);
  EXPECT_TRUE(Near(PixelOf(loaded.get(), 100, 100), kRed));
  EXPECT_TRUE(Near(PixelOf(loaded.get(), 1000, 1800), kBlack));
}

TEST_F(WindowRendererTest, WithoutADisplayOpenLogsAndGivesNoWindow) {
  // Replaces the hint set by the fixture, so SDL finds no driver to start and no window can be
  // made.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
  const LogCapture capture;
  EXPECT_EQ(WindowRenderer::Open(RenderAssets{content.Path()}, "Heartline"), nullptr);
  EXPECT_TRUE(capture.Contains("Error: Window not opened: "));
}

}  // namespace
}  // namespace engine
