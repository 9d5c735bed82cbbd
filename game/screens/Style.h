#pragma once
// The game's one look: the palette every view draws with, and the few builders the views share,
// so that a panel, a label or a button looks the same on every screen. The art under
// content/Art uses the same colours.
//
//   auto& panel = style::AddPanel(content, "panel");
//   panel.Place({0.5f, 0.5f}, {0, 0}, {900, 1100});
//   auto& back = style::AddButton(panel, "backButton", bus, loop);
//   style::AddLabel(back, "label", style::ButtonFont);

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"

namespace style {

inline constexpr engine::Color Night = engine::Color::Rgba(0x2B, 0x1B, 0x3D);       // backgrounds
inline constexpr engine::Color Plum = engine::Color::Rgba(0x3E, 0x2A, 0x57);        // panels
inline constexpr engine::Color Lilac = engine::Color::Rgba(0x6B, 0x4F, 0x8F);       // panel rows, tracks
inline constexpr engine::Color Rose = engine::Color::Rgba(0xFF, 0x5C, 0x8A);        // main actions
inline constexpr engine::Color Gold = engine::Color::Rgba(0xFF, 0xC8, 0x57);        // rewards, fills
inline constexpr engine::Color Teal = engine::Color::Rgba(0x4F, 0xC3, 0xB8);        // secondary actions
inline constexpr engine::Color Ink = engine::Color::Rgba(0xFF, 0xFF, 0xFF);         // text on dark
inline constexpr engine::Color Mist = engine::Color::Rgba(0xC9, 0xB8, 0xDA);        // quiet text
inline constexpr engine::Color Dim = engine::Color::Rgba(0x10, 0x08, 0x18, 0xB8);   // behind popups

inline constexpr float TitleFont = 72;
inline constexpr float BodyFont = 44;
inline constexpr float ButtonFont = 48;
inline constexpr float PanelRadius = 48;
inline constexpr float ButtonRadius = 36;
// The hub's navigation bar along the bottom of the portrait canvas; screens opened from it (the
// wheel) leave it in reach.
inline constexpr float NavigationBarHeight = 232;

// A rounded rectangle of `color`; it takes taps, so what lies beneath stays untouched.
engine::Image& AddPanel(engine::Node& parent, std::string name, engine::Color color = Plum);

// The "background" a popup screen dims the game with, stretched over `content`; nothing beneath
// takes a tap while the screen is open.
engine::Image& AddDimmedBackground(engine::Node& content);

// A centred text stretched over `parent`, its words set later (usually by a LocalizedText).
engine::Text& AddLabel(engine::Node& parent, std::string name, float fontSize, engine::Color color = Ink);

// A scalable button with a rounded "background" of `color` stretched under it; give it a label or
// an icon as a child.
ButtonScalable& AddButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop,
                          engine::Color color = Rose);

// The round back button: the back arrow's rose disc, `side` across, pressed about its middle. Give
// it its anchors and the place of its middle.
ButtonScalable& AddRoundBackButton(engine::Node& parent, std::string name, float side, engine::Bus& bus,
                                   engine::FrameLoop& loop);

}  // namespace style
