/*
 * Builds one exchange of a dialogue, made of the character's line, the player's answers and the
 * reply with its photo, and fills it in one of two ways. ShowAnimation plays it live and waits for
 * an answer, after which OnAnswer and ShowReply finish it; InitializeChatView lays it out as
 * already answered. Both need Construct and then InitializeNode first, since they read the stored
 * node and the two controllers. Views are reused, so InitializeNode drops the timed work and
 * subscriptions of the previous node before the new one is filled in.
 */
#include "game/dialogue/DialogueContentView.h"

#include <string>
#include <utility>

#include "engine/data/Format.h"
#include "engine/time/Tween.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/ContentLook.h"
#include "game/characters/NpcController.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/dialogue/DialogueLook.h"
#include "game/dialogue/DialogueMessages.h"
#include "game/screens/ButtonScalable.h"

namespace {

constexpr float kMargin = 24;
constexpr engine::Vec2 kLineSize{820, 300};
constexpr float kAnswersTop = kMargin + kLineSize.y + 36;
constexpr engine::Vec2 kAnswerSize{700, 146};
constexpr float kAnswerGap = 22;
// There is one gap fewer than there are buttons: three buttons, for example, would need 3 * 146 +
// 2 * 22 = 482.
constexpr float kAnswersHeight =
    DialogueContentView::AnswerButtonsCount * kAnswerSize.y + (DialogueContentView::AnswerButtonsCount - 1) * kAnswerGap;
constexpr float kFlightStart = 1200;  // below the answers, where the photo comes later
constexpr float kPhotoTop = kAnswersTop + kAnswersHeight + 40;
constexpr engine::Vec2 kPhotoSize{480, 640};  // portrait 3:4, as the previews are drawn
constexpr float kPhotoPadding = 24;
constexpr float kReplyHeight = 250;
// The height is the photo's padding, the photo, a gap, the reply and a bottom margin: 24 + 640 + 8
// + 250 + 12 = 934.
constexpr engine::Vec2 kPhotoBubbleSize{kLineSize.x, kPhotoPadding + kPhotoSize.y + 8 + kReplyHeight + 12};
// ChatScreen stacks views by Height alone, so a layout that outgrew it would overlap the next
// exchange. Changing any size above means changing Height too, or the build stops here.
static_assert(kPhotoTop + kPhotoBubbleSize.y + kMargin == DialogueContentView::Height);

// Pinned by its own point `anchor` to the same point of the parent, `position` away from it.
void PlaceAt(engine::Node& node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  node.anchorMin = node.anchorMax = anchor;
  node.pivot = anchor;
  node.anchoredPosition = position;
  node.sizeDelta = size;
}

// An answer's place in the panel, by its top-left corner; it shrinks about its middle when pressed.
void PlaceAnswer(engine::Node& node, engine::Vec2 topLeft) {
  PlaceAt(node, {0, 0}, topLeft + kAnswerSize * 0.5f, kAnswerSize);
  // PlaceAt left the pivot on the corner; moving it to the middle makes the position name the
  // centre, which is why half the size was added. A top-left of {0, 168} becomes a centre of {350,
  // 241}.
  node.pivot = {0.5f, 0.5f};
}

engine::Node& AddRoot(engine::Node& parent) {
  auto& root = parent.AddChild("DialogueContentView");
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 0};
  // With the pivot on the top edge, anchoredPosition.y is where the view begins, which lets a list
  // place it by a running top.
  root.pivot = {0.5f, 0};
  root.sizeDelta = {0, DialogueContentView::Height};
  return root;
}

engine::Node& AddAnswersPanel(engine::Node& root) {
  auto& panel = root.AddChild("playerAnswers");
  PlaceAt(panel, {1, 0}, {-kMargin, kAnswersTop}, {kAnswerSize.x, kAnswersHeight});
  return panel;
}

DefaultDialogueAnswerView MakeLineView(engine::Node& root) {
  auto& view = root.AddChild("girlAnswerView");
  PlaceAt(view, {0, 0}, {kMargin, kMargin}, kLineSize);
  // The bubble first, so the words draw over it.
  auto& bubble = dialogue_look::AddBubble(view, "image", dialogue_look::GirlBubble);
  // Built directly in the return statement because the class can be neither copied nor moved; a
  // named local could not be returned.
  return DefaultDialogueAnswerView(bubble, dialogue_look::AddBubbleText(view, "text", dialogue_look::LineFont, style::Ink));
}

DialogueGirlPhotoAnswerView MakePhotoView(engine::Node& root, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& view = root.AddChild("girlPhotoAnswerView");
  PlaceAt(view, {0, 0}, {kMargin, kPhotoTop}, kPhotoBubbleSize);
  auto& bubble = dialogue_look::AddBubble(view, "image", dialogue_look::GirlBubble);
  auto& photoButton = view.AddChild<ButtonScalable>("photoButton", bus, loop);
  PlaceAt(photoButton, {0.5f, 0}, {0, kPhotoPadding}, kPhotoSize);
  auto& photo = photoButton.AddChild<engine::Image>("image");
  photo.Stretch();
  photo.raycastTarget = false;  // the button takes the taps
  // Added after the photo so that it draws over it.
  engine::Node& blur = content_look::AddBlurOverlay(photoButton, "blurEffect", 150);
  auto& reply = view.AddChild("reply");
  PlaceAt(reply, {0, 0}, {0, kPhotoPadding + kPhotoSize.y + 8}, {kPhotoBubbleSize.x, kReplyHeight});
  auto& text = dialogue_look::AddBubbleText(reply, "text", dialogue_look::LineFont, style::Ink);
  return DialogueGirlPhotoAnswerView(blur, photoButton, photo, text, {&bubble, &photo});
}

DialoguePlayerAnswerView MakeAnswerView(engine::Node& panel, std::string name, engine::Vec2 position, engine::Bus& bus,
                                        engine::FrameLoop& loop) {
  auto& button = panel.AddChild<ButtonScalable>(std::move(name), bus, loop);
  PlaceAnswer(button, position);
  auto& image = button.AddChild<engine::Image>("image");
  image.Stretch();
  image.raycastTarget = false;  // the button takes the taps
  auto& text = dialogue_look::AddBubbleText(button, "text", dialogue_look::AnswerFont, dialogue_look::PlayerText);
  return DialoguePlayerAnswerView(button, image, text, dialogue_look::WrongAnswerBubbleSprite,
                                  dialogue_look::AnswerBubbleSprite);
}

std::vector<std::unique_ptr<DialoguePlayerAnswerView>> MakeAnswerViews(engine::Node& panel, engine::Bus& bus,
                                                                       engine::FrameLoop& loop) {
  std::vector<std::unique_ptr<DialoguePlayerAnswerView>> views;
  for (std::size_t i = 0; i < DialogueContentView::AnswerButtonsCount; ++i) {
    // Answers step down by 146 + 22 = 168: tops at 0, 168, 336 and so on.
    const float top = static_cast<float>(i) * (kAnswerSize.y + kAnswerGap);
    // Made in place from the returned view: answer views are neither copied nor moved.
    views.emplace_back(new DialoguePlayerAnswerView(
        MakeAnswerView(panel, engine::Format("playerAnswersViews_{0}", i), {0, top}, bus, loop)));
  }
  return views;
}

engine::Node& AddAnimationPoint(engine::Node& panel) {
  auto& point = panel.AddChild("animationPoint");
  // Placed with the same helper as the answers, so its position is a centre too and the flight can
  // run straight from one to the other.
  PlaceAnswer(point, {0, kFlightStart});
  return point;
}

}  // namespace

DialogueContentView::DialogueContentView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : rectTransform(AddRoot(parent)),
      playerAnswers(AddAnswersPanel(rectTransform)),
      girlAnswerView(MakeLineView(rectTransform)),
      girlPhotoAnswerView(MakePhotoView(rectTransform, bus, loop)),
      playerAnswersViews(MakeAnswerViews(playerAnswers, bus, loop)),
      animationPlayerItem(MakeAnswerView(playerAnswers, "animationPlayerItem", {0, kFlightStart}, bus, loop)),
      animationPoint(AddAnimationPoint(playerAnswers)),
      _bus(bus),
      _loop(loop) {
  // The answers last, so the flying answer passes over the other bubbles.
  rectTransform.SetChildOrder(
      {rectTransform.Find("girlAnswerView"), rectTransform.Find("girlPhotoAnswerView"), &playerAnswers});
  std::vector<const engine::Node*> answers;
  for (const auto& view : playerAnswersViews) answers.push_back(&view->button);
  answers.push_back(&animationPlayerItem.button);  // over the answers it flies to
  answers.push_back(&animationPoint);
  playerAnswers.SetChildOrder(answers);
  // The flying copy only stands in for an answer on its way and must not take taps.
  animationPlayerItem.button.interactable = false;
  HideViews();
}

void DialogueContentView::Construct(DialogueDataProvider& dialogueDataProvider, NpcController& npcController) {
  _dialogueDataProvider = &dialogueDataProvider;
  _npcController = &npcController;
}

void DialogueContentView::InitializeNode(const DialogueSerializer::Node& node) {
  // The view keeps its own copy, so later steps such as OnAnswer do not depend on the caller's
  // node staying alive.
  _node = node;
  rectTransform.name = engine::Format("DialogueContentView_{0}", node.node_ID);
  // Whatever the previous node left behind goes first: its animation or pending reply, its photo
  // tap and its purchase subscription. Otherwise a reused view could still act for the old node.
  _time.Clear();
  _photoClick.Dispose();
  _nodeSubscriptions.Dispose();
  // Captured by value below, since the parameter is a reference that need not outlive this call.
  // The filter makes a purchase clear the blur on the matching node's photo only.
  const int nodeId = node.node_ID;
  _nodeSubscriptions += _bus.Subscribe<BuyDialoguePhotoMessage>(
      [nodeId](const BuyDialoguePhotoMessage& m) { return m.nodeId == nodeId; },
      [this](const BuyDialoguePhotoMessage&) { girlPhotoAnswerView.blurEffect.active = false; });
}

// Queues the whole opening as one sequence: the bubble fades in, the line is typed, then the
// answers fly in one at a time, and only then does the given action run.
void DialogueContentView::ShowAnimation(std::function<void()> completeAnimationAction) {
  const DialogueSerializer::Node& node = _node.value();
  _flags = _dialogueDataProvider->GetPlayerAnswerFlagData(node.node_ID);
  // Kept so that OnAnswer saves under the character the exchange began with.
  _characterId = _npcController->GetCurrentCharacterId();
  for (std::size_t i = 0; i < UsedAnswers(); ++i) {
    playerAnswersViews[i]->text.text = node.answers[i].playerAnswer;
    playerAnswersViews[i]->Init([this, i] { OnAnswer(i); });
  }

  engine::Image& bubble = girlAnswerView.image;
  engine::Text& line = girlAnswerView.text;
  line.text.clear();
  line.visibleCharacters = -1;
  // Made transparent before Show, so the bubble does not flash at full strength ahead of its fade.
  bubble.color.a = 0;
  girlAnswerView.Show();

  engine::Sequence sequence;
  sequence.Append(engine::FadeTween(0, 1, LineFadeDuration, [&bubble](float a) { bubble.color.a = a; }));
  // The text is set only once the fade is done, with no characters visible, so the typing starts
  // from nothing. It is captured by copy because the callback runs after this method has returned.
  sequence.AppendCallback([&line, text = node.girlText] {
    line.richText = true;
    line.text = text;
    line.visibleCharacters = 0;
  });
  sequence.Append(engine::Tween(0.f, 1.f, TypingDuration, [&line](float typed) {
    // The count is taken at every step because the line is still empty while the sequence is being
    // built. With 40 characters, 0.5 shows 20 and 1 shows them all.
    line.visibleCharacters = static_cast<int>(typed * static_cast<float>(line.CharacterCount()));
  }));
  // All flights share animationPlayerItem, so they have to follow one another and cannot overlap.
  for (std::size_t i = 0; i < UsedAnswers(); ++i) AppendAnswerFlight(sequence, *playerAnswersViews[i]);
  sequence.OnComplete(std::move(completeAnimationAction));
  // Held in _time so that InitializeNode can end the sequence when the view is reused.
  _time += _loop.Play(std::move(sequence));
}

void DialogueContentView::AppendAnswerFlight(engine::Sequence& sequence, DialoguePlayerAnswerView& answer) {
  DialoguePlayerAnswerView& item = animationPlayerItem;
  const auto move = [&item](engine::Vec2 position) { item.button.anchoredPosition = position; };
  const engine::Vec2 start = animationPoint.anchoredPosition;
  // A move of zero length serves as a step at the head of this flight: it returns the item to the
  // start, then gives it this answer's words. Setting the words while building the sequence would
  // leave every flight carrying the last answer's text.
  sequence.Append(engine::MoveTween(start, start, 0, move).OnComplete([&item, &answer] {
    item.text.text = answer.text.text;
    item.Show();
  }));
  // The item ends exactly on the button's place, where it is hidden as the real answer appears, so
  // the swap looks like one bubble landing.
  sequence.Append(engine::MoveTween(start, answer.button.anchoredPosition, AnswerFlightDuration, move)
                      .SetEase(engine::Ease::InOutSine)
                      .OnComplete([&item, &answer] {
                        item.Hide();
                        answer.Show();
                      }));
}

void DialogueContentView::OnAnswer(std::size_t index) {
  const DialogueSerializer::Node& node = _node.value();
  _dialogueDataProvider->SavePlayerAnswer(_characterId, node.node_ID, static_cast<int>(index));
  // Every button lets go of its listener, not just the tapped one, so an exchange is answered and
  // saved once.
  for (const auto& answer : playerAnswersViews) answer->RemoveButtonListeners();
  const std::string& reply = node.answers[index].girlAnswer;
  // Written now although the bubble opens only after ShowReply's first wait, so the words are
  // ready when it does.
  girlPhotoAnswerView.text.text = reply;
  if (IsRightAnswer(index)) {
    playerAnswersViews[index]->ShowCorrectAnswer();
  } else {
    playerAnswersViews[index]->ShowWrongAnswer();
  }
  SetPhotoTap(reply);
  _time += _loop.Start(ShowReply());
}

// Runs as a timed routine: a pause, the reply with its photo, another pause, then the message that
// calls for the continue buttons. Being held in _time, it is dropped if the view gets another node
// meanwhile.
engine::Routine DialogueContentView::ShowReply() {
  co_await engine::WaitSeconds(PhotoDelay);
  girlPhotoAnswerView.Show();
  _bus.Publish(ShowDialoguePhotoMessage{});
  ShowPhoto();
  co_await engine::WaitSeconds(ContinueButtonsDelay);
  _bus.Publish(ShowDialogueContinueButtonsMessage{});
}

void DialogueContentView::InitializeChatView() {
  const DialogueSerializer::Node& node = _node.value();
  ShowViews();
  // The opacity here and the character limit below undo what a live animation may have left half
  // done on a reused view.
  girlAnswerView.image.color.a = 1;
  girlAnswerView.text.richText = true;
  girlAnswerView.text.text = node.girlText;
  girlAnswerView.text.visibleCharacters = -1;

  _flags = _dialogueDataProvider->GetPlayerAnswerFlagData(node.node_ID);
  _characterId = _npcController->GetCurrentCharacterId();
  // The cast turns a negative id into a huge number: -1 becomes the largest size_t. It then fails
  // the range check, leaving the reply empty, and matches no answer in the loop, so none is
  // marked.
  const auto saved = static_cast<std::size_t>(_dialogueDataProvider->GetPlayerSavedAnswerId(_characterId, node.node_ID));
  const std::string reply = saved < node.answers.size() ? node.answers[saved].girlAnswer : std::string();
  girlPhotoAnswerView.text.text = reply;
  ShowPhoto();
  SetPhotoTap(reply);

  for (std::size_t i = 0; i < UsedAnswers(); ++i) {
    DialoguePlayerAnswerView& answer = *playerAnswersViews[i];
    // Answers in the history are for reading only; a listener left from a live exchange would save
    // a new choice.
    answer.RemoveButtonListeners();
    answer.text.text = node.answers[i].playerAnswer;
    // A pooled view may come from another node: only the saved answer keeps a mark.
    if (i != saved) {
      answer.ResetLook();
    } else if (IsRightAnswer(i)) {
      answer.ShowCorrectAnswer();
    } else {
      answer.ShowWrongAnswer();
    }
  }
  animationPlayerItem.Hide();
}

void DialogueContentView::ShowPhoto() {
  const auto content = _npcController->GetCharacterContent(_npcController->GetCurrentCharacterId());
  // The node's id doubles as the position in the character's content, so node 3 shows the fourth
  // item. An id outside the list leaves the bubble with neither picture nor blur.
  const int index = _node.value().node_ID;
  if (index < 0 || index >= static_cast<int>(content.size())) {
    girlPhotoAnswerView.blurEffect.active = false;
    girlPhotoAnswerView.photo.sprite = {};
    return;
  }
  const auto& item = content[static_cast<std::size_t>(index)];
  // Only an item still to be bought is blurred; any other status shows the preview clear.
  girlPhotoAnswerView.blurEffect.active = item.Status == GalleryContentStatus::NeedToBuy;
  girlPhotoAnswerView.photo.sprite = item.Item.preview;
}

void DialogueContentView::SetPhotoTap(const std::string& girlAnswer) {
  // The reply is copied into the handler, as InitializeChatView passes a local string that is gone
  // by the time of a tap. The parent type is read at the tap itself.
  _photoClick = girlPhotoAnswerView.photoButton.onClick.Add([this, girlAnswer] {
    _bus.Publish(ShowDialogueBigPhoto{.nodeId = _node.value().node_ID, .girlText = girlAnswer, .parentType = parentType});
  });
}

void DialogueContentView::ShowViews() {
  girlAnswerView.Show();
  girlPhotoAnswerView.Show();
  for (std::size_t i = 0; i < playerAnswersViews.size(); ++i) {
    // The count comes from the stored node, so this has to run after InitializeNode; before it,
    // every answer would be hidden.
    if (i < UsedAnswers()) {
      playerAnswersViews[i]->Show();
    } else {
      playerAnswersViews[i]->Hide();
    }
  }
}

void DialogueContentView::HideViews() {
  girlAnswerView.Hide();
  girlPhotoAnswerView.Hide();
  for (const auto& answer : playerAnswersViews) answer->Hide();
  animationPlayerItem.Hide();
}

// A node with fewer answers than buttons leaves the rest hidden.
std::size_t DialogueContentView::UsedAnswers() const {
  const std::size_t answers = _node ? _node->answers.size() : 0;
  // Capped by the buttons there are: five answers on three buttons would use the first three.
  // Loops over this count can therefore index both lists.
  return answers < playerAnswersViews.size() ? answers : playerAnswersViews.size();
}

// An answer without a flag is not the right one.
bool DialogueContentView::IsRightAnswer(std::size_t index) const { return index < _flags.size() && _flags[index].isValue; }
