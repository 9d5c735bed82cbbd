// One frame of a settings-like screen drawn by the software renderer, as headless runs and
// screenshots draw it: a background picture, ten panels, ten texts and five icons in a scroll clip.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SoftwareRenderer.h"

namespace {

constexpr const char* kBackground =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920"><defs>)svg"
    R"svg(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffb3c7"/>)svg"
    R"svg(<stop offset="1" stop-color="#7a4fd6"/></linearGradient></defs>)svg"
    R"svg(<rect width="1080" height="1920" fill="url(#g)"/></svg>)svg";
constexpr const char* kIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#ffd54a")svg"
    R"svg( stroke="#b8860b" stroke-width="4"/><path d="M20 34 L30 44 L46 22" stroke="#fff" stroke-width="6" fill="none"/></svg>)svg";

class ScratchContent {
 public:
  ScratchContent() {
    std::string name = (std::filesystem::temp_directory_path() / "heartline-render-bench-XXXXXX").string();
    _dir = mkdtemp(name.data());
    std::filesystem::create_directories(_dir / "Art");
    std::ofstream(_dir / "Art/Background.svg") << kBackground;
    std::ofstream(_dir / "Art/Icon.svg") << kIcon;
  }
  ~ScratchContent() { std::filesystem::remove_all(_dir); }
  const std::filesystem::path& Path() const { return _dir; }

 private:
  std::filesystem::path _dir;
};

engine::DrawList SettingsScreen() {
  using namespace engine;
  DrawList list;
  list.commands.emplace_back(DrawImage{Sprite{"Art/Background.svg"}, {0, 0, 1080, 1920}, Color{}});
  list.commands.emplace_back(DrawText{"Настройки", {0, 60, 1080, 100}, Color::Rgba(255, 255, 255), 72, TextAlign::Center, true});
  list.commands.emplace_back(PushClip{{40, 200, 1000, 1680}});
  const char* captions[] = {"Звуки", "Music", "Язык: Русский", "Notifications", "Вибрация",
                            "Privacy policy", "Условия использования", "Support", "Версия 1.0.0"};
  for (int row = 0; row < 10; ++row) {
    const float top = 210 + row * 165.0f;
    list.commands.emplace_back(DrawRect{{60, top, 960, 145}, Color::Rgba(255, 255, 255, 215), 28});
    if (row < 9) {
      list.commands.emplace_back(DrawText{captions[row], {220, top, 760, 145}, Color::Rgba(60, 30, 90), 44});
    }
    if (row < 5) {
      list.commands.emplace_back(DrawImage{Sprite{"Art/Icon.svg"}, {90, top + 18, 110, 110}, Color{},
                                        row == 1 ? 15.0f : 0.0f, row == 3 ? 0.6f : 1.0f});
    }
  }
  list.commands.emplace_back(PopClip{});
  return list;
}

void BM_SoftwareRenderSettingsScreen(benchmark::State& state) {
  const ScratchContent content;
  engine::SoftwareRenderer renderer(engine::RenderAssets{content.Path()});
  const engine::DrawList frame = SettingsScreen();
  renderer.Render(frame);  // pictures and texts are made once, then reused every frame
  for (auto _ : state) {
    renderer.Render(frame);
    benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareRenderSettingsScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
