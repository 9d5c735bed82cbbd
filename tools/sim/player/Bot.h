#pragma once
// The simulated player's hands and judgement: looks at what the game shows and taps what a player
// following the policy would tap next, one tap at a time, through the same hit testing as a finger.
// It reads the game's state from its services, never from its own bookkeeping, so what it does is
// what the game lets a player do.
//
//   Bot bot(game, policy, random);
//   bot.StartSession();
//   while (bot.Act() != Bot::Step::Done) game.Advance(Game::FrameStep);

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/automation/Finger.h"
#include "game/app/Game.h"
#include "game/characters/UpgradeType.h"
#include "protocol/ResourceType.h"
#include "tools/sim/Policy.h"

namespace sim {

class Bot {
 public:
  enum class Step {
    Tapped,   // something was tapped
    Waiting,  // something is on its way (an animation, a screen opening): nothing to tap yet
    Done,     // back at the hub with nothing left to do for now
  };

  // Game time one tap may be repeated without the game moving on before the bot gives it up.
  static constexpr double GiveUpSeconds = 20.0;

  Bot(Game& game, const Policy& policy, std::mt19937_64& random);

  // A new session: taps given up in the last one are tried again.
  void StartSession();
  Step Act();

  // What the player saves up for: the gift or photo it would buy next once it can pay for it,
  // "<character>-<item> (<price> <currency>)"; "" when nothing of the current character is left.
  std::string WaitingFor() const;
  // The screens up, bottom first ("Main, LuckyWheel"): what a log line about the bot names.
  std::string Showing() const;

 private:
  struct Gift {
    std::string character;
    UpgradeType group;
    std::string caption;
    int price;
  };
  struct Photo {
    std::string character;
    int index;
    std::string id;
    int cost;
    ResourceType currency;
  };

  Step Next();
  Step OnTutorialOrPopup();
  Step OnDialogue();
  Step OnGallery();
  Step OnUpgrades();
  Step OnWheel();
  Step OnHub();

  bool Shown(const std::string& path);
  // Taps the node at `path` when a finger can reach it and the tap has not been given up.
  bool TryTap(const std::string& path);
  // The first of `paths` that could be tapped; Waiting when none could.
  Step TapFirst(std::initializer_list<std::string> paths);

  bool InTutorial() const;
  bool CanPay(ResourceType currency, int amount) const;
  // The current character's cheapest gift not bought yet, and her first photo waiting to be paid.
  std::optional<Gift> NextGift() const;
  std::optional<Photo> NextPhoto() const;
  // The gift or photo the policy buys now, when it can pay for it.
  std::optional<Gift> GiftToBuy() const;
  std::optional<Photo> PhotoToBuy() const;
  bool WantsSpin() const;
  // The hub button that leads to what the player does next; "" when there is nothing to do.
  std::string HubGoal() const;

  Game& _game;
  const Policy& _policy;
  std::mt19937_64& _random;
  engine::Finger _finger;
  // The tap repeated lately, since when, and the taps given up this session.
  std::string _lastTap;
  double _lastTapSince = 0;
  std::set<std::string> _givenUp;
  // Per visit of a screen: the photo opened from the dialogue, the thumbnail opened in the gallery,
  // the bet taps on the wheel.
  bool _dialoguePhotoOpened = false;
  bool _galleryPhotoOpened = false;
  int _betTaps = 0;
};

}  // namespace sim
