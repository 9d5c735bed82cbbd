#pragma once
// One answer button of a dialogue node. Before the choice every button looks alike (white over
// correctButtonSprite); the chosen one turns green when it was the right answer, and shows
// wrongButtonSprite otherwise. A hidden button takes no taps.

#include <functional>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/dialogue/DefaultDialogueAnswerView.h"

class DialoguePlayerAnswerView : public DefaultDialogueAnswerView {
 public:
  static constexpr engine::Color CorrectColor{0, 1, 0, 1};
  static constexpr engine::Color DefaultColor{1, 1, 1, 1};

  DialoguePlayerAnswerView(engine::Button& button, engine::Image& image, engine::Text& text,
                           engine::Sprite wrongButtonSprite, engine::Sprite correctButtonSprite);

  // Back to the look before the choice; from now on a tap runs `action` (and nothing earlier set).
  void Init(std::function<void()> action);
  void ShowCorrectAnswer();
  void ShowWrongAnswer();
  // Back to the look before the choice, listeners untouched.
  void ResetLook();
  // Further taps do nothing.
  void RemoveButtonListeners() { _click.Dispose(); }

  void Show() override;
  void Hide() override;

  engine::Button& button;
  engine::Sprite wrongButtonSprite;
  engine::Sprite correctButtonSprite;

 private:
  engine::Subscription _click;
};
