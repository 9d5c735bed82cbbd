// Frames drawn by the software renderer, as headless runs and screenshots draw them. A settings-like
// screen drawn again unchanged, and animations shaped like the game's heaviest moments, drawn one
// frame after another (each frame differs from the last) with the shipped art.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/SoftwareRenderer.h"

namespace {

using namespace engine;

// Times SoftwareRenderer on draw lists built by hand, with no game running. One benchmark redraws
// a single fixed list using two small pictures written to a scratch folder; the other four pass a
// frame builder to RenderAnimation, which builds a run of lists, draws them all once untimed, then
// cycles through them. The builders depend on nothing but the frame number, so each cycle repeats
// the same frames. The order of commands in a list matters: clips are pushed and popped within it.
constexpr const char* kBackground =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920"><defs>)svg"
    R"svg(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffb3c7"/>)svg"
    R"svg(<stop offset="1" stop-color="#7a4fd6"/></linearGradient></defs>)svg"
    R"svg(<rect width="1080" height="1920" fill="url(#g)"/></svg>)svg";
constexpr const char* kIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#ffd54a")svg"
    R"svg( stroke="#b8860b" stroke-width="4"/><path d="M20 34 L30 44 L46 22" stroke="#fff" stroke-width="6" fill="none"/></svg>)svg";

// Owns a unique temporary folder holding the two pictures above and deletes it with everything in
// it on destruction. Declare it before the renderer that reads from it, so that the folder
// outlives the renderer.
class ScratchContent {
 public:
  ScratchContent() {
    std::string name = (std::filesystem::temp_directory_path() / "heartline-render-bench-XXXXXX").string();
    // mkdtemp replaces the six X's inside name itself, so name has to be a writable string; the
    // path keeps its own copy of the result.
    _dir = mkdtemp(name.data());
    // The folder has to exist first, as an ofstream doesn't create missing directories.
    std::filesystem::create_directories(_dir / "Art");
    std::ofstream(_dir / "Art/Background.svg") << kBackground;
    std::ofstream(_dir / "Art/Icon.svg") << kIcon;
  }
  ~ScratchContent() { std::filesystem::remove_all(_dir); }
  const std::filesystem::path& Path() const { return _dir; }

 private:
  std::filesystem::path _dir;
};

DrawList SettingsScreen() {
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Background.svg"}, {0, 0, 1080, 1920}, Color{}});
  list.commands.emplace_back(DrawText{"Настройки", {0, 60, 1080, 100}, Color::Rgba(255, 255, 255), 72, TextAlign::Center, true});
  list.commands.emplace_back(PushClip{{40, 200, 1000, 1680}});
  const char* captions[] = {"Звуки", "Music", "Язык: Русский", "Notifications", "Вибрация",
                            "Privacy policy", "Условия использования", "Support", "Версия 1.0.0"};
  for (int row = 0; row < 10; ++row) {
    const float top = 210 + row * 165.0f;
    list.commands.emplace_back(DrawRect{{60, top, 960, 145}, Color::Rgba(255, 255, 255, 215), 28});
    // There are nine captions for ten panels, so the check keeps the index in range and the last
    // panel stays blank.
    if (row < 9) {
      list.commands.emplace_back(DrawText{captions[row], {220, top, 760, 145}, Color::Rgba(60, 30, 90), 44});
    }
    // Just the first five rows get an icon. Row 1 is tilted by 15 and row 3 passes 0.6 as its last
    // argument, so the icons are not all drawn alike.
    if (row < 5) {
      list.commands.emplace_back(DrawImage{Sprite{"Art/Icon.svg"}, {90, top + 18, 110, 110}, Color{},
                                        row == 1 ? 15.0f : 0.0f, row == 3 ? 0.6f : 1.0f});
    }
  }
  list.commands.emplace_back(PopClip{});
  return list;
}

// The settings screen drawn again with nothing changed, as most frames of a still screen are.
void BM_SoftwareRenderSettingsScreen(benchmark::State& state) {
  const ScratchContent content;
  SoftwareRenderer renderer(RenderAssets{content.Path()});
  const DrawList frame = SettingsScreen();
  renderer.Render(frame);  // pictures and texts are made once, then reused every frame
  for (auto _ : state) {
    renderer.Render(frame);
    // Reads the middle of the 1080 x 1920 picture, so the drawing has a result that is used.
    benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
  }
  // kIsRate divides the count by the elapsed time, which is wall time here because of UseRealTime:
  // 300 iterations in 2 s show as 150.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareRenderSettingsScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts every hub-like screen has: the top counters and the bottom bar of buttons.
void AddHubChrome(DrawList& list) {
  const Color panel = Color::Rgba(40, 20, 60, 200);
  list.commands.emplace_back(DrawRect{{20, 40, 1040, 110}, panel, 40});
  const char* counters[] = {"Art/Icons/Money.svg", "Art/Icons/Crystals.svg", "Art/Icons/Energy.svg"};
  for (int i = 0; i < 3; ++i) {
    list.commands.emplace_back(DrawImage{Sprite{counters[i]}, {50 + i * 340.0f, 55, 80, 80}, Color{}});
    // The three amounts come out as 1250, 2500 and 3750, set 340 apart like their icons.
    list.commands.emplace_back(DrawText{std::to_string(1250 * (i + 1)), {140 + i * 340.0f, 55, 200, 80}, Color{}, 44});
  }
  list.commands.emplace_back(DrawRect{{0, 1720, 1080, 200}, panel, 0});
  const char* buttons[] = {"Art/Icons/Upgrades.svg", "Art/Icons/Gallery.svg", "Art/Icons/Roulette.svg",
                           "Art/Icons/Wardrobe.svg", "Art/Icons/Settings.svg"};
  for (int i = 0; i < 5; ++i) {
    list.commands.emplace_back(DrawImage{Sprite{buttons[i]}, {56 + i * 208.0f, 1745, 140, 140}, Color{}});
  }
}

// The hub: the room, the character, hearts rising over her, the counters and the bar.
DrawList HubFrame(int frame) {
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Characters/Mila/Rooms/ArtLoft.svg"}, {0, 0, 1080, 1920}, Color{}});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Characters/Mila/Figure/Casual.svg"}, {140, 380, 800, 1340}, Color{}});
  for (int i = 0; i < 24; ++i) {
    // Each heart climbs 6 a frame, starts 73 further on than the one before, and wraps to the
    // bottom at 1400. Heart 20 starts at 1460 - 1400 = 60.
    const float rise = std::fmod(frame * 6.0f + i * 73.0f, 1400.0f);
    // The base lies between 120 and 960 and the sway adds at most 30 either way, so a heart 72
    // wide stays within the 1080 width.
    const float x = 120 + std::fmod(i * 211.0f, 840.0f) + 30 * std::sin((frame + i * 9) * 0.08f);
    // Opacity falls from 1 at the bottom to almost 0 at the top, so a heart has faded out by the
    // time it wraps. At a rise of 700 it is 0.5.
    const float alpha = 1 - rise / 1400;
    list.commands.emplace_back(DrawImage{Sprite{"Art/Effects/GiftUp.svg"}, {x, 1600 - rise, 72, 72},
                                         Color{}.WithAlpha(alpha), 0});
  }
  AddHubChrome(list);
  return list;
}

// The wheel mid-turn: the disc and its eight sectors turning, their prizes riding along, and a won
// prize flying out of its light over the dimmed screen.
DrawList WheelFrame(int frame) {
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Backgrounds/Main.svg"}, {0, 0, 1080, 1920}, Color{}});
  // The angle is in degrees and isn't reduced to one turn: frame 40 gives 380.
  const float turn = frame * 9.5f;
  const Rect wheel{90, 470, 900, 900};
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/Wheel.svg"}, wheel, Color{}, turn});
  const char* prizes[] = {"Art/Icons/Money.svg", "Art/Icons/Crystals.svg", "Art/Icons/Energy.svg", "Art/Icons/Jackpot.svg"};
  for (int cell = 0; cell < 8; ++cell) {
    const float degrees = cell * 45.0f + turn;
    const float radians = degrees * 3.14159265f / 180;
    // Every sector reuses the disc's whole rect and differs in angle and tint alone; the tint runs
    // from (255, 200, 220) for cell 0 to (255, 242, 136) for cell 7.
    list.commands.emplace_back(
        DrawImage{Sprite{"Art/Wheel/Sector45.svg"}, wheel, Color::Rgba(255, 200 + cell * 6, 220 - cell * 12), degrees});
    // Angles run clockwise from the top, and y grows downwards, hence the minus before the cosine.
    // The centre (540, 920) is the middle of the wheel's rect, so changing one means changing the
    // other. At 90 degrees the prize sits at (840, 920).
    const float cx = 540 + 300 * std::sin(radians), cy = 920 - 300 * std::cos(radians);
    list.commands.emplace_back(DrawImage{Sprite{prizes[cell % 4]}, {cx - 52, cy - 52, 104, 104}, Color{}});
    // The labels use the same angle on a smaller radius, 190, and like the prizes are given no
    // rotation, so they stay upright.
    const float tx = 540 + 190 * std::sin(radians), ty = 920 - 190 * std::cos(radians);
    list.commands.emplace_back(DrawText{"x" + std::to_string(cell + 1), {tx - 105, ty - 30, 210, 60}, Color{}, 40,
                                        TextAlign::Center, true});
  }
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/Pointer.svg"}, {484, 430, 112, 140}, Color{}});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/BetButton.svg"}, {40, 1485, 240, 150}, Color{}});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/SpinButton.svg"}, {370, 1475, 340, 170}, Color{}});
  list.commands.emplace_back(DrawText{"Auto", {370, 1475, 340, 170}, Color{}, 56, TextAlign::Center, true});
  // The presentation: a dim, turning rays, the prize and its amount, one copy flying to its counter.
  list.commands.emplace_back(DrawRect{{0, 0, 1080, 1920}, Color::Rgba(0, 0, 0, 150)});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/Prize/MoneyRays.svg"}, {190, 570, 700, 700}, Color{}, frame * 2.0f});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Wheel/Prize/MoneyFX.svg"}, {340, 720, 400, 400}, Color{}});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Icons/Money.svg"}, {420, 800, 240, 240}, Color{}});
  list.commands.emplace_back(DrawText{"+150", {340, 1080, 400, 90}, Color{}, 72, TextAlign::Center, true});
  // Runs from 0 to 0.975 and starts over every 40 frames, so 120 frames hold three whole flights.
  // Halfway, at frame 20, the copy is at (255, 440).
  const float flight = (frame % 40) / 40.0f;
  list.commands.emplace_back(
      DrawImage{Sprite{"Art/Icons/Money.svg"}, {420 - 330 * flight, 800 - 720 * flight, 120, 120}, Color{}});
  AddHubChrome(list);
  return list;
}

// A dialogue line being typed, a letter every other frame, over the room and the character.
DrawList DialogueFrame(int frame) {
  static const std::string line =
      "Ты сегодня рано! Я как раз собиралась выпить кофе на крыше. Пойдёшь со мной, или у тебя снова дела?";
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Characters/Mila/Rooms/CafeCorner.svg"}, {0, 0, 1080, 1920}, Color{}});
  list.commands.emplace_back(DrawImage{Sprite{"Art/Characters/Mila/Figure/Sweater.svg"}, {140, 260, 800, 1340}, Color{}});
  list.commands.emplace_back(DrawRect{{40, 1180, 1000, 420}, Color::Rgba(255, 255, 255, 230), 40});
  list.commands.emplace_back(DrawText{"Mila", {80, 1200, 400, 70}, Color::Rgba(180, 40, 110), 48, TextAlign::Left, true});
  // Whole UTF-8 characters only: the line's letters are two bytes or one.
  std::size_t end = 0;
  // One more letter every second frame, so frames 6 and 7 both show three. The modulo would
  // restart the line at frame 160, and the size check stops at its end.
  for (int letters = 0; letters < (frame / 2) % 80 && end < line.size(); ++letters) {
    // A byte with its high bit set is taken as the start of a two-byte letter. Three letters of
    // this line take 2 + 2 + 1 = 5 bytes. A character of three bytes or more, such as a long dash,
    // would be cut in the middle, so keep such characters out of the line.
    end += (static_cast<unsigned char>(line[end]) & 0x80) ? 2 : 1;
  }
  list.commands.emplace_back(DrawText{line.substr(0, end), {80, 1280, 920, 300}, Color::Rgba(50, 30, 70), 44});
  for (int answer = 0; answer < 3; ++answer) {
    list.commands.emplace_back(DrawImage{Sprite{"Art/Dialogue/AnswerBubble.svg"}, {90, 1630 + answer * 95.0f, 900, 90}, Color{}});
  }
  return list;
}

// The gallery's list of photos scrolling under its clip.
DrawList GalleryFrame(int frame) {
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Backgrounds/Main.svg"}, {0, 0, 1080, 1920}, Color{}});
  list.commands.emplace_back(DrawText{"Gallery", {0, 60, 1080, 100}, Color{}, 72, TextAlign::Center, true});
  list.commands.emplace_back(PushClip{{0, 200, 1080, 1500}});
  // The list moves 14 a frame and jumps back after 1200: frame 86 gives 1204 - 1200 = 4. Eight
  // rows reach down to 3560, so even at full scroll they extend past the clip's bottom at 1700.
  const float scroll = std::fmod(frame * 14.0f, 1200.0f);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect frameRect{40 + column * 340.0f, 220 + row * 420.0f - scroll, 320, 400};
      list.commands.emplace_back(DrawImage{Sprite{"Art/Gallery/ThumbnailBlur.svg"}, frameRect, Color{}});
      list.commands.emplace_back(DrawImage{Sprite{"Art/Gallery/Frame.svg"}, frameRect, Color{}});
      // Puts one lock in each row, shifting along the columns: column 0 in row 0, column 2 in row
      // 1, column 1 in row 2.
      if ((row + column) % 3 == 0) {
        list.commands.emplace_back(
            DrawImage{Sprite{"Art/Gallery/Lock.svg"}, {frameRect.x + 110, frameRect.y + 150, 100, 100}, Color{}});
      }
    }
  }
  // The clip has to end before the chrome is added, as the counters and the bar lie outside its
  // span of 200 to 1700.
  list.commands.emplace_back(PopClip{});
  AddHubChrome(list);
  return list;
}

// One animation frame after another, after a first pass that makes every picture and text.
void RenderAnimation(benchmark::State& state, const std::function<DrawList(int)>& frameAt) {
  constexpr int Frames = 120;
  SoftwareRenderer renderer(RenderAssets{HEARTLINE_CONTENT_DIR});
  std::vector<DrawList> frames;
  // All lists are built before the timed loop, so the time measured is the renderer's and not the
  // builders'.
  for (int frame = 0; frame < Frames; ++frame) frames.push_back(frameAt(frame));
  for (const DrawList& frame : frames) renderer.Render(frame);
  int next = 0;
  for (auto _ : state) {
    renderer.Render(frames[next]);
    // After frame 119 comes frame 0 again, where motion that hasn't come full circle jumps; the
    // wheel, for one, goes from 1130.5 degrees to 0.
    next = (next + 1) % Frames;
    benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareRenderHubWithParticles(benchmark::State& state) { RenderAnimation(state, HubFrame); }
void BM_SoftwareRenderWheelMidTurn(benchmark::State& state) { RenderAnimation(state, WheelFrame); }
void BM_SoftwareRenderDialogueTyping(benchmark::State& state) { RenderAnimation(state, DialogueFrame); }
void BM_SoftwareRenderGalleryScrolling(benchmark::State& state) { RenderAnimation(state, GalleryFrame); }
// UseRealTime makes wall time, not the calling thread's CPU time, decide the iteration count and
// the fps figure.
BENCHMARK(BM_SoftwareRenderHubWithParticles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareRenderWheelMidTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareRenderDialogueTyping)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareRenderGalleryScrolling)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
