/*
 * Keeps character progress in string-keyed storages and joins it with the authored cast and the
 * loaded pictures at query time, so no answer comes from a cached total. Content, cloth and
 * upgrade item statuses share one integer storage, keyed by id or caption and read back through
 * the enum of their kind, so those keys must not collide. A purchase that charges here checks the
 * funds, stores status and balance, then publishes, because listeners may query or unlock inside
 * the publish. Loading fills in missing defaults and has to run before queries that need a current
 * character.
 */
#include "game/characters/NpcController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/characters/ButtonStatus.h"
#include "game/core/CoreMessages.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/UserData.h"
#include "game/screens/LocalizationExtension.h"
#include "game/screens/ScreenMessages.h"

namespace {

// Where the bank was opened from, for analytics: the character screens.
constexpr int kCharacterBankSource = 2;

int Count(const IUpgradeGroup& group) { return static_cast<int>(group.Upgrades().size()); }

}  // namespace

NpcController::NpcController(engine::Bus& bus, const std::vector<NpcSettings>& npcSettings, UserData& userData,
                             LoadedDataProvider& loadedDataProvider)
    : _bus(bus),
      _npcSettings(npcSettings),
      _userData(userData),
      _loadedDataProvider(loadedDataProvider),
      _contentStatuses(bus, "available_content"),
      _galleryRewards(bus, "gallery_reward_content"),
      _npcParams(bus, "npc_params"),
      _backgroundIndex(bus, "background_index"),
      _currentCharacter(bus, "") {
  // The handlers capture this. _subscriptions is declared last in the class, so it is destroyed
  // before the storages they write to.
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { OnLoadSaves(); });
  _subscriptions += bus.Subscribe<UnlockContent>([this](const UnlockContent& message) { OnUnlockContent(message); });
}

void NpcController::OnLoadSaves() {
  for (const NpcSettings& character : _npcSettings) {
    // -1 stands for no background bought, since 0 is already the first picture. Writing it just
    // for a missing key keeps a bought background across later loads.
    if (!_backgroundIndex.HasKey(character.id)) _backgroundIndex.Set(character.id, -1);
  }
  // The default outfit is worn from the first start.
  for (const NpcSettings& character : _npcSettings) {
    if (character.clothes.empty()) continue;
    const std::string& clothId = character.clothes.front().id;
    // A stored status means an earlier start has set this outfit up. Going on would put the
    // default back on over whatever the player wears now.
    if (_contentStatuses.HasKey(clothId)) continue;
    _npcParams.Set(character.id, NPCParamsData{.itemId = clothId});
    _contentStatuses.Set(clothId, static_cast<int>(ClothStatus::Equipped));
  }
  // The first character stays the current one for the whole game.
  if (_npcSettings.empty()) return;
  const std::string& first = _npcSettings.front().id;
  if (!_currentCharacter.HasKey("current_character")) {
    _currentCharacter.Set("current_character", first);
  } else if (const std::string stored = GetCurrentCharacterId(); !FindCharacter(stored)) {
    // Stored, so the next start does not meet the unknown id again.
    engine::Log::Warning("Unknown character \"" + stored + "\" in the save (current_character): " + first +
                         " is played");
    _currentCharacter.Set("current_character", first);
  }
}

void NpcController::OnUnlockContent(const UnlockContent& message) {
  // The status is stored before the callback runs, so a callback that queries the controller sees
  // the item unlocked. With nothing left to unlock the callback is not called.
  const std::optional<NpcContent> unlocked = UnlockNextContent(message.NpcId);
  if (unlocked && message.Callback) message.Callback(*unlocked);
}

// The pointer leads into _npcSettings, which is const and so never reallocates: it stays valid as
// long as the controller does.
const NpcSettings* NpcController::FindCharacter(const std::string& npcId) const {
  const auto found = std::ranges::find(_npcSettings, npcId, &NpcSettings::id);
  return found == _npcSettings.end() ? nullptr : &*found;
}

std::string NpcController::GetCurrentCharacterId() const { return _currentCharacter.Get("current_character"); }

const std::vector<NpcSettings>& NpcController::GetNpcSettings() const { return _npcSettings; }

const std::vector<NpcContent>& NpcController::GetNpcContent(const std::string& npcId) const {
  return _loadedDataProvider.GetLoadedContent(npcId);
}

const NpcContent* NpcController::GetNpcContent(const std::string& npcId, int index) const {
  const auto& content = GetNpcContent(npcId);
  // The sign is tested before the cast, which would turn -1 into a huge position.
  if (index < 0 || index >= static_cast<int>(content.size())) return nullptr;
  return &content[static_cast<std::size_t>(index)];
}

std::optional<AnimatedNpcContent> NpcController::GetAnimatedNpcContent(const std::string& npcId,
                                                                       const std::string& id) const {
  const auto& animated = _loadedDataProvider.GetLoadedAnimatedContent(npcId);
  const auto found = std::ranges::find(animated, id, &AnimatedNpcContent::id);
  if (found == animated.end()) return std::nullopt;
  return *found;
}

std::vector<ItemStatus<NpcContent, GalleryContentStatus>> NpcController::GetCharacterContent(
    const std::string& npcId) const {
  std::vector<ItemStatus<NpcContent, GalleryContentStatus>> result;
  for (const NpcContent& item : GetNpcContent(npcId)) {
    result.emplace_back(item, static_cast<GalleryContentStatus>(_contentStatuses.Get(item.id)));
  }
  return result;
}

std::optional<NpcContent> NpcController::GetNextContent(const std::string& npcId) const {
  const auto& content = GetNpcContent(npcId);
  // Looks for a missing key, not for a status value. This class stores NeedToBuy or Open for a
  // content item and never Close, so an item without a key has not been unlocked yet.
  const auto found =
      std::ranges::find_if(content, [&](const NpcContent& item) { return !_contentStatuses.HasKey(item.id); });
  if (found == content.end()) return std::nullopt;
  return *found;
}

int NpcController::GetContentCount() const {
  int count = 0;
  for (const NpcSettings& character : _npcSettings) count += static_cast<int>(GetNpcContent(character.id).size());
  return count;
}

std::vector<const IUpgradeGroup*> NpcController::CurrentUpgrades() const {
  const NpcSettings* character = FindCharacter(GetCurrentCharacterId());
  return character ? character->Upgrades() : std::vector<const IUpgradeGroup*>{};
}

int NpcController::CountOpened(const std::string& npcId) const {
  const auto& content = GetNpcContent(npcId);
  // With statuses Open, NeedToBuy, Close the result is 2: an item still waiting for payment counts
  // as well.
  return static_cast<int>(std::ranges::count_if(content, [&](const NpcContent& item) {
    return static_cast<GalleryContentStatus>(_contentStatuses.Get(item.id)) != GalleryContentStatus::Close;
  }));
}

int NpcController::GetOpenPhotosCount() const {
  int count = 0;
  for (const NpcSettings& character : _npcSettings) count += CountOpened(character.id);
  return count;
}

int NpcController::GetOpenPhotosCharacterCount(const std::string& npcId) const { return CountOpened(npcId); }

std::vector<ItemStatus<const IUpgradeGroup*, int>> NpcController::GetCharacterUpgrades(const std::string& npcId) const {
  std::vector<ItemStatus<const IUpgradeGroup*, int>> result;
  const NpcSettings* character = FindCharacter(npcId);
  if (!character) return result;
  for (const IUpgradeGroup* group : character->Upgrades()) {
    result.emplace_back(group, _contentStatuses.Get(group->Id()));
  }
  return result;
}

int NpcController::GetUpgradeElementStatus(const std::string& caption) const { return _contentStatuses.Get(caption); }

int NpcController::GetAllGiftCount() const {
  int count = 0;
  for (const IUpgradeGroup* group : CurrentUpgrades()) count += Count(*group);
  return count;
}

int NpcController::GetBoughtGiftsCount() const {
  int count = 0;
  for (const IUpgradeGroup* group : CurrentUpgrades()) {
    for (const UpgradeItem& item : group->Upgrades()) {
      // The status is found by caption alone, without group or character, so two items with the
      // same caption would be bought together and both be counted.
      if (GetUpgradeElementStatus(item.caption) == static_cast<int>(ButtonStatus::Bought)) ++count;
    }
  }
  return count;
}

std::vector<ItemStatus<ClothItem, ClothStatus>> NpcController::GetCharacterClothes(const std::string& npcId) const {
  std::vector<ItemStatus<ClothItem, ClothStatus>> result;
  const NpcSettings* character = FindCharacter(npcId);
  if (!character) return result;
  for (const ClothItem& cloth : character->clothes) {
    result.emplace_back(cloth, static_cast<ClothStatus>(_contentStatuses.Get(cloth.id)));
  }
  // The default outfit is worn whenever no other cloth is.
  if (!result.empty()) {
    // The search starts at the second cloth, so the default outfit's own stored status has no say.
    // If a later cloth is Equipped, entry 0 reads Bought even when Equipped is stored for it. The
    // correction is made in the returned list, not in the storage. begin() + 1 needs the check for
    // an empty list above.
    const bool otherWorn = std::any_of(result.begin() + 1, result.end(),
                                       [](const auto& entry) { return entry.Status == ClothStatus::Equipped; });
    result.front().Status = otherWorn ? ClothStatus::Bought : ClothStatus::Equipped;
  }
  return result;
}

std::optional<engine::Sprite> NpcController::GetCharacterBackground(const std::string& npcId) const {
  const int index = _backgroundIndex.Get(npcId);
  const auto& backgrounds = _loadedDataProvider.GetCharacterBackgrounds(npcId);
  // Covers -1 and also a stored index past the end of the loaded backgrounds, which
  // BuyGroupUpgrade can leave when it finds no picture for a flat.
  if (index < 0 || index >= static_cast<int>(backgrounds.size())) return std::nullopt;
  return backgrounds[static_cast<std::size_t>(index)];
}

std::string NpcController::GetLocalizeCharacterName(int index) const {
  // at() throws std::out_of_range for a bad position; a negative index becomes a huge one in the
  // cast and throws too.
  return GetLocalizeCharacterName(_npcSettings.at(static_cast<std::size_t>(index)).id);
}

std::string NpcController::GetLocalizeCharacterName(const std::string& id) const {
  return LocalizationExtension::Localize(id + ".CharacterName");
}

bool NpcController::IsGalleryContentRewardRecieved(const NpcContent& content) const {
  return _galleryRewards.Get(content.id) == 1;
}

bool NpcController::BuyGroupUpgrade(const std::string& npcId, UpgradeType type, const UpgradeItem& upgradeItem) {
  const NpcSettings* character = FindCharacter(npcId);
  if (!character) {
    engine::Log::Error("No character " + npcId + " to buy " + upgradeItem.caption + " for");
    return false;
  }
  const auto groups = character->Upgrades();
  const auto group = std::ranges::find(groups, type, &IUpgradeGroup::Type);
  // A missing group or item is a caller's mistake and throws, unlike the false for short Money.
  // Both lookups come before any write, so a throw here leaves progress and Money as they were.
  if (group == groups.end()) throw std::out_of_range("no upgrade group of that type");
  const auto items = (*group)->Upgrades();
  const auto item =
      std::ranges::find_if(items, [&](const UpgradeItem& entry) { return entry.caption == upgradeItem.caption; });
  if (item == items.end()) throw std::out_of_range("no upgrade item '" + upgradeItem.caption + "'");
  // The position in authored order; for a flat it doubles as the index of its background, so the
  // two lists must keep the same order.
  const int index = static_cast<int>(item - items.begin());

  const int money = _userData.Resources.Get(ResourceType::Money, false);
  // An exact balance is enough: 50 Money buys an item priced 50 and leaves 0.
  if (money < upgradeItem.price) return false;

  // Status and Money are both written before UpgradedBought goes out, so a listener asking for
  // GetBoughtGiftsCount inside the publish already finds this item included.
  _contentStatuses.Set(upgradeItem.caption, static_cast<int>(ButtonStatus::Bought));
  _userData.Resources.Set(ResourceType::Money, true, money - upgradeItem.price);
  // The dialogue advances and the next content item unlocks inside this publish.
  _bus.Publish(UpgradedBought{});

  if (type == UpgradeType::Flat) {
    // Buying the third flat stores 2. The index is kept even when that picture is not loaded; then
    // no ChangeHouseMessage is sent, but the purchase still stands and returns true.
    _backgroundIndex.Set(npcId, index);
    const auto& backgrounds = _loadedDataProvider.GetCharacterBackgrounds(npcId);
    if (index < static_cast<int>(backgrounds.size())) {
      _bus.Publish(ChangeHouseMessage{.Sprite = backgrounds[static_cast<std::size_t>(index)]});
    } else {
      engine::Log::Error("No room background " + std::to_string(index) + " loaded for " + npcId);
    }
  }
  SpendForAnalytics(AnalyticEventType::SpenSoftResource, upgradeItem.price, upgradeItem.caption);
  return true;
}

// The item's current status is not looked at, so the caller decides whether it is for sale.
bool NpcController::BuyCharacterContent(const std::string& npcId, int index) {
  const NpcContent* found = GetNpcContent(npcId, index);
  if (!found) {
    engine::Log::Error("No content item " + std::to_string(index) + " of " + npcId + " to buy");
    return false;
  }
  // A copy, because found points into the provider's list and the item is still needed after
  // listeners have run in the publishes below.
  const NpcContent item = *found;
  if (!_userData.Check(item.costType, item.cost)) {
    // Content is paid in crystals, so the bank opens there whatever the item's cost type.
    _bus.Publish(ShowBankOffersMessage{.resourceType = ResourceType::Crystals, .bank_source_id = kCharacterBankSource});
    _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Bank, .enabled = true});
    return false;
  }
  _userData.Resources.Set(item.costType, true, _userData.Resources.Get(item.costType, false) - item.cost);
  _contentStatuses.Set(item.id, static_cast<int>(GalleryContentStatus::Open));
  _bus.Publish(BuyDialoguePhotoMessage{.nodeId = index});
  SpendForAnalytics(AnalyticEventType::SpentHardResource, item.cost, item.id);
  return true;
}

void NpcController::SpendForAnalytics(AnalyticEventType type, int count, const std::string& itemId) {
  AnalyticEventMessage message{.analyticEventType = type};
  message.count = count;
  message.purchase = GetCurrentCharacterId() + "-" + itemId;
  _bus.Publish(message);
}

void NpcController::BuyCloth(const std::string& key) {
  // Meant for a cloth not owned yet: on the worn one it would replace Equipped while _npcParams
  // still names that cloth.
  _contentStatuses.Set(key, static_cast<int>(ClothStatus::Bought));
}

void NpcController::Equip(const std::string& npcId, const std::string& itemId) {
  // A cloth already worn is Equipped, not Bought, so equipping it again ends here and changes
  // nothing.
  if (static_cast<ClothStatus>(_contentStatuses.Get(itemId)) != ClothStatus::Bought) return;
  // The old cloth is released before the new one is marked. Going from A to B stores A as Bought,
  // B as the worn id, then B as Equipped; if both ids are the same, the last write still leaves it
  // Equipped.
  if (const auto worn = _npcParams.GetNPCParamData(npcId); worn && !worn->itemId.empty()) {
    _contentStatuses.Set(worn->itemId, static_cast<int>(ClothStatus::Bought));
  }
  _npcParams.Set(npcId, NPCParamsData{.itemId = itemId});
  _contentStatuses.Set(itemId, static_cast<int>(ClothStatus::Equipped));
}

std::optional<NpcContent> NpcController::UnlockNextContent(const std::string& npcId) {
  // Walks a list built for this call, so storing a status inside the loop does not disturb it. The
  // return after the first Close item limits a call to one unlock.
  for (const auto& entry : GetCharacterContent(npcId)) {
    if (entry.Status != GalleryContentStatus::Close) continue;
    // A cost of 30 gives NeedToBuy, and BuyCharacterContent later turns that into Open; a cost of
    // 0 gives Open at once.
    const auto status = entry.Item.cost > 0 ? GalleryContentStatus::NeedToBuy : GalleryContentStatus::Open;
    _contentStatuses.Set(entry.Item.id, static_cast<int>(status));
    return entry.Item;
  }
  return std::nullopt;
}

bool NpcController::RecieveGalleryContentReward(const NpcContent& content) {
  if (IsGalleryContentRewardRecieved(content)) return true;
  // Stored before ShowGalleryContent is published, so listeners that check the flag see it taken.
  // The first call returns false and publishes; a repeat returns true above and stays silent.
  _galleryRewards.Set(content.id, 1);
  _bus.Publish(ShowGalleryContent{});
  return false;
}
