/*
 * Builds the loading screen's nodes in a private View and animates one bar and its percentage text
 * from bus messages. A progress message stores a new target and starts a Fill routine, which steps
 * from the bar's current value to that target frame by frame through Show. The routine and the
 * subscriptions both reach into _view, so they have to be stopped before the view is released. The
 * message that starts the main scene triggers that teardown, after which the accessors return
 * nullptr.
 */
#include "game/startup/LoadCanvas.h"

#include <algorithm>

#include "engine/data/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/Style.h"
#include "game/startup/LocalizedLabel.h"

namespace {

constexpr engine::Vec2 kLogoSize{800, 400};
constexpr engine::Vec2 kBarSize{800, 44};

}  // namespace

struct LoadCanvas::View {
  View(engine::Canvas& canvas, engine::Bus& bus, engine::FrameLoop& loop);
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  // The nodes go first; what the texts and the popup keep of them (subscriptions) ends harmlessly.
  ~View() { root.Destroy(); }

  // Declared first because members are initialised in declaration order and every later one is
  // built under this node.
  engine::Node& root;
  engine::Image& background;
  engine::Image& logo;
  LocalizedLabel title;
  LocalizedLabel hint;
  engine::Slider& progressSlider;
  engine::Text& progressText;
  PrivacyPoliticsPopup privacyPoliticsPopup;  // last: drawn above the rest
};

LoadCanvas::View::View(engine::Canvas& canvas, engine::Bus& bus, engine::FrameLoop& loop)
    : root(canvas.AddChild("LoadCanvas")),
      background(root.AddChild<engine::Image>("background", engine::Sprite{"Art/Backgrounds/Loading.svg"})),
      logo(root.AddChild<engine::Image>("logo", engine::Sprite{"Art/Logo.svg"})),
      title(root, "title", style::TitleFont, "LoadingScreen.Title"),
      hint(root, "hint", style::BodyFont, "LoadingScreen.Hint", style::Mist),
      progressSlider(root.AddChild<engine::Slider>("progressSlider")),
      progressText(style::AddLabel(root, "progressText", style::BodyFont)),
      privacyPoliticsPopup(root, bus, loop) {
  // The privacy popup over the loading view, which it dims.
  root.SetChildOrder({&background, &logo, &title.text, &hint.text, &progressSlider, &progressText,
                      &privacyPoliticsPopup.root});
  // The nodes are placed by an anchor given as a fraction of the parent, then an offset and a
  // size, so the layout follows the canvas size.
  root.Stretch();
  background.Stretch();  // an enabled image: taps stop here
  logo.Place({0.5f, 0.28f}, {0, 0}, kLogoSize);
  // The logo lets taps through to the background image beneath, which stops them.
  logo.raycastTarget = false;
  title.text.Place({0.5f, 0.62f}, {0, 0}, {900, 100});
  hint.text.Place({0.5f, 0.62f}, {0, 100}, {900, 110});
  progressSlider.Place({0.5f, 0.78f}, {0, 0}, kBarSize);
  auto& track = progressSlider.AddChild<engine::Image>("background");
  track.Stretch();
  track.color = style::Lilac;
  // Half the bar's height, 44 / 2 = 22, gives the track fully rounded ends; the fill uses the same
  // radius so that both shapes match.
  track.cornerRadius = kBarSize.y / 2;
  track.raycastTarget = false;
  // The slider already has its fill by now, so the track is moved to the front of the child order
  // to be drawn beneath it.
  track.SetAsFirstSibling();
  progressSlider.Fill().color = style::Gold;
  progressSlider.Fill().cornerRadius = kBarSize.y / 2;
  progressText.Place({0.5f, 0.78f}, {0, 70}, {300, 70});
}

LoadCanvas::LoadCanvas(engine::Canvas& canvas, engine::Bus& bus, engine::FrameLoop& loop)
    : _loop(loop), _view(std::make_unique<View>(canvas, bus, loop)) {
  // The view already exists here, which Show and both handlers below depend on.
  Show(0.0f);
  _subscriptions += bus.Subscribe<LoadGameProgressMessage>([this](const LoadGameProgressMessage& m) { OnProgress(m); });
  _subscriptions += bus.Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) { Destroy(); });
}

// Defaulted here rather than in the header because unique_ptr needs the complete View to delete
// it. Members go in reverse order, so the fill and the subscriptions end before the view.
LoadCanvas::~LoadCanvas() = default;

engine::Node* LoadCanvas::Root() const { return _view ? &_view->root : nullptr; }

PrivacyPoliticsPopup* LoadCanvas::PrivacyPopup() const { return _view ? &_view->privacyPoliticsPopup : nullptr; }

void LoadCanvas::OnProgress(const LoadGameProgressMessage& message) {
  // Out-of-range values are pinned to the bar's range, so 1.2 is treated as 1.0.
  _targetValue = std::clamp(message.value, 0.0f, 1.0f);
  // Replacing the handle stops a running fill.
  _fill = _loop.Start(Fill(_view->progressSlider.Value(), message.duration));
}

// Interpolates linearly by elapsed time, so the frame rate does not change how long a fill takes.
// From 0.2 to a target of 0.8 over 2 seconds, 0.5 seconds gives part 0.25 and shows 0.35, "35%". A
// duration of 0 skips the loop and jumps to the target.
engine::Routine LoadCanvas::Fill(float start, float duration) {
  for (double elapsed = 0; elapsed < duration; elapsed += _loop.DeltaTime()) {
    const auto part = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    Show(start + part * (_targetValue - start));
    co_await engine::NextFrame();
  }
  // The last frame rarely lands exactly on the duration, so the exact target is set once more.
  Show(_targetValue);
}

void LoadCanvas::Show(float value) {
  _view->progressSlider.SetValue(value);
  _view->progressText.text = engine::Format("{0:F0}%", value * 100.0f);
}

void LoadCanvas::Destroy() {
  // The fill and the handlers dereference _view, so both are ended before it is reset.
  _fill.Cancel();
  _subscriptions.Dispose();
  _view.reset();
}
