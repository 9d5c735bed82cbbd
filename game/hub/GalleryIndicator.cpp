/*
 * Searches the characters' content for an item that is not closed and whose reward is not yet
 * received, and shows the badge if there is one.
 */
#include "game/hub/GalleryIndicator.h"

#include "game/characters/CharacterMessages.h"

GalleryIndicator::GalleryIndicator(engine::Node& owner, engine::Bus& bus) : Indicator(owner, bus) {}

void GalleryIndicator::Construct(NpcController& npcController) {
  _npcController = &npcController;
  _subscriptions += _bus.Subscribe<ShowGalleryContent>([this](const ShowGalleryContent&) { UpdateView(); });
}

void GalleryIndicator::UpdateView() {
  if (_npcController) indicator.active = AnyRewardWaiting();
}

// A closed item has nothing to look at yet, whatever its reward flag says.
bool GalleryIndicator::AnyRewardWaiting() const {
  // The first match ends both loops; no characters, or only closed items, give false.
  for (const NpcSettings& character : _npcController->GetNpcSettings()) {
    for (const auto& item : _npcController->GetCharacterContent(character.id)) {
      if (item.Status != GalleryContentStatus::Close && !_npcController->IsGalleryContentRewardRecieved(item.Item)) {
        return true;
      }
    }
  }
  return false;
}
