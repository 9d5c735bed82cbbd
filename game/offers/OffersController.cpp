/*
 * Turns bus messages into offer windows that open, queue, show and expire. A show message first
 * ends overdue windows, then opens new ones on unlocked videos, and finally publishes the screen
 * change for the queued offer nearest its end; closing an offer view moves on to the next one.
 * Slot statuses, the end time and the chain position are stored, while the queue and the timers
 * belong to this run, so FirstShowOfferMessage is what puts stored Active windows back into both.
 * Claims and timers work on the same slot statuses, so each checks that a slot is still Active
 * before changing it.
 */
#include "game/offers/OffersController.h"

#include <algorithm>
#include <optional>

#include "engine/log/Log.h"
#include "game/characters/NpcController.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/LoadedDataProvider.h"
#include "game/offers/OfferMessages.h"
#include "game/offers/OfferStatusType.h"
#include "game/offers/OffersDataProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialSettings.h"

namespace {

constexpr OfferContentType kOfferTypes[] = {OfferContentType::None, OfferContentType::WelcomeOffer,
                                            OfferContentType::ChainOffer};

std::string TypeName(OfferContentType type) { return std::string(ToString(type)); }
// Changing a suffix here would cut running windows off from their stored end time, and the next
// check would treat them as ended.
std::string EndKey(OfferContentType type) { return TypeName(type) + "_time_left"; }
std::string BoughtIndexKey(OfferContentType type) { return TypeName(type) + "_bought_index"; }

}  // namespace

OffersController::OffersController(engine::Bus& bus, engine::FrameLoop& loop, NpcController& npcController,
                                   OffersDataProvider& offersDataProvider, LoadedDataProvider& loadedDataProvider,
                                   const TutorialSettings& tutorialSettings)
    : _bus(bus),
      _loop(loop),
      _boughtOfferIndex(bus, ""),
      _offerEndDateTime(bus, ""),
      _npcController(npcController),
      _offersDataProvider(offersDataProvider),
      _loadedDataProvider(loadedDataProvider),
      _tutorialSettings(tutorialSettings) {
  _subscriptions += bus.Subscribe<FirstShowOfferMessage>([this](const FirstShowOfferMessage&) { OnFirstShowOffer(); });
  _subscriptions += bus.Subscribe<ShowOffersMessage>([this](const ShowOffersMessage&) { OnShowOffers(); });
  _subscriptions += bus.Subscribe<OfferBackButtomMessage>([this](const OfferBackButtomMessage&) { OnOfferBack(); });
  _subscriptions +=
      bus.Subscribe<BuyOfferMessage>([this](const BuyOfferMessage& m) { RecordClaim(m.offerContentType); });
  _subscriptions +=
      bus.Subscribe<TutorialStartMessage>([this](const TutorialStartMessage& m) { OnTutorialStart(m.tutorialType); });
  _subscriptions += bus.Subscribe<TutorialEndMessage>([this](const TutorialEndMessage&) { OnTutorialEnd(); });
}

// 0 is also a real content index, so this value alone does not tell "none" from a video in first
// place; an empty GetActiveOfferNpcId does.
int OffersController::GetActiveOfferIndex(OfferContentType offerContentType) const {
  const std::optional<OfferSlot> slot = FindActiveSlot(offerContentType);
  return slot ? slot->index : 0;
}

std::string OffersController::GetActiveOfferNpcId(OfferContentType offerContentType) const {
  const std::optional<OfferSlot> slot = FindActiveSlot(offerContentType);
  return slot ? slot->npcId : std::string();
}

engine::DateTime OffersController::GetEndDateTime(OfferContentType offerContentType) const {
  const std::string stored = _offerEndDateTime.Get(EndKey(offerContentType));
  // Callers in this class look for an Active slot first, because a type with no window has no
  // readable end and would log this error on each query.
  if (const std::optional<engine::DateTime> end = engine::DateTime::ParseStored(stored)) return *end;
  engine::Log::Error("Not found Date time");
  return engine::DateTime::MinValue();
}

int OffersController::GetBoughtOfferIndex(OfferContentType offerContentType) const {
  return _boughtOfferIndex.Get(BoughtIndexKey(offerContentType));
}

bool OffersController::IsOfferActive(OfferContentType offerContentType) const {
  // The slot is tested first so that a type without a window never reaches the end time lookup and
  // its error.
  return FindActiveSlot(offerContentType) && !IsOfferEnded(offerContentType);
}

std::optional<OffersController::OfferSlot> OffersController::FindActiveSlot(OfferContentType type) const {
  for (const NpcSettings& character : _npcController.GetNpcSettings()) {
    for (const int index : VideoSlots(character.id)) {
      if (_offersDataProvider.GetOfferStatus(type, character.id, index) == OfferStatusType::Active) {
        return OfferSlot{character.id, index};
      }
    }
  }
  return std::nullopt;
}

// The result holds positions in the whole content list, not video numbers: photo, video, photo,
// video gives {1, 3}. Statuses are keyed by these positions, so reordering a character's content
// would attach them to other items.
std::vector<int> OffersController::VideoSlots(const std::string& characterId) const {
  std::vector<int> slots;
  const auto content = _npcController.GetCharacterContent(characterId);
  for (std::size_t index = 0; index < content.size(); ++index) {
    if (content[index].Item.Type == ContentType::Video) slots.push_back(static_cast<int>(index));
  }
  return slots;
}

bool OffersController::IsContentOpen(const std::string& characterId, int index) const {
  // at() throws on an index outside the content, so pass only indices that VideoSlots returned for
  // the same character.
  return _npcController.GetCharacterContent(characterId).at(index).Status == GalleryContentStatus::Open;
}

// The order matters. Expiry comes first because the restore step starts a timer for every Active
// slot it finds, and the restore comes before activation because it would otherwise queue and time
// the newly opened windows a second time.
void OffersController::OnFirstShowOffer() {
  ExpireEndedWindows();
  RestoreActiveOffers();
  ActivateWelcomeOffer();
  ActivateChainOffers();
  ShowFromQueue();
}

// Nothing is restored here: windows opened in this run already have their timers, and queuing them
// again would bring back offers the player has closed.
void OffersController::OnShowOffers() {
  ExpireEndedWindows();
  ActivateWelcomeOffer();
  ActivateChainOffers();
  ShowFromQueue();
}

void OffersController::OnOfferBack() {
  ExpireEndedWindows();
  ShowFromQueue();
}

void OffersController::ExpireEndedWindows() {
  for (const OfferContentType type : kOfferTypes) {
    // The end time belongs to the type, so once it has passed all Active slots of the type end
    // together. The loop finishes because ExpireWindow takes its slot out of Active each time.
    if (!FindActiveSlot(type) || !IsOfferEnded(type)) continue;
    while (const std::optional<OfferSlot> slot = FindActiveSlot(type)) ExpireWindow(type, *slot);
  }
}

// After the ended windows are gone, every Active slot has a window still open.
void OffersController::RestoreActiveOffers() {
  for (const NpcSettings& character : _npcController.GetNpcSettings()) {
    for (const OfferContentType type : kOfferTypes) {
      for (const int index : VideoSlots(character.id)) {
        if (_offersDataProvider.GetOfferStatus(type, character.id, index) != OfferStatusType::Active) continue;
        // Two characters with an Active chain slot each add an entry and a timer of their own,
        // both using the type's one end time.
        offersQueueCollection.push_back(type);
        StartTimer(type, {character.id, index}, GetEndDateTime(type));
      }
    }
  }
}

void OffersController::ActivateWelcomeOffer() {
  const std::string& first = _npcController.GetNpcSettings().front().id;
  const std::vector<int> videos = VideoSlots(first);
  if (videos.empty()) {
    ReportMissing("No welcome offer: the first character has no video");
    return;
  }
  const std::optional<WelcomeOfferData>& offer = _loadedDataProvider.GetShopData().conversion_offer;
  // A window of zero or negative minutes would be over the moment it opened.
  if (!offer || offer->recovery_time <= 0) {
    ReportMissing("No welcome offer: the catalogue has no conversion_offer with a window");
    return;
  }
  const int index = videos.front();
  // A video that is still locked leaves the slot NotShown, so a later show message tries again;
  // Active or Showed rules the slot out.
  if (_offersDataProvider.GetOfferStatus(OfferContentType::WelcomeOffer, first, index) != OfferStatusType::NotShown ||
      !IsContentOpen(first, index)) {
    return;
  }
  _offersDataProvider.SetOfferStatus(OfferContentType::WelcomeOffer, first, index, OfferStatusType::Active);
  offersQueueCollection.push_back(OfferContentType::WelcomeOffer);
  // recovery_time is in minutes: 90 at 12:00 gives an end of 13:30. The end must be stored before
  // ShowFromQueue runs, since that drops queued types whose stored end is unreadable or past.
  const engine::DateTime end = DataTimeLoader::CurrentTime().AddMinutes(offer->recovery_time);
  StoreEndDateTime(OfferContentType::WelcomeOffer, end.ToStoredText());
  StartTimer(OfferContentType::WelcomeOffer, {first, index}, end);
}

void OffersController::ActivateChainOffers() {
  const std::optional<ChainOfferData>& offer = _loadedDataProvider.GetShopData().step_offer;
  if (!offer || offer->recovery_time <= 0) {
    ReportMissing("No chain offers: the catalogue has no step_offer with a window");
    return;
  }
  const std::string& first = _npcController.GetNpcSettings().front().id;
  for (const NpcSettings& character : _npcController.GetNpcSettings()) {
    std::vector<int> slots = VideoSlots(character.id);
    if (character.id == first && !slots.empty()) slots.erase(slots.begin());  // the welcome offer's
    for (const int index : slots) {
      if (_offersDataProvider.GetOfferStatus(OfferContentType::ChainOffer, character.id, index) !=
              OfferStatusType::NotShown ||
          !IsContentOpen(character.id, index)) {
        continue;
      }
      // The slot being examined is NotShown at this point, so it cannot count itself. Slots opened
      // earlier in this same pass do count.
      const bool otherActive = std::ranges::any_of(slots, [&](int other) {
        return _offersDataProvider.GetOfferStatus(OfferContentType::ChainOffer, character.id, other) ==
               OfferStatusType::Active;
      });
      if (otherActive) {
        // The video's chance is used up rather than postponed. With open, unused slots 2, 4 and 6,
        // slot 2 becomes Active and 4 and 6 go straight to Showed.
        _offersDataProvider.SetOfferStatus(OfferContentType::ChainOffer, character.id, index, OfferStatusType::Showed);
        continue;
      }
      _offersDataProvider.SetOfferStatus(OfferContentType::ChainOffer, character.id, index, OfferStatusType::Active);
      offersQueueCollection.push_back(OfferContentType::ChainOffer);
      const engine::DateTime end = DataTimeLoader::CurrentTime().AddMinutes(offer->recovery_time);
      StoreEndDateTime(OfferContentType::ChainOffer, end.ToStoredText());
      _boughtOfferIndex.Set(BoughtIndexKey(OfferContentType::ChainOffer), 0);  // from its first step
      StartTimer(OfferContentType::ChainOffer, {character.id, index}, end);
    }
  }
}

void OffersController::ShowFromQueue() {
  // A window claimed through its button on the main screen may still be queued.
  std::erase_if(offersQueueCollection, [this](OfferContentType type) { return !IsOfferActive(type); });
  if (offersQueueCollection.empty()) return;
  // Checked after the queue is pruned, so a show is held back only when there is an offer to show.
  if (_tutorialStepShown) {
    _showHeld = true;
    return;
  }
  std::optional<OfferFromQueueData> kept;
  for (const OfferContentType type : offersQueueCollection) {
    const OfferFromQueueData entry{type, GetEndDateTime(type) - DataTimeLoader::CurrentTime()};
    // The least remaining time wins: with 20 minutes left on the welcome offer and 50 on the
    // chain, the welcome offer shows. On a tie the earlier entry stays.
    if (!kept || entry.remainingTime < kept->remainingTime) kept = entry;
  }
  _bus.Publish(ChangeScreenMessage{ScreenId::Offers, true});
  _bus.Publish(OfferContentRequest{kept->offerContentType});
  // One entry goes, not all of the type; a duplicate stays for the next time an offer view is
  // closed.
  offersQueueCollection.erase(std::ranges::find(offersQueueCollection, kept->offerContentType));
}

// The overlay shows only the steps that have a record.
void OffersController::OnTutorialStart(TutorialType tutorialType) {
  if (_tutorialSettings.GetTutorialData(tutorialType)) _tutorialStepShown = true;
}

// A frame later, after the reactions to the end and a next step it may start at once.
void OffersController::OnTutorialEnd() {
  _tutorialStepShown = false;
  if (!_showHeld) return;
  _heldShow = _loop.After(0, [this] {
    // _showHeld stays set when another step has started in the meantime, so the end of that step
    // tries again. ShowFromQueue then checks the windows afresh, as some may have run out during
    // the wait.
    if (_tutorialStepShown) return;
    _showHeld = false;
    ShowFromQueue();
  });
}

void OffersController::StartTimer(OfferContentType type, const OfferSlot& slot, engine::DateTime end) {
  // An end already in the past becomes a delay of 0 instead of a negative one.
  const double delay = static_cast<float>((end - DataTimeLoader::CurrentTime()).TotalSeconds());
  // The callback copies the type and the slot, because callers pass temporary slots that are gone
  // by the time it fires.
  offersTimers.push_back(
      {type, slot, _loop.After(std::max(0.0, delay), [this, type, slot] { OnTimerFired(type, slot); })});
}

void OffersController::OnTimerFired(OfferContentType type, const OfferSlot& slot) {
  RemoveTimer(type, slot);
  // A window claimed to its end is over already, and a later window of the type is not this one's.
  if (_offersDataProvider.GetOfferStatus(type, slot.npcId, slot.index) != OfferStatusType::Active) return;
  ExpireWindow(type, slot);
}

void OffersController::RemoveTimer(OfferContentType type, const OfferSlot& slot) {
  // Finding no match is normal: a fired timer is removed in OnTimerFired, and ExpireWindow then
  // asks for the same removal.
  std::erase_if(offersTimers, [&](const OfferTimer& timer) { return timer.offerType == type && timer.slot == slot; });
}

void OffersController::ExpireWindow(OfferContentType type, const OfferSlot& slot) {
  RemoveTimer(type, slot);
  // Only one entry is taken out, since others of the type can stand for another character's
  // window.
  if (const auto queued = std::ranges::find(offersQueueCollection, type); queued != offersQueueCollection.end()) {
    offersQueueCollection.erase(queued);
  }
  // This has to precede the search below, which would otherwise find this very slot and keep the
  // end time and chain position for good.
  _offersDataProvider.SetOfferStatus(type, slot.npcId, slot.index, OfferStatusType::Showed);
  // The end time and the chain position are shared by the type's windows: another one still open keeps them.
  if (!FindActiveSlot(type)) {
    StoreEndDateTime(type, "");
    if (type == OfferContentType::ChainOffer) _boughtOfferIndex.Set(BoughtIndexKey(type), 0);
  }
  // Published last, so a listener that queries the controller sees the window already closed.
  _bus.Publish(DisableOfferRequest{type});
}

bool OffersController::IsOfferEnded(OfferContentType type) const {
  // The end moment itself counts as ended: a window until 13:30 can no longer be claimed at
  // exactly 13:30.
  return GetEndDateTime(type) <= DataTimeLoader::CurrentTime();
}

void OffersController::RecordClaim(OfferContentType type) {
  const std::optional<OfferSlot> slot = FindActiveSlot(type);
  if (!slot || IsOfferEnded(type)) {
    engine::Log::Warning("A claim of " + TypeName(type) + " without an open window is not recorded");
    return;
  }
  if (type == OfferContentType::WelcomeOffer) {
    // The timer and any queue entry are left in place; both are passed over later because the slot
    // is no longer Active.
    _offersDataProvider.SetOfferStatus(type, slot->npcId, slot->index, OfferStatusType::Showed);
  } else if (type == OfferContentType::ChainOffer) {
    const int position = GetBoughtOfferIndex(type) + 1;
    _boughtOfferIndex.Set(BoughtIndexKey(type), position);
    const std::optional<ChainOfferData>& offer = _loadedDataProvider.GetShopData().step_offer;
    // With three steps, the first two claims store 1 and 2, and the third reaches 3, closes the
    // slot and resets the position to 0. If the catalogue has no step_offer the count is 0, so any
    // claim closes the window.
    if (position >= (offer ? static_cast<int>(offer->steps.size()) : 0)) {
      _offersDataProvider.SetOfferStatus(type, slot->npcId, slot->index, OfferStatusType::Showed);
      _boughtOfferIndex.Set(BoughtIndexKey(type), 0);
    }
  }
}

void OffersController::StoreEndDateTime(OfferContentType type, const std::string& text) {
  _offerEndDateTime.Set(EndKey(type), text);
}

void OffersController::ReportMissing(const std::string& text) {
  // insert reports true only for a text not seen before, so repeated show messages do not fill the
  // log, while different reasons are each logged.
  if (_reportedMissing.insert(text).second) engine::Log::Warning(text);
}
