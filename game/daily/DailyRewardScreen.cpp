/*
 * Computes one layout from the number of days and the orientation, then rebuilds the day panels
 * inside it each time the screen is shown. Construct must come before the first show, because it
 * sets the pointers the other methods follow and, through Layout, the column count and row size
 * used to place the panels. What a panel shows is derived from the controller's day and clock,
 * never remembered here. A tap goes back to the controller first, then pays the resources, then
 * starts the countdown to the next unlock.
 */
#include "game/daily/DailyRewardScreen.h"

#include <algorithm>

#include "game/core/AnalyticEventMessage.h"
#include "game/core/DataTimeLoader.h"
#include "game/daily/DailyMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

// Upper limits: with fewer regular days than this, Layout uses one column per day.
constexpr int kPortraitColumns = 3;
constexpr int kLandscapeColumns = 6;
constexpr float kCardGap = 24;
constexpr float kLastDayGap = 30;  // between the row container and the last day
// Portrait, top to bottom: the title, the days, the countdown, the back button.
constexpr float kPortraitMargin = 46;
constexpr float kPortraitTitleTop = 40;
constexpr float kPortraitDaysTop = 170;
constexpr float kTimerGap = 20;
constexpr float kTimerHeight = 120;  // two lines: the words, then the time
constexpr float kBackHeight = 130;
// Landscape: the title, the days, and the countdown and back button beside the last day.
constexpr float kLandscapeMargin = 40;
constexpr float kLandscapeTitleTop = 30;
constexpr float kLandscapeDaysTop = 140;
constexpr float kSideWidth = 400;  // either side of the last day
constexpr float kSideGap = 24;
constexpr float kBackIconRight = 130;  // the back arrow's right edge on its button
constexpr float kTitleHeight = 110;
constexpr float kTimerFont = 46;

engine::Text& AddTitle(engine::Node& panel) {
  auto& title = style::AddLabel(panel, "title", style::TitleFont);
  title.bold = true;
  return title;
}

engine::Text& AddTimerText(engine::Node& panel) {
  auto& text = style::AddLabel(panel, "localizeTimerText", kTimerFont, style::Gold);
  text.bold = true;
  // Hidden until UpdateTimer first writes a time into it.
  text.active = false;
  return text;
}

}  // namespace

DailyRewardScreen::DailyRewardScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::DailyBonus, bus, loop),
      background(style::AddDimmedBackground(content)),
      panel(style::AddPanel(content, "panel")),
      title(AddTitle(panel)),
      dailyRewardsContainer(panel.AddChild("dailyRewardsContainer")),
      timerText(AddTimerText(panel)),
      dailyBackButton(style::AddButton(panel, "dailyBackButton", bus, loop, style::Lilac)),
      _title(title),
      localizeTimerText(timerText),
      _backLabel(menu::AddBackLook(dailyBackButton)) {
  content.SetChildOrder({&background, &panel});
  panel.SetChildOrder({&title, &dailyRewardsContainer, &timerText, &dailyBackButton});
  _title.SetLocalizationKey("DailyBonus.Title");
  _backLabel.SetLocalizationKey("DailyBonus.Back");
}

// Only addresses are kept, so all five objects must outlive the screen. Layout reads the daily and
// the game settings, hence its place after the assignments.
void DailyRewardScreen::Construct(const DailyRewardSettings& dailyRewardSettings,
                                  DailyRewardController& dailyRewardController, UserData& userData,
                                  const GameSettings& gameSettings, AnalyticsController& analyticsController) {
  _dailyRewardSettings = &dailyRewardSettings;
  _dailyRewardController = &dailyRewardController;
  _userData = &userData;
  _gameSettings = &gameSettings;
  _analyticsController = &analyticsController;
  Layout();
  // The unlock can come while the screen is open. The controller publishes this once the day is
  // available, so the current panel lights up and ShowTimer stops the ticks and hides the
  // countdown. Before the first show there are no panels yet and the update does nothing.
  _subscriptions += _bus.Subscribe<DailyRewardRequest>([this](const DailyRewardRequest&) {
    UpdateStatesOffers();
    ShowTimer();
  });
  _subscriptions += dailyBackButton.onClick.Add([this] { OnBack(); });
}

// With 7 days there are 6 regular ones. Portrait gives 3 columns and 2 lines, a row of 3 * 284 -
// 24 = 828 by 2 * 354 - 24 = 684. Landscape gives 6 columns and 1 line, 1680 by 330.
void DailyRewardScreen::Layout() {
  const bool horizontal = _gameSettings->orientationType == OrientationType::Horizontal;
  const engine::Vec2 card = DailyRewardOffer::RegularDay.size;
  const engine::Vec2 lastDay = DailyRewardOffer::LastDay.size;
  // The last day has a card of its own below the row, so it is not counted here. A table of one
  // day gives 0, an empty one -1.
  const int regularDays = _dailyRewardSettings->DaysCount() - 1;
  // At least 1, because the column count is a divisor here and in PlaceRegularDay.
  _columns = std::clamp(regularDays, 1, horizontal ? kLandscapeColumns : kPortraitColumns);
  // Rounds up: 7 regular days in 3 columns make (7 + 2) / 3 = 3 lines. Without regular days the
  // result is not positive, and the checks below then leave out the row and its gap.
  const int lines = (regularDays + _columns - 1) / _columns;
  _rowSize = {static_cast<float>(_columns) * (card.x + kCardGap) - kCardGap,
              lines > 0 ? static_cast<float>(lines) * (card.y + kCardGap) - kCardGap : 0};
  // In landscape the last day also needs its two side areas: 828 + 2 * (400 + 24) = 1676. A row of
  // six, 1680, is just wider; with five or fewer columns the last day's line sets the width.
  const float daysWidth = std::max(_rowSize.x, horizontal ? lastDay.x + 2 * (kSideWidth + kSideGap) : lastDay.x);
  const float daysHeight = _rowSize.y + (lines > 0 ? kLastDayGap : 0) + lastDay.y;

  const float margin = horizontal ? kLandscapeMargin : kPortraitMargin;
  const float width = daysWidth + 2 * margin;
  const float daysTop = horizontal ? kLandscapeDaysTop : kPortraitDaysTop;
  menu::PlaceRow(title, horizontal ? kLandscapeTitleTop : kPortraitTitleTop, {daysWidth, kTitleHeight});
  menu::PlaceAt(dailyRewardsContainer, {margin, daysTop}, {daysWidth, daysHeight});

  if (horizontal) {
    PlaceBesideTheLastDay(width, daysTop + daysHeight);
  } else {
    PlaceUnderTheDays(daysWidth, width, daysTop + daysHeight);
  }
}

// Landscape: the countdown on the last day's left, the back button on its right.
void DailyRewardScreen::PlaceBesideTheLastDay(float width, float daysBottom) {
  const engine::Vec2 lastDay = DailyRewardOffer::LastDay.size;
  const float middle = daysBottom - lastDay.y / 2;
  // From the panel's middle to the centre of a side area: half the last day, 414, the gap of 24
  // and half the area, 200, make 638.
  const float side = (lastDay.x + kSideWidth) / 2 + kSideGap;
  menu::PlaceCentred(timerText, {width / 2 - side, middle}, {kSideWidth, lastDay.y});  // room to wrap
  menu::PlaceCentred(dailyBackButton, {width / 2 + side, middle}, {kSideWidth, kBackHeight});
  // On the short button the words keep clear of the arrow.
  dailyBackButton.Find("label")->Stretch({kBackIconRight, 0}, {0, 0});
  // Nothing stands below the last day here, so the panel's height follows from the days alone.
  panel.Place({0.5f, 0.5f}, {0, 0}, {width, daysBottom + menu::BottomMargin});
}

// Portrait: the countdown, then the back button, under the days.
void DailyRewardScreen::PlaceUnderTheDays(float daysWidth, float width, float daysBottom) {
  // Each top follows from the one above. With 7 days the days end at 170 + 1014 = 1184, the
  // countdown starts at 1204 and the back button at 1344.
  const float timerTop = daysBottom + kTimerGap;
  const float backTop = timerTop + kTimerHeight + kTimerGap;
  menu::PlaceRow(timerText, timerTop, {daysWidth, kTimerHeight});
  menu::PlaceRow(dailyBackButton, backTop, {menu::RowWidth, kBackHeight});
  panel.Place({0.5f, 0.5f}, {0, 0}, {width, backTop + kBackHeight + menu::BottomMargin});
}

// The panels are rebuilt on each show, so they start from the controller's present state and not
// from what they showed when the screen was last hidden.
void DailyRewardScreen::OnShow() {
  InitDailyRewards();
  ShowTimer();
  _bus.Publish(AnalyticEventMessage{.analyticEventType = AnalyticEventType::DailyBonusOpen,
                                    .daily_bonus_id = _analyticsController->GetDaysInGameCount(),
                                    .real_day_playing = _analyticsController->GetDaysAfterRegistration()});
}

// Stops only the ticking. The panels stay until the next show replaces them.
void DailyRewardScreen::OnHide() { timerDisposable.Cancel(); }

void DailyRewardScreen::InitDailyRewards() {
  // The panels go before their nodes: their texts must not outlive the nodes they write to.
  offersCollection.clear();
  TransformExtensions::ClearChildren(dailyRewardsContainer);
  // The regular days share this row at the container's top; the last day is a child of the
  // container itself.
  auto& row = dailyRewardsContainer.AddChild("dailyRewardsRow");
  row.Place({0.5f, 0}, {0, 0}, _rowSize);

  const auto& days = _dailyRewardSettings->dailyRewardsDatas;
  const int last = static_cast<int>(days.size()) - 1;
  // The last entry of the table, whatever its length, gets the big card. An empty table gives -1
  // and no panels.
  for (int i = 0; i <= last; ++i) {
    const bool lastDay = i == last;
    const auto& rewards = days[static_cast<std::size_t>(i)].rewardsDatas;
    auto offer = std::make_unique<DailyRewardOffer>(lastDay ? dailyRewardsContainer : row, i + 1,
                                                    lastDay ? DailyRewardOffer::LastDay : DailyRewardOffer::RegularDay,
                                                    _bus, _loop);
    if (lastDay) {
      // Placed against the container's bottom edge. The gap to the row comes from the container's
      // height, in which Layout included it.
      offer->root.Place({0.5f, 1}, {0, 0}, DailyRewardOffer::LastDay.size);
    } else {
      // The index of the last day is also the number of regular days before it.
      PlaceRegularDay(*offer, i, last);
    }
    // The handler copies the index but refers to the reward list inside the settings, so that
    // table must not be changed or freed while the panels exist.
    offer->Init(i + 1, rewards, [this, i, &rewards] { GetDailyRewards(i, rewards); });
    offersCollection.push_back(std::move(offer));
  }
  UpdateStatesOffers();
}

// Lines of `_columns` from the row's top, each centred, so a short last line sits in the middle.
void DailyRewardScreen::PlaceRegularDay(DailyRewardOffer& offer, int index, int regularDays) const {
  const engine::Vec2 card = DailyRewardOffer::RegularDay.size;
  const int line = index / _columns;
  const int inLine = std::min(_columns, regularDays - line * _columns);
  const float column = static_cast<float>(index % _columns) - static_cast<float>(inLine - 1) / 2;
  offer.root.Place({0.5f, 0}, {column * (card.x + kCardGap), static_cast<float>(line) * (card.y + kCardGap)}, card);
}

// After the last day is claimed the stored day is 0 again and not yet unlocked, so every panel,
// the last included, turns to the future state and no mark stays.
void DailyRewardScreen::UpdateStatesOffers() {
  const int current = _dailyRewardController->GetDailyRewardIndex();
  const bool available = _dailyRewardController->IsBonusAvailable();
  for (std::size_t i = 0; i < offersCollection.size(); ++i) {
    DailyRewardOffer& offer = *offersCollection[i];
    const int index = static_cast<int>(i);
    if (index < current) {
      offer.DeactiveState();
    } else if (index == current && available) {
      offer.ActiveState();
    } else {
      offer.FutureState();
    }
  }
}

void DailyRewardScreen::GetDailyRewards(int currentOfferIndex, const std::vector<DailyRewardData>& rewards) {
  // The stored day, not the one the panels were built with: a screen left open over an unlock
  // would otherwise pay its day twice.
  if (currentOfferIndex != _dailyRewardController->GetDailyRewardIndex() ||
      !_dailyRewardController->IsBonusAvailable()) {
    return;
  }
  // Read once, before the claim is published, so that all events of this claim carry the same two
  // counts.
  const int daysInGame = _analyticsController->GetDaysInGameCount();
  const int daysAfterRegistration = _analyticsController->GetDaysAfterRegistration();
  // The claim is recorded before anything is paid. From here on the check above turns down another
  // tap on this day, even one that arrives while the resources are being added.
  _dailyRewardController->UpdateDailyRewardTime();
  UpdateStatesOffers();
  // One event per reward: a day with two rewards sends two, alike but for the type and the amount.
  for (const DailyRewardData& reward : rewards) {
    _userData->Resources.Add(reward.resourceType, true, reward.count);
    _bus.Publish(AnalyticEventMessage{.analyticEventType = AnalyticEventType::DailyBonusCollect,
                                      .daily_bonus_id = daysInGame,
                                      .real_day_playing = daysAfterRegistration,
                                      .reward_type = reward.resourceType,
                                      .reward_amount = reward.count});
  }
  // The claim has moved the unlock a day on, so this brings up the countdown.
  ShowTimer();
}

void DailyRewardScreen::ShowTimer() {
  // Cancelled on both paths: a second ticker must not run beside the first, and a tick left over
  // after the text is hidden would show it again.
  timerDisposable.Cancel();
  if (_dailyRewardController->IsBonusAvailable()) {
    timerText.active = false;
    return;
  }
  // The first tick comes a second later, so the text is filled in at once.
  UpdateTimer(_dailyRewardController->GetNextDailyRewardTime());
  // Asks for the unlock time at each tick, so a changed time is followed without a restart.
  timerDisposable =
      _loop.Every(1.0, [this] { UpdateTimer(_dailyRewardController->GetNextDailyRewardTime()); });
}

void DailyRewardScreen::UpdateTimer(engine::DateTime end) {
  timerText.active = true;
  const engine::TimeSpan left = end - DataTimeLoader::CurrentTime();
  // The clock can pass the end before the unlock request arrives; the limit at zero keeps negative
  // times off the screen meanwhile.
  const std::string time = FormatTime(std::max(left, engine::TimeSpan()));  // 00:00:00 once over
  // The line break travels with the time, so the translated words need none of their own to put it
  // on the second line.
  localizeTimerText.LocalizeWithKeyAndParams(TimerKey, std::vector<std::string>{"\n" + time});
}

std::string DailyRewardScreen::FormatTime(engine::TimeSpan time) { return time.ToCountdownText(); }

void DailyRewardScreen::OnBack() {
  ReturnToMain();
  _bus.Publish(EnableMainUIMessage{});
}
