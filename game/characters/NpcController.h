#pragma once
// The one owner of every character's progress: the current character, the status of each
// content item, cloth and upgrade item, the worn cloth, the flat background and the gallery
// reward flags. Screens never write this state; they call here and react to the messages.
//
// Buying an upgrade publishes UpgradedBought; the dialogue answers inside that publish with
// UnlockContent, which unlocks the next content item here, so when BuyGroupUpgrade returns the
// dialogue has advanced and the next item is already unlocked.
//
// The save is read only on LoadSavesReques; a saved current character who is not in the cast
// gives way to the first one. A query about a character id that is not in the cast answers
// nothing (an empty list, none, 0); a purchase for one is refused with a log line.

#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "game/core/AnalyticEventType.h"
#include "game/core/AnimatedNpcContent.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/ClothItem.h"
#include "game/characters/ClothStatus.h"
#include "game/characters/GalleryContentStatus.h"
#include "game/characters/IUpgradeGroup.h"
#include "game/core/NpcContent.h"
#include "game/characters/NpcSettings.h"
#include "game/characters/UpgradeItem.h"
#include "game/characters/UpgradeType.h"
#include "game/core/ItemStatus.h"
#include "game/core/TypedStorage.h"

class LoadedDataProvider;
class UserData;

class NpcController {
 public:
  NpcController(engine::Bus& bus, const std::vector<NpcSettings>& npcSettings, UserData& userData,
                LoadedDataProvider& loadedDataProvider);
  NpcController(const NpcController&) = delete;
  NpcController& operator=(const NpcController&) = delete;

  // Queries; none of them writes.

  // The value under "current_character" (empty before the save is loaded).
  std::string GetCurrentCharacterId() const;
  const std::vector<NpcSettings>& GetNpcSettings() const;

  // The character's loaded content (pictures handed over by loading), in unlock order.
  const std::vector<NpcContent>& GetNpcContent(const std::string& npcId) const;
  // The item at `index`; null when the character has none there.
  const NpcContent* GetNpcContent(const std::string& npcId, int index) const;
  // The first loaded animated item of the character with that id.
  std::optional<AnimatedNpcContent> GetAnimatedNpcContent(const std::string& npcId, const std::string& id) const;

  // Each loaded content item with its stored status, in loaded order.
  std::vector<ItemStatus<NpcContent, GalleryContentStatus>> GetCharacterContent(const std::string& npcId) const;
  // The first loaded content item without any stored status.
  std::optional<NpcContent> GetNextContent(const std::string& npcId) const;
  // All characters' content items together.
  int GetContentCount() const;
  // Items whose status is not Close (NeedToBuy counts as opened).
  int GetOpenPhotosCount() const;
  int GetOpenPhotosCharacterCount(const std::string& npcId) const;

  // The character's groups in the order Beauty, Flat, Education, each with the status stored
  // under the group's Id. The groups point into the character's record.
  std::vector<ItemStatus<const IUpgradeGroup*, int>> GetCharacterUpgrades(const std::string& npcId) const;
  // The stored status of an upgrade item (a ButtonStatus number).
  int GetUpgradeElementStatus(const std::string& caption) const;
  // Upgrade items of the current character's three groups; and how many of them are bought.
  int GetAllGiftCount() const;
  int GetBoughtGiftsCount() const;

  // Each cloth with its status, in authored order; the default outfit (entry 0) reads Bought
  // when another cloth is worn, Equipped otherwise.
  std::vector<ItemStatus<ClothItem, ClothStatus>> GetCharacterClothes(const std::string& npcId) const;
  // The background of the stored index; none while the index is -1.
  std::optional<engine::Sprite> GetCharacterBackground(const std::string& npcId) const;

  // The localised "<character id>.CharacterName": of the character at that position, or with that id.
  std::string GetLocalizeCharacterName(int index) const;
  std::string GetLocalizeCharacterName(const std::string& id) const;

  bool IsGalleryContentRewardRecieved(const NpcContent& content) const;

  // Commands.

  // Buys one upgrade item with Money; false (and nothing changed or published) when Money is
  // short or the character is not in the cast (logged). It does not check whether the item is
  // bought already: the screens do.
  bool BuyGroupUpgrade(const std::string& npcId, UpgradeType type, const UpgradeItem& upgradeItem);
  // Buys the content item at `index` with its cost resource; when that is short it opens the
  // bank on the crystals tab and returns false. False, and logged, when there is no such item.
  bool BuyCharacterContent(const std::string& npcId, int index);
  // Marks a cloth Bought; the wardrobe charges before calling.
  void BuyCloth(const std::string& key);
  // Makes a Bought cloth the worn one; the previous one goes back to Bought. Anything else is ignored.
  void Equip(const std::string& npcId, const std::string& itemId);
  // Unlocks the first Close content item: NeedToBuy when it has a cost, else Open; none when
  // every item is unlocked already.
  std::optional<NpcContent> UnlockNextContent(const std::string& npcId);
  // Takes the gallery reward flag of an item; true when it had been taken before.
  bool RecieveGalleryContentReward(const NpcContent& content);

 private:
  void OnLoadSaves();
  void OnUnlockContent(const UnlockContent& message);
  const NpcSettings* FindCharacter(const std::string& npcId) const;  // null when not in the cast
  std::vector<const IUpgradeGroup*> CurrentUpgrades() const;
  int CountOpened(const std::string& npcId) const;
  void SpendForAnalytics(AnalyticEventType type, int count, const std::string& itemId);

  engine::Bus& _bus;
  const std::vector<NpcSettings> _npcSettings;
  UserData& _userData;
  LoadedDataProvider& _loadedDataProvider;
  IntStorage<std::string> _contentStatuses;
  IntStorage<std::string> _galleryRewards;
  UntypedStorage<std::string> _npcParams;
  IntStorage<std::string> _backgroundIndex;
  StringStorage<std::string> _currentCharacter;
  engine::DisposableBag _subscriptions;
};
