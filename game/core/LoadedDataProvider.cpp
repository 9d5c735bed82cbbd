/*
 * Keeps one record per character in each of three lists, fed by bus messages and read back by id.
 * A whole-list message for a new character stores its list as given; a later one for the same
 * character only fills slots still empty. Single-item messages also fill an empty slot, so they
 * take effect only after the character's list has arrived. Animated items are appended instead,
 * and the shop catalogue is replaced outright.
 */
#include "game/core/LoadedDataProvider.h"

#include <algorithm>

#include "game/core/StartupMessages.h"

namespace {

// The first record of the character, or null (const or not, as the list).
template <class Records>
auto FindRecord(Records& records, const std::string& characterId) -> decltype(&*records.begin()) {
  const auto found = std::ranges::find(records, characterId, &std::ranges::range_value_t<Records>::characterId);
  return found == records.end() ? nullptr : &*found;
}

// Only the preview decides: an item with a full-size picture but no preview still counts as empty.
bool IsEmptySlot(const NpcContent& item) { return item.preview.IsEmpty(); }
bool IsEmptySlot(const engine::Sprite& background) { return background.IsEmpty(); }

void FillSlot(NpcContent& slot, const NpcContent& item) {
  // Only the pictures are copied; the stored id, type, cost and reward stay as they are.
  slot.preview = item.preview;
  slot.content = item.content;
}
void FillSlot(engine::Sprite& slot, const engine::Sprite& background) { slot = background; }

// The stored empty slots, in order, take the given items in order; filled slots are skipped and
// take none.
template <class Slot>
void FillEmptySlots(std::vector<Slot>& stored, const std::vector<Slot>& given) {
  // Stored [A, empty, empty] with given [X, Y, Z] becomes [A, X, Y], and Z is dropped. A given
  // item that is itself empty still uses up its turn.
  auto next = given.begin();
  for (Slot& slot : stored) {
    if (next == given.end()) return;
    if (IsEmptySlot(slot)) FillSlot(slot, *next++);
  }
}

}  // namespace

LoadedDataProvider::LoadedDataProvider(engine::Bus& bus) {
  _subscriptions += bus.Subscribe<MainLoadedContentRequest>(
      [this](const MainLoadedContentRequest& m) { MergeContent(m.dataRequest); });
  _subscriptions += bus.Subscribe<DefaultLoadedContentRequest>(
      [this](const DefaultLoadedContentRequest& m) { FillContentSlot(m.dataRequest); });
  _subscriptions += bus.Subscribe<AnimatedLoadedContentRequest>(
      [this](const AnimatedLoadedContentRequest& m) { AddAnimatedContent(m.dataRequest); });
  _subscriptions += bus.Subscribe<MainLoadedBackgroundRequest>(
      [this](const MainLoadedBackgroundRequest& m) { MergeBackgrounds(m.dataRequest); });
  _subscriptions += bus.Subscribe<DefaultLoadedBackgroundRequest>(
      [this](const DefaultLoadedBackgroundRequest& m) { FillBackgroundSlot(m.dataRequest); });
  _subscriptions += bus.Subscribe<RemoteShopLoadRequest>(
      [this](const RemoteShopLoadRequest& m) { loadedShopDatas = m.loadedShop; });
}

const std::vector<NpcContent>& LoadedDataProvider::GetLoadedContent(const std::string& characterId) const {
  // Shared empty list, so the reference is valid for an unknown character too. A known character's
  // reference dangles once a new record makes the outer vector reallocate, so don't hold it across
  // loading messages.
  static const std::vector<NpcContent> none;
  const auto* record = FindRecord(loadedNPCContentDatas, characterId);
  return record ? record->loadedContent : none;
}

const std::vector<AnimatedNpcContent>& LoadedDataProvider::GetLoadedAnimatedContent(
    const std::string& characterId) const {
  static const std::vector<AnimatedNpcContent> none;
  const auto* record = FindRecord(loadedNPCAnimatedContentDatas, characterId);
  return record ? record->loadedAnimatedContent : none;
}

const std::vector<engine::Sprite>& LoadedDataProvider::GetCharacterBackgrounds(const std::string& characterId) const {
  static const std::vector<engine::Sprite> none;
  const auto* record = FindRecord(loadedBackgroundDatas, characterId);
  return record ? record->backgrounds : none;
}

void LoadedDataProvider::MergeContent(const MainLoadedContentData& data) {
  if (auto* record = FindRecord(loadedNPCContentDatas, data.characterId)) {
    FillEmptySlots(record->loadedContent, data.loadedContent);
  } else {
    loadedNPCContentDatas.push_back(data);
  }
}

void LoadedDataProvider::FillContentSlot(const DefaultLoadedContentData& data) {
  if (auto* record = FindRecord(loadedNPCContentDatas, data.characterId)) {
    // Without a record for the character the item is dropped, not kept for a list that comes
    // later.
    FillEmptySlots(record->loadedContent, {data.loadedContent});
  }
}

void LoadedDataProvider::AddAnimatedContent(const AnimatedLoadedContentData& data) {
  if (auto* record = FindRecord(loadedNPCAnimatedContentDatas, data.characterId)) {
    // Duplicates are not checked: the same two-item list delivered twice leaves four items.
    record->loadedAnimatedContent.insert(record->loadedAnimatedContent.end(), data.loadedAnimatedContent.begin(),
                                         data.loadedAnimatedContent.end());
  } else {
    loadedNPCAnimatedContentDatas.push_back(data);
  }
}

void LoadedDataProvider::MergeBackgrounds(const MainLoadedBackgroundData& data) {
  if (auto* record = FindRecord(loadedBackgroundDatas, data.characterId)) {
    FillEmptySlots(record->backgrounds, data.backgrounds);
  } else {
    loadedBackgroundDatas.push_back(data);
  }
}

void LoadedDataProvider::FillBackgroundSlot(const DefaultLoadedBackgroundData& data) {
  if (auto* record = FindRecord(loadedBackgroundDatas, data.characterId)) {
    // The first empty slot takes the background, so arrival order decides which upgrade it belongs
    // to.
    FillEmptySlots(record->backgrounds, {data.background});
  }
}
