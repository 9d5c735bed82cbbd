#pragma once
// The dialogue's text and progress: the dialogue of the current language, how far each
// character's dialogue has come (one node per upgrade bought), which answer the player chose at
// each node, and the pool of node views the dialogue and chat screens borrow.
//
// Saved (empty prefix, so "_<key>_"): the node counter under "current_node_" + character id, the
// number of upgrades bought for that character (the current node is the counter - 1), and the
// chosen answer's index under "<character id>_<node index>". Absent entries read 0.
//
// Buying an upgrade (UpgradedBought) advances the counter and publishes UnlockContent, both
// inside the purchase's publish. The dialogue loads on LoadSavesReques and again on every
// language change, from the LocalizationSO entry of the language.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/ui/Node.h"
#include "game/core/TypedStorage.h"
#include "game/core/DialogueAnswerKeysDatas.h"
#include "game/dialogue/DialogueContentViewTemplate.h"
#include "game/dialogue/DialogueSerializer.h"
#include "game/screens/LocalizationSO.h"
#include "game/core/GameSettings.h"

class DialogueContentView;
class NpcController;

class DialogueDataProvider {
 public:
  static constexpr const char* CurrentNodeKey = "current_node_";
  static constexpr const char* PlayerAnswerKey = "{0}_{1}";

  DialogueDataProvider(engine::Bus& bus, GameSettings& gameSettings, LocalizationSO& localizationSO,
                       DialogueContentViewTemplate& dialogueContentView);
  DialogueDataProvider(const DialogueDataProvider&) = delete;
  DialogueDataProvider& operator=(const DialogueDataProvider&) = delete;
  ~DialogueDataProvider();

  // None before loading, or when the language's file did not read as a dialogue.
  const std::optional<DialogueSerializer>& GetDialogueData() const { return dialogue; }
  // The current character's node counter - 1: -1 before the first purchase.
  int GetCurrentNode() const;
  // The node at GetCurrentNode(); null when the dialogue has no such node.
  const DialogueSerializer::Node* GetCurrentNodeData() const;
  void IncreaseDialogueNode();

  // The answer flags of a node (true: the right answer); empty for a node without flags.
  const std::vector<DialogueAnswerKeyData>& GetPlayerAnswerFlagData(int nodeIndex) const;
  void SavePlayerAnswer(const std::string& characterId, int currentNodeId, int answerId);
  // The saved answer's index, 0 when none was saved.
  int GetPlayerSavedAnswerId(const std::string& characterId, int currentNodeId) const;

  bool IsVerticalOrientation() const;

  // An idle view (a new one when none is idle), moved under `container`, at scale 1 and shown.
  DialogueContentView& GetDialogueContentView(engine::Node& container);
  // Hides the view and puts it at the back of the idle queue, back under the pool's own node.
  void ReturnObject(DialogueContentView& view);
  // Every view made so far, lent out or idle.
  std::size_t CreatedViewsCount() const { return _views.size(); }

 private:
  void Start();
  void LoadDialogueForCurrentLanguage();
  void OnUpgradedBought();
  NpcController& Npc() const;
  std::string CurrentNodeKeyOf(const std::string& characterId) const;

  engine::Bus& _bus;
  GameSettings& _gameSettings;
  LocalizationSO& _localizationSO;
  DialogueContentViewTemplate& _dialogueContentView;
  engine::Registry& _container;
  mutable NpcController* _npcController = nullptr;  // made after this provider: found on first use
  IntStorage<std::string> _nodeStorage;
  IntStorage<std::string> _answerStorage;
  std::optional<DialogueSerializer> dialogue;

  engine::Node _idleViews{"DialogueContentViewPool"};  // where idle views wait, off every canvas
  std::vector<std::unique_ptr<DialogueContentView>> _views;
  std::deque<DialogueContentView*> _pool;

  engine::Subscription _languageChanged;
  engine::DisposableBag _subscriptions;
};
