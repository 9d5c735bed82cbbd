#pragma once
// The look both offer views share: the screen dimmed behind a centred panel with the ribbon over
// its top edge, rows stacked down the panel, the countdown, and the way a view closes.
//
//   auto& background = offerpanel::AddBackground(root);
//   auto& panel = offerpanel::AddPanel(root, {920, 1390});
//   auto& title = offerpanel::AddTitle(panel);
//   offerpanel::Fit(panel, root);    // once the view is on the screen

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/offers/view/ExplodeOfferRewardAnimation.h"
#include "game/screens/ButtonScalable.h"

namespace offerpanel {

// The countdown's words, with the time left as their one parameter.
inline constexpr const char* CountdownKey = "Offers.EndsIn";

// The "background" dimming the whole screen: it takes the taps meant for what lies beneath.
engine::Image& AddBackground(engine::Node& root);

// The "panel" of `size`, centred.
engine::Image& AddPanel(engine::Node& root, engine::Vec2 size);

// The "ribbon" across the panel's top edge and the "title" on it, its words set later.
engine::Text& AddTitle(engine::Node& panel);

// Centred across the panel, `top` below its top edge.
void PlaceRow(engine::Node& node, float top, engine::Vec2 size);

// The "countdownText" row: gold words, set later.
engine::Text& AddCountdownText(engine::Node& panel, float top);

// A row button of `color` with a bold "label", its words set later.
ButtonScalable& AddRowButton(engine::Node& panel, std::string name, float top, engine::Vec2 size, engine::Color color,
                             engine::Bus& bus, engine::FrameLoop& loop);

// Shrinks the panel, never grows it, so that it fits `screen` with a margin (the landscape canvas
// is only 1080 high).
void Fit(engine::Node& panel, const engine::Node& screen);

// The "animationContainer" over the whole view, where the burst's copies fly.
engine::Node& AddAnimationContainer(engine::Node& root);

// The "animationTarget" the burst flies to: the top of the screen, by the wallet's counters.
engine::Node& AddAnimationTarget(engine::Node& root);

// The burst as the offer views play it: a wide scatter over the panel, a quick flight.
void SetUpBurst(ExplodeOfferRewardAnimation& animation);

// Closes the offers screen; the next offer in the queue may follow.
void Close(engine::Bus& bus);

}  // namespace offerpanel
