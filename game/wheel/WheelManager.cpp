/*
 * Spins a prize wheel, pays what it lands on and steps through the prizes one presentation at a
 * time. Construct has to run first, as it sets the pointers and builds the cells, then Start,
 * which gives the rate entries their draw ranges. TurnWheel starts the Turning routine, whose end
 * leads through FinishTurn and GiveAwardByAngle to AfterPresentation, and in auto-spin back to
 * TurnWheel. _isStarted, _isPresenting and _resolving guard that loop, and isQueueSpining decides
 * whether it goes round again. Cells and rate entries are paired by index, so the table must keep
 * its size and order after Construct.
 */
#include "game/wheel/WheelManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/screens/LocalizationExtension.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/wheel/EventMilestone.h"

namespace {

// The wheel's place on the portrait canvas, between the progress panel and the buttons.
constexpr float kWheelTop = 470;
constexpr float kWheelSize = 900;
constexpr engine::Vec2 kPointerSize{112, 140};
constexpr float kPointerOverlap = 40;  // how far the pointer's head stands above the rim
constexpr float kBottleSize = 230;
constexpr float kButtonsCentre = 1560;
constexpr engine::Vec2 kTurnButtonSize{340, 170};
constexpr engine::Vec2 kBetButtonSize{240, 150};
constexpr float kBetButtonLeft = 40;
constexpr float kButtonFont = 56;
constexpr float kBetFont = 36;
constexpr double kBottleTurnTime = 2.4;
// Two whole turns, so the bottle ends as it stood and the next tween can start from 0 without a
// jump.
constexpr float kBottleTurns = 720;
constexpr int kEventId = 1;

// The wedges shipped, each for cells at least that many degrees apart (a hair narrower, so the
// gold face shows between neighbours).
constexpr int kSectorSpans[] = {60, 45, 36, 30};

// The widest wedge that fits between the closest two cells; the narrowest when none does.
engine::Sprite SectorSprite(const std::vector<RouletteRateData>& entries) {
  // Sorted angles make the closest pair a pair of neighbours. Eight cells at 0, 45 .. 315 give a
  // smallest gap of 45: 60 is too wide, 45 fits, and the name becomes Sector45. Two entries at one
  // angle give a gap of 0 and so the fallback of 30.
  std::vector<float> angles;
  for (const RouletteRateData& entry : entries) angles.push_back(std::fmod(entry.degrees, 360.0f));
  std::ranges::sort(angles);
  float closest = 360;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // The last cell's neighbour is the first one a full circle on: after 315 comes 0 + 360, a gap
    // of 45. A single entry is its own neighbour at 360, and with no entries the loop is skipped,
    // so front() is not reached; both end with the 60 wedge.
    const float next = i + 1 < angles.size() ? angles[i + 1] : angles.front() + 360;
    closest = std::min(closest, next - angles[i]);
  }
  int span = kSectorSpans[std::size(kSectorSpans) - 1];
  // The first span that fits wins, so kSectorSpans has to stay sorted from widest to narrowest;
  // the fallback above relies on the same order.
  for (const int candidate : kSectorSpans) {
    if (static_cast<float>(candidate) <= closest) {
      span = candidate;
      break;
    }
  }
  return {"Art/Wheel/Sector" + std::to_string(span) + ".svg"};
}

// Colours alternate by table index, not by angle. Neighbours differ if the entries are listed in
// angle order and their count is even; with an odd count Rose meets Rose where the circle closes.
engine::Color SectorColor(std::size_t index) { return index % 2 == 0 ? style::Rose : style::Plum; }

// Eases a fraction t in 0..1 with no speed and no acceleration at either end, so the disc starts
// and stops softly: 0.25 gives about 0.10, 0.5 gives 0.5, 1 gives 1. Outside 0..1 the curve runs
// off, hence the clamp at the call.
float SmootherStep(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

// The shortest decimal text of a number, no trailing zeros ("1.5", "1", "250").
std::string ShortNumber(double value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range up to written.ptr.
  // The 32 bytes hold the shortest form of a double, which needs at most 24 characters.
  return {buffer, written.ptr};
}

engine::Node& AddWheel(engine::Node& parent) {
  auto& wheel = parent.AddChild("wheel");
  wheel.Place({0.5f, 0}, {0, kWheelTop}, {kWheelSize, kWheelSize});
  return wheel;
}

engine::Image& AddPicture(engine::Node& parent, std::string name, const char* sprite) {
  auto& image = parent.AddChild<engine::Image>(std::move(name), engine::Sprite{sprite});
  image.raycastTarget = false;
  return image;
}

engine::Node& AddFace(engine::Node& wheel) {
  auto& face = wheel.AddChild("face");
  face.Stretch();
  return face;
}

engine::Image& AddBlock(engine::Node& parent) {
  auto& block = parent.AddChild<engine::Image>("blockScreenImage");
  block.Stretch({0, 0}, {0, -style::NavigationBarHeight});  // the hub's bar stays in reach
  block.color = engine::Color::Rgba(0, 0, 0, 0);  // keeps taps off, shows nothing
  // Off until TurnWheel switches it on for a spin.
  block.active = false;
  return block;
}

// A button drawn by the picture `imageName` stretched under it.
ButtonScalable& AddPictureButton(engine::Node& parent, std::string name, std::string imageName, const char* sprite,
                                 engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = parent.AddChild<ButtonScalable>(std::move(name), bus, loop);
  auto& image = button.AddChild<engine::Image>(std::move(imageName), engine::Sprite{sprite});
  image.Stretch();
  image.raycastTarget = false;  // the button takes the taps
  return button;
}

engine::Text& AddButtonLabel(engine::Node& button, std::string name, float fontSize) {
  auto& label = style::AddLabel(button, std::move(name), fontSize);
  label.bold = true;
  return label;
}

}  // namespace

// The fields are initialised in the order the header declares them, whatever the order here. That
// order carries meaning: wheel must exist before the pictures added to it, TurnButton before its
// image is looked up, and blockScreenImage is added after betButton but before TurnButton, so it
// covers the one and not the other. Moving a field in the header changes this.
WheelManager::WheelManager(engine::Node& parent, RouletteProgress& winWindow, engine::Bus& bus,
                           engine::FrameLoop& loop)
    : winWindow(winWindow),
      wheel(AddWheel(parent)),
      Circle(AddPicture(wheel, "Circle", "Art/Wheel/Wheel.svg")),
      face(AddFace(wheel)),
      bottle(AddPicture(wheel, "bottle", "Art/Wheel/Bottle.svg")),
      pointer(AddPicture(wheel, "pointer", "Art/Wheel/Pointer.svg")),
      betButton(AddPictureButton(parent, "betButton", "background", "Art/Wheel/BetButton.svg", bus, loop)),
      blockScreenImage(AddBlock(parent)),
      TurnButton(AddPictureButton(parent, "TurnButton", "image", "Art/Wheel/SpinButton.svg", bus, loop)),
      turnButtonImage(*TurnButton.Find<engine::Image>("image")),
      localizeBetText(AddButtonLabel(betButton, "betText", kBetFont)),
      turnButtonLocalizedText(AddButtonLabel(TurnButton, "label", kButtonFont)),
      _bus(bus),
      _loop(loop),
      rouletteIndex(bus, "") {
  wheel.SetChildOrder({&Circle, &face, &bottle, &pointer});
  betButton.SetChildOrder({betButton.Find("background"), betButton.Find("betText")});
  TurnButton.SetChildOrder({&turnButtonImage, TurnButton.Find("label")});
  Circle.Stretch();
  bottle.Place({0.5f, 0.5f}, {0, 0}, {kBottleSize, kBottleSize});
  pointer.Place({0.5f, 0}, {0, -kPointerOverlap}, kPointerSize);
  // Place takes the top edge, so half the height is taken off the shared centre line: 1560 - 75 =
  // 1485 here and 1560 - 85 = 1475 for the taller TurnButton.
  betButton.Place({0, 0}, {kBetButtonLeft, kButtonsCentre - kBetButtonSize.y / 2}, kBetButtonSize);
  TurnButton.Place({0.5f, 0}, {0, kButtonsCentre - kTurnButtonSize.y / 2}, kTurnButtonSize);
  // Keys are set in the body because the key strings are declared after the labels and do not
  // exist yet while the labels are initialised.
  localizeBetText.SetLocalizationKey(betTextKey);
  ShowSpinLabel(false);
  Seed(std::random_device{}());
}

void WheelManager::Seed(std::uint32_t seed) {
  // The closure owns the engine and the distribution, and mutable lets each call advance them.
  // Seeding again replaces both, so the sequence starts over.
  _random = [engine = std::mt19937(seed), draw = std::uniform_int_distribution<int>(0, 99)]() mutable {
    return draw(engine);
  };
}

void WheelManager::Construct(ResourceManager& resourceManager, RouletteDataProvider& rouletteDataProvider,
                             RouletteRewardProvider& rouletteRewardProvider, RouletteSettings& rouletteSettings,
                             GameSettings& gameSettings) {
  // The five objects are kept as plain pointers and not owned, so they must outlive the wheel.
  // Call this once: a second call would append another set of cells and subscribe the handlers
  // again, doubling each reaction.
  _resourceManager = &resourceManager;
  _rouletteDataProvider = &rouletteDataProvider;
  _rouletteRewardProvider = &rouletteRewardProvider;
  _rouletteSettings = &rouletteSettings;
  _gameSettings = &gameSettings;
  // One cell per rate entry, so the table and the wheel always agree.
  const std::vector<RouletteRateData>& entries = rouletteSettings.rouletteRateSettings.datas;
  // The wedge is chosen once from the whole table, so the cells share one width even where the
  // gaps between them differ.
  const engine::Sprite sector = SectorSprite(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    wheelCells.push_back(std::make_unique<WheelCell>(face, "wheelCell_" + std::to_string(i), sector, SectorColor(i)));
  }
  // Places the new cells at their table angles; it reads _rouletteSettings and wheelCells, so both
  // must be filled by now.
  SetRotation(_startAngle);

  _subscriptions += betButton.onClick.Add([this] { OnBetButtonClick(); });
  _subscriptions += TurnButton.onPointerDown.Add([this] { OnPointerDown(); });
  _subscriptions += TurnButton.onPointerUp.Add([this] { OnPointerUp(); });
  _subscriptions += _bus.Subscribe<EndedRouletteAnimationRewardMessage>(
      [this](const EndedRouletteAnimationRewardMessage&) { OnEndedRouletteAnimationReward(); });
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(
      [](const TutorialEndMessage& m) { return m.tutorialType == TutorialType::RouletteSpinButton; },
      [this](const TutorialEndMessage&) { TurnWheel(); });
}

void WheelManager::Start() {
  localizeBetText.SetParams({{std::to_string(playerBet)}});
  InitRouletteRate();
}

void WheelManager::InitRouletteRate() {
  // Starting at -1 makes the first range begin at 0. Rates of 30 and 20 become 0..29 and 30..49,
  // both ends included. A rate of 0 after the first gives 30..29, which no draw can fall into. The
  // rates have to add up to 100 for the ranges to cover each draw.
  float previousMax = -1;
  for (RouletteRateData& entry : _rouletteSettings->rouletteRateSettings.datas) {
    entry.minSpawnProb = previousMax + 1;
    entry.maxSpawnProb = entry.minSpawnProb + static_cast<float>(entry.spawnRate) - 1;
    previousMax = entry.maxSpawnProb;
  }
}

void WheelManager::UpdateCellsTexts() {
  for (std::size_t i = 0; i < wheelCells.size(); ++i) InitRewardCellsText(static_cast<int>(i));
}

void WheelManager::InitRewardCellsText(int index) {
  const RouletteRateData& entry = _rouletteSettings->rouletteRateSettings.datas[static_cast<std::size_t>(index)];
  WheelCell& cell = *wheelCells[static_cast<std::size_t>(index)];
  const auto localized = [](const char* cellKey) {
    return LocalizationExtension::Localize(std::string(LocalizeCellTextKey) + cellKey);
  };
  const auto show = [&](std::string text, ResourceType icon, std::string title = {}) {
    cell.cellText.text = std::move(text);
    cell.image.sprite = _gameSettings->GetResourceSprite(icon);
    cell.jackpotTittle.text = std::move(title);
  };
  switch (entry.rewardType) {
    case RouletteRewardType::Jackpot:
      show(GetBetCellTextValue(entry.reward, playerBet), ResourceType::Jackpot, localized(JackpotCellKey));
      break;
    case RouletteRewardType::EventValue:
      // Shows the event points, the same for each event cell, and not the entry's own reward,
      // which RewardEvent pays in money on top.
      show(GetBetCellTextValue(_rouletteSettings->rewardEventValue, playerBet), ResourceType::EventValue);
      break;
    case RouletteRewardType::Flirt:
      show(localized(FlirtCellKey), ResourceType::EventValue);
      break;
    case RouletteRewardType::Dialoge:
      show(localized(DialogueCellKey), ResourceType::EventValue);
      break;
    case RouletteRewardType::Money:
      show(GetBetCellTextValue(entry.reward, playerBet), ResourceType::Money);
      break;
    case RouletteRewardType::Crystals:
      show(GetBetCellTextValue(entry.reward, playerBet), ResourceType::Crystals);
      break;
    case RouletteRewardType::Energy:
      show(localized(EnergyCellKey), ResourceType::Energy);
      break;
    default:
      engine::Log::Info("Ошибка в InitTextCellsInWheel");
      break;
  }
}

std::string WheelManager::GetBetCellTextValue(int value, int bet) {
  // Widened before multiplying, so a large value times the bet cannot overflow int. 999 stays
  // "999", 1000 becomes "1K", and 1250 at bet 3 becomes "3.75K".
  const std::int64_t product = std::int64_t{value} * bet;
  if (product < 1000) return std::to_string(product);
  // Thousands from the whole product, so 3 x 700 reads 2.1K and not a float's 2.0999999K.
  return ShortNumber(static_cast<double>(product) / 1000) + PrefixRewardCell;
}

int WheelManager::NextBet(int bet, int energy) {
  // The steps to 5, 7 and 10 ask for 50, 70 and 100 energy, ten times the bet offered. With 60
  // energy the cycle is 1, 2, 3, 5 and back to 1. The steps to 2 and 3 are not checked here;
  // TurnWheel compares the bet with the energy before it spins. A bet outside the cycle stays as
  // it is.
  switch (bet) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return energy > 49 ? 5 : 1;
    case 5:
      return energy > 69 ? 7 : 1;
    case 7:
      return energy > 99 ? 10 : 1;
    case 10:
      return 1;
    default:
      return bet;
  }
}

void WheelManager::OnBetButtonClick() {
  // The bet is paid at the start of a turn and multiplies the prize at its end, so changing it in
  // between would pay out at a stake that was not charged.
  if (_isStarted) return;
  playerBet = NextBet(playerBet, _resourceManager->Energy());
  localizeBetText.SetParams({{std::to_string(playerBet)}});
  // Amounts on the cells are products with the bet and go stale when it changes.
  UpdateCellsTexts();
}

void WheelManager::TurnWheel() {
  // One presentation at a time: a spin asked for meanwhile would start a second one.
  if (_isPresenting) return;
  // A waiting prize takes the place of this spin. In auto-spin the spin is not lost, because
  // AfterPresentation calls TurnWheel again once the queue is empty.
  if (ShowRewardBeforeSpin()) return;
  if (_isStarted) return;
  if (_resourceManager->Energy() < playerBet) {
    // Auto-spin has to end here, or the end of a later presentation would try to spin again.
    StopSpin();
    _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::NotEnoughEnergy, .enabled = true});
    // In auto-spin the block is still up from the previous spin, since AfterPresentation lowers it
    // only when no spin follows.
    blockScreenImage.active = false;
    return;
  }
  blockScreenImage.active = true;
  _currentLerpRotationTime = 0;
  ++run_in_row;
  const float degree = GetRandowDegree();
  engine::Log::Info(engine::Format("Значение randomFinalAngle:{0}", degree));
  // Negative, because the disc turns against the cell's angle to bring it to the top. A cell at 90
  // gives -3690, which is ten turns and -90, and 90 - 90 puts that cell at 0.
  _finalAngle = -(degree + FullTurns);
  _resourceManager->Add(ResourceType::Energy, -playerBet);
  winWindow.FillText(ResourceType::Energy, static_cast<float>(_resourceManager->Energy()));
  // When FinishTurn was called from outside, the old routine may still be waiting for its next
  // frame. It would find _isStarted true again and drive the wheel alongside the new one.
  _turning.Cancel();
  // Set before the routine starts, as Turning loops only while this is true.
  _isStarted = true;
  _turning = _loop.Start(Turning());
  AnalyticEventMessage started{.analyticEventType = AnalyticEventType::RouletteStart};
  started.multiplier = playerBet;
  _bus.Publish(started);
}

engine::Routine WheelManager::Turning() {
  // The bottle starts 1 second into the turn and takes 2.4, so it comes to rest at 3.4, before the
  // disc does at 4.
  _bottleEffect = _loop.After(BottleDelay, [this] { PlayBottle(); });
  while (_isStarted) {
    _currentLerpRotationTime += static_cast<float>(_loop.DeltaTime());
    // Time alone ends the turn: a spin onto the cell the wheel rests on starts at its target angle.
    if (_currentLerpRotationTime > TurnTime) {
      // The last eased frame falls short of the target, so the exact angle is set before the prize
      // is given.
      SetRotation(_finalAngle);
      FinishTurn();
      co_return;  // the turn may have started the next one: nothing of this one runs on
    }
    const float t = std::clamp(_currentLerpRotationTime / static_cast<float>(TurnTime), 0.0f, 1.0f);
    // Interpolates from the last resting angle, so the distance varies with it. From -90 to -3690
    // the halfway point is -90 - 3600 x 0.5 = -1890; from -300 to the cell at 0 the disc covers
    // 3300 degrees, a little over nine turns.
    SetRotation(_startAngle + (_finalAngle - _startAngle) * SmootherStep(t));
    co_await engine::NextFrame();
  }
}

void WheelManager::FinishTurn() {
  _currentLerpRotationTime = static_cast<float>(TurnTime);
  // Cleared before the prizes are granted, since AfterPresentation below may call TurnWheel, which
  // refuses while a turn is marked as started.
  _isStarted = false;
  _startAngle = std::fmod(_finalAngle, 360.0f);  // keeps the sign: the resting angle, in -359..0
  // Presentations that end while the prizes are granted only clear the way: the next step waits
  // until every prize of the turn is granted and queued.
  _resolving = true;
  GiveAwardByAngle();
  _resolving = false;
  if (!_isPresenting) AfterPresentation();  // nothing to present: the turn ends as a presentation does
}

void WheelManager::PlayBottle() {
  bottleRotateAnimation = _loop.Play(
      engine::Tween(0.0f, kBottleTurns, kBottleTurnTime, [this](float degrees) { bottle.rotation = degrees; })
          .SetEase(engine::Ease::OutCubic));
}

void WheelManager::SetRotation(float z) {
  Circle.rotation = z;
  const std::vector<RouletteRateData>& entries = _rouletteSettings->rouletteRateSettings.datas;
  // The cell's own angle plus the disc's: a cell at 90 on a disc at -90 stands at 0, the top.
  for (std::size_t i = 0; i < wheelCells.size(); ++i) wheelCells[i]->SetAngle(entries[i].degrees + z);
}

float WheelManager::GetRandowDegree() {
  const auto draw = static_cast<float>(_random());
  for (const RouletteRateData& entry : _rouletteSettings->rouletteRateSettings.datas) {
    if (entry.minSpawnProb <= draw && draw <= entry.maxSpawnProb) return entry.degrees;
  }
  // Reached when the rates add up to less than 100. The wheel then stops at angle 0, and
  // GiveAwardByAngle grants whatever entry lies there.
  return 0;
}

void WheelManager::GiveAwardByAngle() {
  const float angle = std::trunc(_startAngle);
  for (const RouletteRateData& entry : _rouletteSettings->rouletteRateSettings.datas) {
    // An exact comparison: the disc rests at minus the cell's angle, so -90 matches the entry at
    // 90. It needs whole degrees in 0..359, because the resting angle has been truncated and
    // reduced to less than one turn.
    if (angle != -entry.degrees) continue;
    switch (entry.rewardType) {
      case RouletteRewardType::Jackpot:
        // Ends auto-spin before the jackpot is presented, so AfterPresentation later frees the
        // screen and does not spin on.
        StopSpin();
        RewardJackpot(entry.reward);
        break;
      case RouletteRewardType::EventValue:
        RewardEvent(entry.reward);
        break;
      case RouletteRewardType::Money:
        RewardDollars(entry.reward);
        break;
      case RouletteRewardType::Crystals:
        RewardCrystals(entry.reward);
        break;
      case RouletteRewardType::Energy:
        RewardEnergy(entry.reward);
        break;
      default:
        engine::Log::Info("Ошибка в GiveAwardByAngle");
        // Flirt and Dialoge entries end up here with nothing granted. The continue belongs to the
        // for loop and so skips the award count, while a break would reach it.
        continue;
    }
    CountRouletteIndex();
  }
}

// A stored count below 0 is no count of awards: it starts again from 0.
void WheelManager::CountRouletteIndex() {
  int count = rouletteIndex.Get(RouletteIndexKey);
  if (count < 0) {
    engine::Log::Warning("Stored " + std::string(RouletteIndexKey) + " " + std::to_string(count) +
                         " is no count of awards: counted from 0");
    count = 0;
  }
  // At INT_MAX the count stays put, as adding 1 would overflow.
  rouletteIndex.Set(RouletteIndexKey, count == INT_MAX ? count : count + 1);
}

void WheelManager::RewardDollars(int reward) { Reward(ResourceType::Money, ResourceType::Money, reward); }
void WheelManager::RewardCrystals(int reward) { Reward(ResourceType::Crystals, ResourceType::Crystals, reward); }
void WheelManager::RewardEnergy(int reward) { Reward(ResourceType::Energy, ResourceType::Energy, reward); }
// A jackpot is paid into the dollars; only its presentation uses the Jackpot type.
void WheelManager::RewardJackpot(int reward) { Reward(ResourceType::Money, ResourceType::Jackpot, reward); }

void WheelManager::Reward(ResourceType resource, ResourceType presented, int reward) {
  // Read before the grant, since the counter's roll starts from the amount the player had.
  const int before = Amount(resource);
  const int prize = TimesBet(reward);
  _resourceManager->Add(resource, prize);
  // The roll ends on the amount when the prize arrives, which later grants may have raised.
  Present({.resourceType = presented, .rewardCount = prize, .action = [this, before, resource, presented] {
             winWindow.ShowProgress(static_cast<float>(before), static_cast<float>(Amount(resource)), presented);
           }});
  // Reports the table's reward without the bet, which the message carries as multiplier: 250 at
  // bet 3 adds 750 to the wallet and is sent as 250 with multiplier 3.
  SendRouletteEndAnalyticMessage(resource, reward);
}

void WheelManager::RewardEvent(int reward) {
  const int before = _resourceManager->Dollars();
  const int prize = TimesBet(reward);
  _resourceManager->Add(ResourceType::Money, prize);
  // Fixed now, unlike in Reward, so money from a milestone reached below stays out of this roll;
  // it has a queue record of its own.
  const int after = _resourceManager->Dollars();
  Present({.resourceType = ResourceType::Money, .rewardCount = prize, .action = [this, before, after] {
             winWindow.ShowProgress(static_cast<float>(before), static_cast<float>(after), ResourceType::Money);
           }});
  SendRouletteEndAnalyticMessage(ResourceType::Money, reward);

  const int points = TimesBet(_rouletteSettings->rewardEventValue);
  // Queued before GetEventRewards changes the event value and the milestone index, so the record
  // keeps the state the progress bar starts from. It also puts the bar ahead of the milestone
  // rewards it leads to.
  _rouletteRewardProvider->Enqueue({.rewardCount = points,
                                    .previousResourceCount = static_cast<int>(_resourceManager->EventValue()),
                                    .previousEventMaxIndex = _resourceManager->MaxEventIndex(),
                                    .resourceType = ResourceType::EventValue});
  SendRouletteEndAnalyticMessage(ResourceType::EventValue, _rouletteSettings->rewardEventValue);
  GetEventRewards(points);
}

void WheelManager::GetEventRewards(int points) {
  const RouletteRewardSettings& milestones = _rouletteDataProvider->GetRouletteRewardSettings();
  for (;;) {
    const int stored = _resourceManager->MaxEventIndex();
    const int index = CurrentMilestoneIndex(milestones, stored);
    // Stores the index actually used, because the analytics read it back from the resource
    // manager.
    if (index != stored) _resourceManager->SetMaxEventIndex(index);
    const RouletteRewardData& milestone = milestones.datas[static_cast<std::size_t>(index)];
    const float value = _resourceManager->EventValue();
    const auto maxValue = static_cast<float>(milestone.maxValue);
    // Stops once the points left no longer reach the milestone. Each earlier pass uses up one
    // maxValue, so the loop needs positive maxValues to come to an end.
    if (value + static_cast<float>(points) < maxValue) {
      _resourceManager->SetEventValue(value + static_cast<float>(points));
      return;
    }
    // Reached (exactly counts): its reward, then the next milestone with what is left over.
    _resourceManager->SetEventValue(value - maxValue);
    // Sent before the index moves on, so the analytics name the milestone just reached and not the
    // next one.
    SendEventRewardToQueue(milestone.rewardType, milestone.rewardCount);
    const float carried = _resourceManager->EventValue();
    _resourceManager->SetEventValue(0);
    _resourceManager->SetMaxEventIndex(_rouletteDataProvider->GetNextMaxEventIndex(index));
    points += static_cast<int>(carried);
  }
}

void WheelManager::SendEventRewardToQueue(ResourceType type, int count) {
  switch (type) {
    case ResourceType::Crystals:
    case ResourceType::Energy:
    case ResourceType::Money:
      break;
    default:
      engine::Log::Info(engine::Format("type not found {0}", ToString(type)));
      return;
  }
  // Amount is read for the record before Add raises it, so the later roll starts below the reward.
  _rouletteRewardProvider->Enqueue({.rewardCount = count, .previousResourceCount = Amount(type), .resourceType = type});
  _resourceManager->Add(type, count);
  SendRouletteEventAnalyticMessage(type, count);
}

bool WheelManager::ShowRewardBeforeSpin() {
  while (const auto record = _rouletteRewardProvider->Dequeue()) {
    // Copied because the action runs after this function has returned and the record is gone. The
    // prize is already in the wallet; what follows only shows it.
    const RouletteRewardQueueData queued = *record;
    switch (queued.resourceType) {
      case ResourceType::Money:
      case ResourceType::Energy:
      case ResourceType::Crystals:
        Present({.resourceType = queued.resourceType, .rewardCount = queued.rewardCount, .action = [this, queued] {
                   winWindow.ShowProgress(static_cast<float>(queued.previousResourceCount),
                                          static_cast<float>(Amount(queued.resourceType)), queued.resourceType);
                 }});
        return true;
      case ResourceType::EventValue:
        Present({.resourceType = queued.resourceType, .rewardCount = queued.rewardCount, .action = [this, queued] {
                   winWindow.ShowEventProgress(static_cast<float>(queued.rewardCount),
                                               static_cast<float>(queued.previousResourceCount),
                                               queued.previousEventMaxIndex);
                 }});
        return true;
      default:
        // Skipped, so the prizes behind it still come and the wheel is not left waiting.
        engine::Log::Info(engine::Format("not found resource type {0} count {1}", ToString(queued.resourceType),
                                         queued.rewardCount));
        break;
    }
  }
  return false;
}

void WheelManager::Present(RouletteRewardMessage message) {
  // Set before publishing: a listener may end the presentation inside Publish, and setting the
  // flag afterwards would leave it on with no end message to come.
  _isPresenting = true;
  _bus.Publish(message);
}

void WheelManager::OnEndedRouletteAnimationReward() {
  if (!_isPresenting) return;  // no presentation of ours was under way
  _isPresenting = false;
  // During the grants only the flag is cleared; FinishTurn then sees it down and goes on itself.
  if (!_resolving) AfterPresentation();
}

void WheelManager::AfterPresentation() {
  // Queued prizes come before the next spin and before the screen is freed, so the block stays up
  // through the whole chain.
  if (ShowRewardBeforeSpin()) return;
  winWindow.UpdateTextValues();
  if (isQueueSpining) {
    TurnWheel();
  } else {
    DisableBlockScreen();
  }
}

void WheelManager::StopSpin() {
  LeaveAutoSpin();
  _turning.Cancel();
  // Without this a finger still down could switch auto-spin back on when its hold time runs out.
  _hold.Cancel();
}

void WheelManager::LeaveAutoSpin() {
  isQueueSpining = false;
  turnButtonImage.color = normalColor;
  ShowSpinLabel(false);
}

void WheelManager::ShowSpinLabel(bool autoSpin) {
  turnButtonLocalizedText.SetLocalizationKey(autoSpin ? stopTurnButtonKey : spinTurnButtonKey);
}

void WheelManager::OnPointerDown() {
  turnButtonImage.color = pressedColor;
  // Whatever the wheel is doing, a press is the way out of auto-spin.
  if (isQueueSpining) LeaveAutoSpin();
  // Started even when the press has just left auto-spin, so holding on for the full time switches
  // it on again.
  _hold = _loop.Start(Hold());
}

engine::Routine WheelManager::Hold() {
  fingerHoldTimer = 0;
  while (fingerHoldTimer < MaxHoldTime) {
    fingerHoldTimer += static_cast<float>(_loop.DeltaTime());
    co_await engine::NextFrame();
  }
  // Flag, colour and label are set before TurnWheel, which with too little energy calls StopSpin
  // to reset them; set afterwards, they would undo that.
  isQueueSpining = true;
  turnButtonImage.color = pressedColor;
  ShowSpinLabel(true);
  // Refused if the wheel is turning or a prize is being presented, but the flag stays set and
  // AfterPresentation starts the spin later.
  TurnWheel();
}

// A release before the hold's second is a tap: one spin. After it, auto-spin is already turning.
void WheelManager::OnPointerUp() {
  _hold.Cancel();
  turnButtonImage.color = isQueueSpining ? pressedColor : normalColor;
  if (!_isStarted) TurnWheel();
}

void WheelManager::SendRouletteEndAnalyticMessage(ResourceType type, int amount) {
  AnalyticEventMessage message{.analyticEventType = AnalyticEventType::RouletteEnd};
  message.reward_type = type;
  message.reward_amount = amount;
  message.multiplier = playerBet;
  message.run_in_row = run_in_row;
  _bus.Publish(message);
}

void WheelManager::SendRouletteEventAnalyticMessage(ResourceType type, int amount) {
  AnalyticEventMessage message{.analyticEventType = AnalyticEventType::RouletteEvent};
  message.reward_type = type;
  message.reward_amount = amount;
  message.event_id = kEventId;
  // Indexes count from 0 and the reported round and cycle from 1, so index 0 is sent as round 1.
  message.event_round = _resourceManager->MaxEventIndex() + 1;
  message.event_cycle = _rouletteDataProvider->GetEventCycleIndex() + 1;
  _bus.Publish(message);
}

int WheelManager::Amount(ResourceType type) const {
  switch (type) {
    case ResourceType::Money:
      return _resourceManager->Dollars();
    case ResourceType::Crystals:
      return _resourceManager->Crystals();
    case ResourceType::Energy:
      return _resourceManager->Energy();
    default:
      // Types without a wallet counter here read as 0; the event value is among them and is read
      // straight from the resource manager.
      return 0;
  }
}

// reward x bet, clamped to the int range like every wallet sum.
int WheelManager::TimesBet(int value) const {
  // 1,000,000,000 at bet 3 is 3,000,000,000, beyond int, and becomes INT_MAX; the product is
  // formed in 64 bits so the clamp sees the true value.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} * playerBet, INT_MIN, INT_MAX));
}
