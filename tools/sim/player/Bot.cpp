/*
 * Plays the simulated player's turn as one decision per call: Act asks Next, which picks the
 * handler for the top-most screen showing, and that handler makes at most one tap or reports that
 * it is waiting or done. Handlers work out their goal afresh from the game's services each time,
 * so a purchase or reward shows up in the next decision. Screens that serve no goal are closed,
 * which brings control back to the hub, where HubGoal chooses the next destination. Taps go
 * through TryTap, which remembers repeated ones and gives up those that lead nowhere.
 */
#include "tools/sim/player/Bot.h"

#include <algorithm>
#include <vector>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/app/ScreenTemplates.h"
#include "game/characters/ButtonStatus.h"
#include "game/characters/GalleryContentStatus.h"
#include "game/characters/NpcController.h"
#include "game/core/ResourceManager.h"
#include "game/daily/DailyRewardController.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/WheelScreen.h"

namespace sim {
namespace {

constexpr const char* TutorialMask = "Tutorial/mask/maskButton";
constexpr const char* CharacterButton = "Main/characterButton";
// Both a tap target and a value of HubGoal: OnWheel compares against it to learn whether spinning
// is still what comes next.
constexpr const char* RouletteButton = "Main/rouletteButton";
constexpr int DialogueAnswers = 3;
// NextBet cycles through six bets: more taps than that cannot reach the policy's.
constexpr int MaxBetTaps = 6;

}  // namespace

// Game, policy and generator are held by reference and must outlive the bot. The generator is
// shared with the caller's own draws, so one more or one fewer draw here shifts everything random
// that follows for this player.
Bot::Bot(Game& game, const Policy& policy, std::mt19937_64& random)
    : _game(game), _policy(policy), _random(random), _finger(game.Canvas()) {}

// The last tap is forgotten too: game time runs on between sessions, and the same tap after the
// break would otherwise count as repeated for hours and be given up at once.
void Bot::StartSession() {
  _givenUp.clear();
  _lastTap.clear();
}

Bot::Step Bot::Next() {
  // The per-visit marks fall when their screen is no longer showing, before any handler reads
  // them, so the next visit starts fresh.
  if (!Shown("Dialogue")) _dialoguePhotoOpened = false;
  if (!Shown("Gallery")) _galleryPhotoOpened = false;
  if (!Shown("LuckyWheel")) _betTaps = 0;
  // The top-most screen first: whatever covers the others takes the taps.
  if (const Step step = OnTutorialOrPopup(); step != Step::Done) return step;
  if (Shown("Dialogue")) return OnDialogue();
  if (Shown("Gallery")) return OnGallery();
  if (Shown("Upgrades")) return OnUpgrades();
  if (Shown("LuckyWheel")) return OnWheel();
  if (Shown("Main")) return OnHub();
  // No known screen is up, as between two screens. This must not be Done, which the caller takes
  // as being back at the hub with nothing to do.
  return Step::Waiting;
}

Bot::Step Bot::Act() {
  const Step step = Next();
  // Something under way after a tap means the tap took: the same tap again later is no repeat.
  if (step == Step::Waiting) _lastTap.clear();
  return step;
}

// Done here means "none of these is up".
Bot::Step Bot::OnTutorialOrPopup() {
  if (TryTap("LoadCanvas//acceptButton") || TryTap("Tutorial/backgroundButton") || TryTap(TutorialMask)) {
    return Step::Tapped;
  }
  if (Shown("Tutorial/mask")) return Step::Waiting;  // the step's target is on its way
  if (Shown("NotEnoughEnergy")) return TapFirst({"NotEnoughEnergy//closeButton"});
  // The bot never pays real money: the bank, opened by a purchase it could not pay, goes again.
  if (Shown("Bank")) return TapFirst({"Bank//backButton"});
  if (Shown("Offers")) {
    if (_policy.claimOffers && TryTap("Offers//claimButton")) return Step::Tapped;
    return TapFirst({"Offers//backButton"});
  }
  if (Shown("DailyBonus")) {
    auto& daily = _game.Get<DailyRewardController>();
    // The reward index counts from 0 and the day nodes from 1: index 0 taps Day_1.
    if (_policy.claimDailyReward && daily.IsBonusAvailable() &&
        TryTap(engine::Format("DailyBonus//Day_{0}/offerButton", daily.GetDailyRewardIndex() + 1))) {
      return Step::Tapped;
    }
    return TapFirst({"DailyBonus//dailyBackButton"});
  }
  if (Shown("Achievement")) {
    const auto& achievements = _game.Get<AchievementsProvider>();
    if (_policy.collectAchievements && achievements.IsAnyMainAchievementWaitingForReward()) {
      for (const auto& [name, logic] : achievements.allAchievementLogics) {
        if (TryTap("Achievement//" + name + "/collectButton")) return Step::Tapped;
      }
    }
    return TapFirst({"Achievement//backButton"});
  }
  for (const char* screen : {"Settings", "Languages", "Chat", "Wardrobe", "ChoiceGirl"}) {
    if (Shown(screen)) return TapFirst({std::string(screen) + "//backButton"});
  }
  return Step::Done;
}

// The order matters: buy the opened photo, else close it or continue, then answer, and only with
// no answer left open the photo in the conversation.
Bot::Step Bot::OnDialogue() {
  // The tutorial makes the first photo bought, whatever the policy.
  const bool buyPhoto = InTutorial() || PhotoToBuy();
  if (buyPhoto && TryTap("Dialogue//buyContentButton")) return Step::Tapped;
  if (TryTap("Dialogue//backButtonInBigPhoto") || TryTap("Dialogue//bigContinueButton")) return Step::Tapped;
  std::vector<std::string> answers;
  for (int answer = 1; answer <= DialogueAnswers; ++answer) {
    const std::string path = engine::Format("Dialogue//playerAnswersViews_{0}", answer);
    // An empty result means a finger can reach the answer. Given-up answers are left out so that
    // the draw below falls on one that can still be tapped.
    if (_finger.Reach(path).empty() && !_givenUp.contains(path)) answers.push_back(path);
  }
  // The check also guards the draw's upper bound: size() - 1 would wrap around for an empty list.
  if (!answers.empty()) {
    return TryTap(answers[std::uniform_int_distribution<std::size_t>(0, answers.size() - 1)(_random)])
               ? Step::Tapped
               : Step::Waiting;
  }
  // Opened once per visit; if the purchase does not go through, the closed photo would otherwise
  // be opened again and again.
  if (buyPhoto && !_dialoguePhotoOpened && TryTap("Dialogue//girlPhotoAnswerView/photoButton")) {
    _dialoguePhotoOpened = true;
    return Step::Tapped;
  }
  return Step::Waiting;
}

Bot::Step Bot::OnGallery() {
  const std::optional<Photo> photo = PhotoToBuy();
  if (Shown("Gallery//fullSizeContent")) {
    if (photo && TryTap("Gallery//buyContentButton")) return Step::Tapped;
    return TapFirst({"Gallery//fullSizeBackButton"});
  }
  // One thumbnail per visit. With another photo to buy, the bot leaves and the hub leads it back
  // here, with the mark cleared.
  if (photo && !_galleryPhotoOpened &&
      TryTap(engine::Format("Gallery//{0}_gallery_content_{1}", photo->character, photo->index))) {
    _galleryPhotoOpened = true;
    return Step::Tapped;
  }
  return TapFirst({"Gallery//backGalleryButton"});
}

Bot::Step Bot::OnUpgrades() {
  if (const std::optional<Gift> gift = GiftToBuy()) {
    // If the buy button cannot be tapped, the tab of the gift's group is, and the next call tries
    // the button again.
    if (TryTap("Upgrades//" + gift->caption + "_Buy_Button")) return Step::Tapped;
    if (TryTap("Upgrades//tabsContainer/" + std::string(ToString(gift->group)))) return Step::Tapped;
    return Step::Waiting;
  }
  return TapFirst({"Upgrades//backButton"});
}

Bot::Step Bot::OnWheel() {
  auto* screen = dynamic_cast<WheelScreen*>(_game.Get<ScreenTemplates>().Find(ScreenId::LuckyWheel));
  const WheelManager& wheel = screen->wheelManager;
  // The tutorial's spin step comes a moment after the wheel shows: it spins whatever the policy.
  if (wheel.IsStarted() || wheel.IsPresenting() || InTutorial()) return Step::Waiting;
  // Anything else to do comes first: the wheel waits.
  if (HubGoal() != RouletteButton) return TapFirst({CharacterButton});
  const int energy = _game.Get<ResourceManager>().Energy();
  // The bet changes only while the energy covers the policy's bet. After six taps without reaching
  // it, the wheel is spun with whatever bet it shows.
  if (wheel.playerBet != _policy.bet && energy >= _policy.bet && _betTaps < MaxBetTaps) {
    if (!TryTap("LuckyWheel//betButton")) return Step::Waiting;
    ++_betTaps;
    return Step::Tapped;
  }
  if (energy < wheel.playerBet) return TapFirst({CharacterButton});
  return TapFirst({"LuckyWheel//TurnButton"});
}

// The order is the priority: free rewards, then gifts, then photos, and spinning last, so anything
// else that turns up draws the bot away from the wheel.
std::string Bot::HubGoal() const {
  if (_policy.claimDailyReward && _game.Get<DailyRewardController>().IsBonusAvailable()) return "Main/dailyButton";
  if (_policy.collectAchievements && _game.Get<AchievementsProvider>().IsAnyMainAchievementWaitingForReward()) {
    return "Main/achievementButton";
  }
  if (GiftToBuy()) return "Main/upgradeButton";
  if (PhotoToBuy()) return "Main/galleryButton";
  if (WantsSpin()) return RouletteButton;
  return {};
}

Bot::Step Bot::OnHub() {
  const std::string goal = HubGoal();
  if (goal.empty()) return Step::Done;
  // The hub's side buttons show only while the character herself is in view.
  if (TryTap(goal) || TryTap(CharacterButton)) return Step::Tapped;
  // A goal that cannot be tapped is Waiting, not Done, so the session's limit on waiting applies
  // to it.
  return Step::Waiting;
}

// A screen covered by another still counts as shown, hence the order of checks in Next.
bool Bot::Shown(const std::string& path) {
  const engine::Node* node = _finger.Lookup(path);
  return node && node->ActiveInHierarchy();
}

// False means nothing was tapped, and callers go on to their next choice, such as a back button.
bool Bot::TryTap(const std::string& path) {
  if (_givenUp.contains(path)) return false;
  const engine::Node* node = _finger.Lookup(path);
  if (!node) return false;
  if (!_finger.Unreachable(*node).empty()) {
    // A button scrolled out of its list is a drag away.
    if (!node->ActiveInHierarchy() || !node->IsInteractable() || !_finger.ScrollTo(*node)) return false;
    // Scrolling may bring the button into view and still leave something over it.
    if (!_finger.Unreachable(*node).empty()) return false;
  }
  const double now = _game.Loop().Time();
  // The time is that of the first tap in a row and is not renewed by repeats: first tapped at 100
  // s, a button is still tapped at 120 s and given up after that, until the next session.
  if (path != _lastTap) {
    _lastTap = path;
    _lastTapSince = now;
  } else if (now - _lastTapSince > GiveUpSeconds) {
    engine::Log::Warning(engine::Format("The simulated player gives up tapping {0}: nothing came of it for {1} s",
                                        path, GiveUpSeconds));
    _givenUp.insert(path);
    return false;
  }
  _finger.Tap(*node);
  return true;
}

Bot::Step Bot::TapFirst(std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) {
    if (TryTap(path)) return Step::Tapped;
  }
  return Step::Waiting;
}

bool Bot::InTutorial() const {
  return !_game.Get<TutorialProvider>().IsTutorialShown(TutorialType::RouletteSpinButton);
}

bool Bot::CanPay(ResourceType currency, int amount) const {
  const auto& wallet = _game.Get<ResourceManager>();
  switch (currency) {
    case ResourceType::Money:
      return wallet.Dollars() >= amount;
    case ResourceType::Crystals:
      return wallet.Crystals() >= amount;
    case ResourceType::Energy:
      return wallet.Energy() >= amount;
    default:
      return false;
  }
}

// The price is not checked against the wallet here, since WaitingFor also needs gifts still being
// saved for. Equal prices keep the earlier gift: of 50, 30 and 30, the second wins.
std::optional<Bot::Gift> Bot::NextGift() const {
  const auto& characters = _game.Get<NpcController>();
  const std::string character = characters.GetCurrentCharacterId();
  std::optional<Gift> cheapest;
  for (const auto& group : characters.GetCharacterUpgrades(character)) {
    for (const UpgradeItem& item : group.Item->Upgrades()) {
      if (characters.GetUpgradeElementStatus(item.caption) == static_cast<int>(ButtonStatus::Bought)) continue;
      if (!cheapest || item.price < cheapest->price) {
        cheapest = Gift{character, group.Item->Type(), item.caption, item.price};
      }
    }
  }
  return cheapest;
}

// The first in content order, not the cheapest. The index counts the skipped items too, because
// the gallery's thumbnail names are built from it: with item 0 open and item 1 for sale, it is 1.
std::optional<Bot::Photo> Bot::NextPhoto() const {
  const auto& characters = _game.Get<NpcController>();
  const std::string character = characters.GetCurrentCharacterId();
  const auto content = characters.GetCharacterContent(character);
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i].Status != GalleryContentStatus::NeedToBuy) continue;
    const NpcContent& item = content[i].Item;
    return Photo{character, static_cast<int>(i), item.id, item.cost, item.costType};
  }
  return std::nullopt;
}

std::optional<Bot::Gift> Bot::GiftToBuy() const {
  const bool wanted = _policy.buyCheapestGift || InTutorial();
  std::optional<Gift> gift = wanted ? NextGift() : std::nullopt;
  // Checking the cheapest gift is enough: if it is too dear, so are the others.
  return gift && CanPay(ResourceType::Money, gift->price) ? gift : std::nullopt;
}

// A later, cheaper photo is not considered while the first one waiting is too dear.
std::optional<Bot::Photo> Bot::PhotoToBuy() const {
  std::optional<Photo> photo = _policy.buyPhotos ? NextPhoto() : std::nullopt;
  return photo && CanPay(photo->currency, photo->cost) ? photo : std::nullopt;
}

bool Bot::WantsSpin() const {
  if (!_policy.spin) return false;
  const int energy = _game.Get<ResourceManager>().Energy();
  // At least 1, because a limit of 0 would hold even without energy and the hub would never be
  // Done. With a limit of 10, the bot spins at 10 and stops at 9.
  return energy >= std::max(_policy.spinUntilEnergyBelow, 1);
}

std::string Bot::Showing() const {
  std::string shown;
  const engine::Node& canvas = _game.Canvas();
  for (std::size_t i = 0; i < canvas.ChildCount(); ++i) {
    const engine::Node& screen = canvas.Child(i);
    if (!screen.ActiveInHierarchy()) continue;
    if (!shown.empty()) shown += ", ";
    shown += screen.name;
  }
  return shown;
}

// Uses the policy alone, without the tutorial's exception. A photo is named only when the policy
// buys no gifts or none is left.
std::string Bot::WaitingFor() const {
  if (const std::optional<Gift> gift = _policy.buyCheapestGift ? NextGift() : std::nullopt) {
    return engine::Format("{0}-{1} ({2} {3})", gift->character, gift->caption, gift->price,
                          ToString(ResourceType::Money));
  }
  if (const std::optional<Photo> photo = _policy.buyPhotos ? NextPhoto() : std::nullopt) {
    return engine::Format("{0}-{1} ({2} {3})", photo->character, photo->id, photo->cost, ToString(photo->currency));
  }
  return {};
}

}  // namespace sim
