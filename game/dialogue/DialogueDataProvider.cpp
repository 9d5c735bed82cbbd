/*
 * Holds the loaded dialogue, turns upgrade purchases into dialogue progress and lends out pooled
 * node views. A save-load request starts it: it follows language changes and loads the matching
 * text. Each purchase then advances the current character's saved counter, from which the current
 * node is read. Flags, saved answers and progress are looked up on each call, so the screens share
 * one state. The views belong to this provider throughout; a borrower gets a reference and gives
 * it back through ReturnObject.
 */
#include "game/dialogue/DialogueDataProvider.h"

#include <string_view>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/dialogue/DialogueContentView.h"
#include "game/screens/LocalizationProvider.h"

DialogueDataProvider::DialogueDataProvider(engine::Bus& bus, GameSettings& gameSettings, LocalizationSO& localizationSO,
                                           DialogueContentViewTemplate& dialogueContentView)
    : _bus(bus),
      _gameSettings(gameSettings),
      _localizationSO(localizationSO),
      _dialogueContentView(dialogueContentView),
      _container(dialogueContentView.container),
      _nodeStorage(bus, ""),
      _answerStorage(bus, "") {
  _idleViews.active = false;
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { Start(); });
  _subscriptions += bus.Subscribe<UpgradedBought>([this](const UpgradedBought&) { OnUpgradedBought(); });
}

// Defined here because destroying the owned views needs the complete DialogueContentView type,
// which the header only declares.
DialogueDataProvider::~DialogueDataProvider() = default;

void DialogueDataProvider::Start() {
  _languageChanged = LocalizationProvider::OnLocalizationChanged([this] { LoadDialogueForCurrentLanguage(); });
  LoadDialogueForCurrentLanguage();
}

// Every matching entry loads in turn, so the last one wins; without a match the dialogue stays.
void DialogueDataProvider::LoadDialogueForCurrentLanguage() {
  const GameLanguage language = LocalizationProvider::Language();
  for (const TranslateClass& translation : _localizationSO.translate) {
    if (translation.lang != language) continue;
    // A file that does not read as a dialogue replaces the earlier one with none, so users of the
    // dialogue have to check for it after each language change.
    dialogue = DialogueSerializer::Load(translation.text, translation.file);
    engine::Log::Info("GetLang: " + std::string(ToString(language)));
  }
}

void DialogueDataProvider::OnUpgradedBought() {
  IncreaseDialogueNode();
  // The dialogue names its character; a dialogue that failed to load still lets the purchase
  // unlock the current character's content.
  std::string npcId = dialogue ? dialogue->NpcId : Npc().GetCurrentCharacterId();
  // The counter has already moved, so a subscriber reading GetCurrentNode during this publish gets
  // the new node: the first purchase takes the counter from 0 to 1, which is node index 0.
  _bus.Publish(UnlockContent{.NpcId = std::move(npcId)});
}

int DialogueDataProvider::GetCurrentNode() const {
  return _nodeStorage.Get(CurrentNodeKeyOf(Npc().GetCurrentCharacterId())) - 1;
}

const DialogueSerializer::Node* DialogueDataProvider::GetCurrentNodeData() const {
  const int index = GetCurrentNode();
  if (!dialogue || index < 0 || index >= static_cast<int>(dialogue->Nodes.size())) return nullptr;
  // The pointer leads into the loaded dialogue and holds only until the next load; whoever needs
  // the node for longer has to copy it.
  return &dialogue->Nodes[static_cast<std::size_t>(index)];
}

void DialogueDataProvider::IncreaseDialogueNode() {
  const std::string key = CurrentNodeKeyOf(Npc().GetCurrentCharacterId());
  _nodeStorage.Set(key, _nodeStorage.Get(key) + 1);
}

const std::vector<DialogueAnswerKeyData>& DialogueDataProvider::GetPlayerAnswerFlagData(int nodeIndex) const {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::vector<DialogueAnswerKeyData> none;
  const auto& flags = _gameSettings.dialogueBoolsValues;
  if (nodeIndex < 0 || nodeIndex >= static_cast<int>(flags.size())) return none;
  return flags[static_cast<std::size_t>(nodeIndex)].answerDatas;
}

void DialogueDataProvider::SavePlayerAnswer(const std::string& characterId, int currentNodeId, int answerId) {
  _answerStorage.Set(engine::Format(PlayerAnswerKey, characterId, currentNodeId), answerId);
}

int DialogueDataProvider::GetPlayerSavedAnswerId(const std::string& characterId, int currentNodeId) const {
  return _answerStorage.Get(engine::Format(PlayerAnswerKey, characterId, currentNodeId));
}

bool DialogueDataProvider::IsVerticalOrientation() const {
  return _gameSettings.orientationType == OrientationType::Vertical;
}

DialogueContentView& DialogueDataProvider::GetDialogueContentView(engine::Node& container) {
  if (_pool.empty()) {
    // A new view starts out idle and passes through the queue like a returned one, so both are
    // moved and shown by the same lines below. The view sits behind a unique_ptr, so references to
    // it survive growth of the list.
    DialogueContentView& made = *_views.emplace_back(_dialogueContentView.Instantiate(_idleViews));
    made.rectTransform.active = false;
    _pool.push_back(&made);
  }
  DialogueContentView& view = *_pool.front();
  _pool.pop_front();
  view.rectTransform.SetParent(container);
  view.rectTransform.scale = 1;
  view.rectTransform.active = true;
  return view;
}

// An idle view waits off the screens, so a screen's list can be cleared without touching it.
void DialogueDataProvider::ReturnObject(DialogueContentView& view) {
  view.rectTransform.active = false;
  view.rectTransform.SetParent(_idleViews);
  // The queue holds plain pointers, so a view must come back once per loan: a second entry would
  // lend it to two borrowers.
  _pool.push_back(&view);
}

NpcController& DialogueDataProvider::Npc() const {
  if (!_npcController) _npcController = &_container.Resolve<NpcController>(typeid(DialogueDataProvider));
  return *_npcController;
}

std::string DialogueDataProvider::CurrentNodeKeyOf(const std::string& characterId) const {
  return CurrentNodeKey + characterId;
}
