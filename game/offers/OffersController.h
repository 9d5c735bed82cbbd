#pragma once
// Decides when the welcome and chain offers open, keeps this run's queue of offers to show, runs
// each window's expiry timer and opens the offers screen.
//
// A window belongs to a slot: an offer type, a character and the content index of one of her
// videos (photos count in the positions but never form slots). The welcome window opens once, on
// the first character's first video; every later video of a character can open a chain window,
// at most one Active per character. Per type the save keeps one end time ("WelcomeOffer_time_left",
// "ChainOffer_time_left", written in the stored deadline form) and one chain position
// ("ChainOffer_bought_index"); slot statuses live in OffersDataProvider.
//
// No offer opens over a tutorial step on screen: it waits for the step to end.
//
// Queries for the offer views; IsOfferActive is what a view checks before it lets a claim through.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/core/TypedStorage.h"
#include "game/offers/OfferContentType.h"
#include "protocol/TutorialType.h"

class LoadedDataProvider;
class NpcController;
class OffersDataProvider;
struct TutorialSettings;

class OffersController {
 public:
  OffersController(engine::Bus& bus, engine::FrameLoop& loop, NpcController& npcController,
                   OffersDataProvider& offersDataProvider, LoadedDataProvider& loadedDataProvider,
                   const TutorialSettings& tutorialSettings);
  OffersController(const OffersController&) = delete;
  OffersController& operator=(const OffersController&) = delete;

  // The content index of the first Active slot of the type (characters in their order, each one's
  // videos in ascending order); 0 when there is none.
  int GetActiveOfferIndex(OfferContentType offerContentType) const;
  // The character of that first Active slot; empty when there is none.
  std::string GetActiveOfferNpcId(OfferContentType offerContentType) const;
  // The stored end of the type's window; the minimum date-time (logged "Not found Date time") when
  // it is empty or unreadable, so the window counts as ended.
  engine::DateTime GetEndDateTime(OfferContentType offerContentType) const;
  // Steps of the current chain window already claimed.
  int GetBoughtOfferIndex(OfferContentType offerContentType) const;
  // A slot of the type is Active and its window has not ended on the server clock: only then may
  // the offer be shown or claimed.
  bool IsOfferActive(OfferContentType offerContentType) const;

 private:
  // Built only while choosing the next offer to show.
  struct OfferFromQueueData {
    OfferContentType offerContentType = OfferContentType::None;
    engine::TimeSpan remainingTime{};
  };
  // The window of one video: a character and the content index of the video.
  struct OfferSlot {
    std::string npcId;
    int index = 0;
    friend bool operator==(const OfferSlot&, const OfferSlot&) = default;
  };
  // The timer of one window: it acts on that window only.
  struct OfferTimer {
    OfferContentType offerType = OfferContentType::None;
    OfferSlot slot{};
    engine::TimerHandle timer{};
  };

  // The first Active slot of the type, characters in their order, each one's videos ascending.
  std::optional<OfferSlot> FindActiveSlot(OfferContentType type) const;
  // Content indices of the character's videos, ascending.
  std::vector<int> VideoSlots(const std::string& characterId) const;
  bool IsContentOpen(const std::string& characterId, int index) const;

  void OnFirstShowOffer();
  void OnShowOffers();
  void OnOfferBack();
  // Ends the windows whose end has passed on the server clock while their timers still wait
  // (the game stood still in the background) or that have no timer in this run.
  void ExpireEndedWindows();
  void RestoreActiveOffers();
  void ActivateWelcomeOffer();
  void ActivateChainOffers();
  void ShowFromQueue();
  void OnTutorialStart(TutorialType tutorialType);
  void OnTutorialEnd();
  void StartTimer(OfferContentType type, const OfferSlot& slot, engine::DateTime end);
  void OnTimerFired(OfferContentType type, const OfferSlot& slot);
  void RemoveTimer(OfferContentType type, const OfferSlot& slot);
  // The window's time is up: it leaves the queue and the screen, and its slot is Showed.
  void ExpireWindow(OfferContentType type, const OfferSlot& slot);
  bool IsOfferEnded(OfferContentType type) const;
  void RecordClaim(OfferContentType type);
  void StoreEndDateTime(OfferContentType type, const std::string& text);
  // Logs, once a run, what the content or the catalogue lacks for an offer to open.
  void ReportMissing(const std::string& text);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  IntStorage<std::string> _boughtOfferIndex;
  StringStorage<std::string> _offerEndDateTime;
  std::vector<OfferContentType> offersQueueCollection;  // this run's offers to show; duplicates allowed
  std::vector<OfferTimer> offersTimers;
  engine::DisposableBag _subscriptions;
  NpcController& _npcController;
  OffersDataProvider& _offersDataProvider;
  LoadedDataProvider& _loadedDataProvider;
  const TutorialSettings& _tutorialSettings;
  std::set<std::string> _reportedMissing;
  bool _tutorialStepShown = false;
  bool _showHeld = false;  // an offer is waiting for the tutorial step to end
  engine::TimerHandle _heldShow;
};
