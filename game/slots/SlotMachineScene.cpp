/*
 * Builds the slot machine's screen and connects it to the code that plays it. View makes the nodes
 * and places them at fixed coordinates, then passes those the machine drives to SlotMachine as a
 * SlotMachineView. Three ReelSlots work inside the clipped windows, DemoSM fetches the combination
 * table, and BetHandler serves the bet button and the change of scene. The machine asks for the
 * table through a callback, so it can be built before the fetch has begun. Nothing is fetched
 * until Start().
 */
#include "game/slots/SlotMachineScene.h"

#include <string>

#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "game/core/ServerAddress.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ResourceCounters.h"
#include "game/screens/Style.h"
#include "game/slots/SlotMachineSettings.h"

namespace {

// The machine's art: its frame is 1000 x 820 with the reels' openings, 240 x 600 each, at these
// left edges and this top.
constexpr engine::Vec2 kMachineTopLeft{40, 510};
constexpr engine::Vec2 kMachineSize{1000, 820};
// Measured inside the machine: a reel at 110 ends at 350, the next starts 30 further on at 380,
// and the last ends at 890, leaving 110 on the right as on the left.
constexpr std::array<float, 3> kReelLefts = {110, 380, 650};
constexpr float kReelTop = 140;
constexpr engine::Vec2 kReelSize{240, 600};
constexpr float kCellHeight = 200;  // a symbol's row: three rows show in a reel

constexpr float kBarLeft = 150;
constexpr engine::Vec2 kBarSize{760, 56};

// A reel's window: what runs outside it is neither drawn nor tapped.
class ReelWindow final : public engine::Image {
 public:
  using engine::Image::Image;
  bool ClipsChildren() const override { return true; }
};

// Art takes no taps, so a picture laid over something tappable, as the frame is over the reels,
// lets the tap through.
engine::Image& AddPicture(engine::Node& parent, std::string name, std::string path) {
  auto& image = parent.AddChild<engine::Image>(std::move(name), engine::Sprite{std::move(path)});
  image.raycastTarget = false;
  return image;
}

engine::Text& AddText(engine::Node& parent, std::string name, float size, engine::Color color = style::Ink) {
  auto& text = style::AddLabel(parent, std::move(name), size, color);
  text.bold = true;
  text.shrinkToFit = true;
  return text;
}

// A rounded track with a fill of `color` on it; returns the fill.
engine::Image& AddBar(engine::Node& parent, std::string name, float top, engine::Color color) {
  auto& track = parent.AddChild<engine::Image>(std::move(name));
  track.color = style::Lilac;
  track.cornerRadius = kBarSize.y / 2;
  track.raycastTarget = false;
  menu::PlaceAt(track, {kBarLeft, top}, kBarSize);
  auto& fill = track.AddChild<engine::Image>("fill");
  fill.color = color;
  fill.cornerRadius = kBarSize.y / 2;
  fill.raycastTarget = false;
  fill.Stretch();
  return fill;
}

}  // namespace

// Every node of the scene, built once, and the words on them that follow the language.
struct SlotMachineScene::View {
  // Members are initialised in the order they are declared below, and many use earlier ones:
  // creditsText needs header, AddReelWindow() needs machine, machineView needs nearly all of them.
  // A new node must be declared after its parent. The order also decides what lies on top, as the
  // frame does over the reel windows.
  View(engine::Image& root, engine::Bus& bus, engine::FrameLoop& loop)
      : backButton(style::AddRoundBackButton(root, "backButton", 120, bus, loop)),
        header(style::AddPanel(root, "header")),
        creditsText(AddResourceCounter(header, "creditsText", {"Art/Icons/Money.svg"}, 0)),
        crystalsText(AddResourceCounter(header, "crystalsText", {"Art/Icons/Crystals.svg"}, 1)),
        energyIcon(AddPicture(root, "energyIcon", "Art/Icons/Energy.svg")),
        jackpotIcon(AddPicture(root, "jackpotIcon", "Art/Icons/Jackpot.svg")),
        energyBar(AddBar(root, "energyBar", 230, style::Teal)),
        energyText(AddText(*energyBar.Parent(), "energyText", 40)),
        timerText(AddText(root, "timerText", 36, style::Mist)),
        jackpotLabel(AddText(root, "jackpotLabel", 44, style::Gold)),
        jackpotBar(AddBar(root, "jackpotBar", 420, style::Gold)),
        jackpotElementsText(AddText(*jackpotBar.Parent(), "jackpotElementsText", 40, style::Night)),
        machine(root.AddChild("machine")),
        reelWindows{&AddReelWindow(0), &AddReelWindow(1), &AddReelWindow(2)},
        frame(AddPicture(machine, "frame", "Art/Slots/MachineFrame.svg")),
        resultText(AddText(root, "resultText", 40, style::Mist)),
        betButton(style::AddButton(root, "betButton", bus, loop, style::Lilac)),
        betLabel(AddText(betButton, "label", 48)),
        multiplierText(AddText(root, "multiplierText", 44, style::Gold)),
        betText(AddText(root, "betText", 44, style::Gold)),
        spinButton(root.AddChild<ButtonScalable>("spinButton", bus, loop)),
        spinLabel(AddText(spinButton, "label", 72)),
        winPanel(AddPicture(root, "winPanel", "Art/Slots/WinPanel.svg")),
        winImage(AddPicture(winPanel, "winImage", "Art/Icons/Money.svg")),
        winAmountText(AddText(winPanel, "winAmountText", 96, style::Gold)),
        claimButton(style::AddButton(winPanel, "claimButton", bus, loop, style::Teal)),
        claimLabel(AddText(claimButton, "label", 52)),
        moneyParticles(creditsText.Parent()->AddChild<engine::ParticleEffect>("moneyParticles")),
        energyParticles(energyIcon.AddChild<engine::ParticleEffect>("energyParticles")),
        jackpotParticles(jackpotBar.AddChild<engine::ParticleEffect>("jackpotParticles")),
        machineView{creditsText, crystalsText, energyText, energyBar, timerText, betText, multiplierText,
                    jackpotLabel, jackpotElementsText, jackpotBar, resultText, spinButton, winPanel, winImage,
                    winAmountText, claimButton, moneyParticles, energyParticles, jackpotParticles},
        _spin(spinLabel),
        _bet(betLabel),
        _claim(claimLabel) {
    Layout(root);
    _spin.SetLocalizationKey("SlotMachine.Spin");
    _bet.SetLocalizationKey("SlotMachine.Bet");
    _claim.SetLocalizationKey("SlotMachine.Claim");
  }

  // `reel` counts from 0 but the node names from 1, so reel 0 becomes Reel1. Its place is relative
  // to the machine: on the canvas its left edge is 40 + 110 = 150.
  ReelWindow& AddReelWindow(std::size_t reel) {
    auto& window = machine.AddChild<ReelWindow>("Reel" + std::to_string(reel + 1),
                                                engine::Sprite{"Art/Slots/ReelWindow.svg"});
    window.raycastTarget = false;
    menu::PlaceAt(window, {kReelLefts[reel], kReelTop}, kReelSize);
    return window;
  }

  // PlaceCentred takes the middle of a node and PlaceAt its top left corner. The energy icon, for
  // example, is centred at 258, the middle of a bar that starts at 230 and is 56 high.
  void Layout(engine::Image& root) {
    root.color = style::Night;
    root.Stretch();
    menu::PlaceCentred(backButton, {100, 110}, {120, 120});
    menu::PlaceAt(header, {200, 50}, {840, 120});
    menu::PlaceCentred(energyIcon, {85, 258}, {96, 96});
    menu::PlaceCentred(jackpotIcon, {85, 440}, {110, 110});
    // Both bar texts are children of the track, not of the fill AddBar() returned, so they span
    // the whole bar however much of it is filled.
    energyText.Stretch();
    menu::PlaceAt(timerText, {kBarLeft, 296}, {kBarSize.x, 50});
    menu::PlaceAt(jackpotLabel, {kBarLeft, 352}, {kBarSize.x, 60});
    jackpotLabel.align = engine::TextAlign::Left;
    jackpotElementsText.Stretch();
    menu::PlaceAt(machine, kMachineTopLeft, kMachineSize);
    frame.Stretch();
    menu::PlaceAt(resultText, {40, 1345}, {1000, 60});
    menu::PlaceAt(betButton, {60, 1450}, {340, 150});
    // The multiplier is aligned right and ends at 60 + 200 = 260, the bet is aligned left and
    // starts at 270, so the gap between them stays 10 whatever their lengths.
    menu::PlaceAt(multiplierText, {60, 1620}, {200, 60});
    multiplierText.align = engine::TextAlign::Right;
    menu::PlaceAt(betText, {270, 1620}, {130, 60});
    betText.align = engine::TextAlign::Left;
    menu::PlaceAt(spinButton, {460, 1430}, {560, 240});
    auto& spinArt = AddPicture(spinButton, "background", "Art/Slots/SpinButton.svg");
    spinArt.Stretch();
    // The background is added after the label made in the initialiser list, so without this order
    // it would cover the word.
    spinButton.SetChildOrder({&spinArt, &spinLabel});
    spinLabel.Stretch({0, 0}, {0, -16});
    menu::PlaceCentred(winPanel, {540, 900}, {800, 520});
    winPanel.raycastTarget = true;  // the panel takes the taps meant for the reels beneath
    menu::PlaceCentred(winImage, {400, 140}, {110, 110});
    menu::PlaceAt(winAmountText, {100, 196}, {600, 100});
    menu::PlaceCentred(claimButton, {400, 384}, {360, 100});
  }

  ButtonScalable& backButton;
  engine::Image& header;
  engine::Text& creditsText;
  engine::Text& crystalsText;
  engine::Image& energyIcon;
  engine::Image& jackpotIcon;
  engine::Image& energyBar;
  engine::Text& energyText;
  engine::Text& timerText;
  engine::Text& jackpotLabel;
  engine::Image& jackpotBar;
  engine::Text& jackpotElementsText;
  engine::Node& machine;
  std::array<ReelWindow*, 3> reelWindows;
  engine::Image& frame;
  engine::Text& resultText;
  ButtonScalable& betButton;
  engine::Text& betLabel;
  engine::Text& multiplierText;
  engine::Text& betText;
  ButtonScalable& spinButton;
  engine::Text& spinLabel;
  engine::Image& winPanel;
  engine::Image& winImage;
  engine::Text& winAmountText;
  ButtonScalable& claimButton;
  engine::Text& claimLabel;
  engine::ParticleEffect& moneyParticles;
  engine::ParticleEffect& energyParticles;
  engine::ParticleEffect& jackpotParticles;
  // Filled by position: several neighbours share a type, so two swapped entries in the constructor
  // would still compile and drive the wrong node.
  SlotMachineView machineView;

 private:
  LocalizedText _spin;
  LocalizedText _bet;
  LocalizedText _claim;
};

// _root is the scene's first member and so is destroyed last, when the view, the reels and the
// machine that refer to its nodes are gone.
SlotMachineScene::Root::~Root() { node.Destroy(); }

// The registry must already hold everything resolved here, from the canvas to the scene loader.
// Members are built in header order, so the reels find their windows and the machine finds the
// reels. Without a seed the generator starts from std::random_device.
SlotMachineScene::SlotMachineScene(engine::Registry& registry, std::optional<std::uint32_t> seed)
    : _root{registry.Resolve<engine::Canvas>().AddChild<engine::Image>("SlotMachine")},
      root(_root.node),
      _view(std::make_unique<View>(root, registry.Resolve<engine::Bus>(), registry.Resolve<engine::FrameLoop>())),
      _random(seed ? *seed : std::random_device{}()),
      _reels{std::make_unique<ReelSlots>(*_view->reelWindows[0], kCellHeight),
             std::make_unique<ReelSlots>(*_view->reelWindows[1], kCellHeight),
             std::make_unique<ReelSlots>(*_view->reelWindows[2], kCellHeight)},
      _table(registry.Resolve<engine::FrameLoop>(), registry.Resolve<engine::HttpClient>(),
             registry.Resolve<ServerAddress>().Url(registry.Resolve<SlotMachineSettings>().jsonURL)),
      _machine(std::make_unique<SlotMachine>(
          registry.Resolve<engine::Bus>(), registry.Resolve<engine::FrameLoop>(), _view->machineView,
          std::array<ReelSlots*, 3>{_reels[0].get(), _reels[1].get(), _reels[2].get()},
          [this]() -> const std::optional<SaveData>& { return _table.Table(); }, _random)),
      _betHandler(_view->betButton, _machine.get(), registry.Resolve<SceneLoader>(),
                  registry.Resolve<engine::FrameLoop>()) {
  registry.Inject(*_machine, &SlotMachine::Construct);
  // Each reel comes to rest on a symbol of its own before the first spin.
  for (const auto& reel : _reels) {
    // The distribution includes both ends, hence the - 1: six symbols would give an index from 0
    // to 5. Drawing from _random makes a given seed repeat the opening symbols too.
    reel->Align(SlotSymbols[std::uniform_int_distribution<std::size_t>(0, SlotSymbols.size() - 1)(_random)], _random);
  }
}

// Defaulted here and not in the header because destroying the unique_ptr<View> needs the complete
// View, which the header only declares.
SlotMachineScene::~SlotMachineScene() = default;

void SlotMachineScene::Start() {
  _table.Start();
  _machine->Start();
  _betHandler.Start();
  // _back is the last member, so the click is unsubscribed before anything Back() uses is
  // destroyed.
  _back = _view->backButton.onClick.Add([this] { Back(); });
}

// The reels finish first: leaving mid-spin would spend the bet and lose what it wins.
void SlotMachineScene::Back() {
  if (_machine->StartSpin()) return;
  // A win still waiting belongs to this machine, which goes away with the scene, so it is
  // collected before the scene changes.
  _machine->ClaimPending();
  _betHandler.NextScene(BetHandler::MainSceneIndex);
}
