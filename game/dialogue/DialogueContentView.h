#pragma once
// One dialogue node as a chat exchange, top to bottom: the character's line (left bubble), the
// player's answer buttons (right bubbles) and the character's reply with the node's photo (left).
// The dialogue screen plays it staged (ShowAnimation); the chat shows it already answered
// (InitializeChatView). Views are pooled by DialogueDataProvider and made through
// DialogueContentViewTemplate.
//
//   DialogueContentView_<node_ID>          (named after its node once InitializeNode ran)
//     girlAnswerView/image, text
//     playerAnswers/playerAnswersViews_0 .. _2 (buttons: image, text), animationPlayerItem,
//                   animationPoint
//     girlPhotoAnswerView/image, text, photoButton/image, blurEffect
//
// The view stretches across its parent's width; it is Height tall, its top at anchoredPosition.y.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Node.h"
#include "game/dialogue/DefaultDialogueAnswerView.h"
#include "game/core/DialogueAnswerKeysDatas.h"
#include "game/dialogue/DialogueContentViewParentType.h"
#include "game/dialogue/DialogueGirlPhotoAnswerView.h"
#include "game/dialogue/DialoguePlayerAnswerView.h"
#include "game/dialogue/DialogueSerializer.h"

class DialogueDataProvider;
class NpcController;

class DialogueContentView {
 public:
  static constexpr std::size_t AnswerButtonsCount = 3;
  static constexpr float Height = 1840;

  // Staging, in seconds.
  static constexpr double LineFadeDuration = 0.5;
  static constexpr double TypingDuration = 1.5;
  static constexpr double AnswerFlightDuration = 0.6;
  static constexpr double PhotoDelay = 1;            // from the answer tap to the photo
  static constexpr double ContinueButtonsDelay = 1.5;  // from the photo to the continue buttons

  // Built under `parent`, everything hidden.
  DialogueContentView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  DialogueContentView(const DialogueContentView&) = delete;
  DialogueContentView& operator=(const DialogueContentView&) = delete;

  void Construct(DialogueDataProvider& dialogueDataProvider, NpcController& npcController);

  void InitializeData(DialogueContentViewParentType type) { parentType = type; }
  // Takes the node (a copy: the dialogue may reload meanwhile), stops what the previous node had
  // running, and from now on removes the photo's blur when that node's photo is bought.
  void InitializeNode(const DialogueSerializer::Node& node);
  // Plays the node: the line fades in and types out, the answers fly in one by one; then
  // `completeAnimationAction` runs once. The player's tap on an answer goes on from there.
  void ShowAnimation(std::function<void()> completeAnimationAction);
  // Shows the node as answered, with the saved answer marked.
  void InitializeChatView();
  void ShowViews();
  void HideViews();

  DialogueContentViewParentType ParentType() const { return parentType; }
  const std::optional<DialogueSerializer::Node>& CurrentNode() const { return _node; }

  engine::Node& rectTransform;  // the view's root
  engine::Node& playerAnswers;  // the panel holding the answer buttons (the tutorial points here)
  DefaultDialogueAnswerView girlAnswerView;
  DialogueGirlPhotoAnswerView girlPhotoAnswerView;
  std::vector<std::unique_ptr<DialoguePlayerAnswerView>> playerAnswersViews;
  DialoguePlayerAnswerView animationPlayerItem;  // the flying copy of an answer
  engine::Node& animationPoint;                  // where each flying answer starts

 private:
  void OnAnswer(std::size_t index);
  engine::Routine ShowReply();
  // The content item with the node's index: its preview on the photo, blurred while NeedToBuy.
  void ShowPhoto();
  void SetPhotoTap(const std::string& girlAnswer);
  void AppendAnswerFlight(engine::Sequence& sequence, DialoguePlayerAnswerView& answer);
  // How many answer buttons the node fills (the rest stay hidden).
  std::size_t UsedAnswers() const;
  bool IsRightAnswer(std::size_t index) const;

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  DialogueDataProvider* _dialogueDataProvider = nullptr;
  NpcController* _npcController = nullptr;
  DialogueContentViewParentType parentType = DialogueContentViewParentType::Dialogue;
  std::optional<DialogueSerializer::Node> _node;
  std::vector<DialogueAnswerKeyData> _flags;
  std::string _characterId;

  engine::DisposableBag _nodeSubscriptions;  // end with the node
  engine::Subscription _photoClick;
  engine::TimeBag _time;  // the staging and the reply's timers
};
