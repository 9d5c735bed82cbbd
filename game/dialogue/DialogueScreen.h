#pragma once
// The dialogue node just reached, played after an upgrade purchase (ScreenId Dialogue): the chat
// panel slides in, the character's line types out, the answers fly in; the player picks one and,
// 2.5 seconds later, may continue. The reply's photo opens full size on a tap and can be bought
// there with crystals. Input is blocked from the show until the staging ends.
//
//   Dialogue
//     background, animationPoint1..3
//     dialogueInterface/header/characterIcon, tittleCharacterNameText, smallContinueButton
//                      /scrollRect/Content/DialogueContentView_<node>
//                      /bigContinueButton
//     blockScreen
//     fullSizeContentBackground, photoInterface/..., crystalsWidget   (bigPhoto)

#include <optional>

#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueBigPhotoView.h"
#include "game/dialogue/DialogueContentView.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/TransformRegistrator.h"
#include "game/tutorial/TutorialProvider.h"

class DialogueScreen : public BaseScreen {
 public:
  static constexpr double FirstMoveDuration = 0.6;   // animationPoint1 to animationPoint2
  static constexpr double SecondMoveDuration = 0.4;  // animationPoint2 to animationPoint3

  DialogueScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(DialogueDataProvider& dialogueDataProvider, NpcController& npcController, UserData& userData,
                 TutorialProvider& tutorialProvider);

  void Awake() override;
  // Takes its one node view from the provider's pool.
  void Start() override;

  DialogueContentView* NodeView() const { return _view; }

  engine::Image& background;
  engine::Node& animationPoint1;
  engine::Node& animationPoint2;
  engine::Node& animationPoint3;
  engine::Image& dialogueInterface;
  engine::Image& characterIcon;
  engine::Text& tittleCharacterNameText;
  ButtonScalable& smallContinueButton;
  engine::ScrollView& scrollRect;
  ButtonScalable& bigContinueButton;
  engine::Image& blockScreen;
  // The full-size photo, shared with the other screen: photoInterface, buyContentButton, ...
  DialogueBigPhotoView bigPhoto;

 protected:
  void OnShow() override;

 private:
  void PlayNode();
  void UnlockScreen();
  void ShowContinueButtons(bool shown);
  void Continue();

  DialogueDataProvider* _dialogueDataProvider = nullptr;
  NpcController* _npcController = nullptr;
  TutorialProvider* _tutorialProvider = nullptr;
  DialogueContentView* _view = nullptr;
  std::optional<DialogueSerializer::Node> _shownNode;
  std::optional<TransformRegistrator> _answersTarget;
  LocalizedText _continueLabel;
  engine::TweenHandle _slideIn;
};
