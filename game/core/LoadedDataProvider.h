#pragma once
// The in-memory store of what loading handed over: per character its content items (photos and
// videos with their previews), the animated versions of videos and the room backgrounds, and the
// shop catalogue. Loading fills it in passes: first a skeleton of every character's content
// without pictures, then the pictures, which fill the empty slots in order.

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "protocol/RemoteShopResponseData.h"
#include "game/core/LoadedContentData.h"

class LoadedDataProvider {
 public:
  explicit LoadedDataProvider(engine::Bus& bus);
  LoadedDataProvider(const LoadedDataProvider&) = delete;
  LoadedDataProvider& operator=(const LoadedDataProvider&) = delete;

  // By exact id; a character loading never handed over has an empty list.
  const std::vector<NpcContent>& GetLoadedContent(const std::string& characterId) const;
  const std::vector<AnimatedNpcContent>& GetLoadedAnimatedContent(const std::string& characterId) const;
  const std::vector<engine::Sprite>& GetCharacterBackgrounds(const std::string& characterId) const;
  // The bank numbers the items it shows in place, so the catalogue is handed out writable.
  RemoteShopResponseData& GetShopData() { return loadedShopDatas; }
  const RemoteShopResponseData& GetShopData() const { return loadedShopDatas; }

  std::vector<MainLoadedContentData> loadedNPCContentDatas;
  std::vector<AnimatedLoadedContentData> loadedNPCAnimatedContentDatas;
  std::vector<MainLoadedBackgroundData> loadedBackgroundDatas;
  RemoteShopResponseData loadedShopDatas;  // empty until the download arrives

 private:
  void MergeContent(const MainLoadedContentData& data);
  void FillContentSlot(const DefaultLoadedContentData& data);
  void AddAnimatedContent(const AnimatedLoadedContentData& data);
  void MergeBackgrounds(const MainLoadedBackgroundData& data);
  void FillBackgroundSlot(const DefaultLoadedBackgroundData& data);

  engine::DisposableBag _subscriptions;
};
