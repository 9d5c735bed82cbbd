#pragma once
// The layout the menu screens share (settings, languages, the bank, achievements, daily rewards): the screen dimmed behind a centred panel,
// a title across the panel's top, and full-width rows stacked below it.
//
//   auto& panel = menu::AddPanel(content, {menu::PanelWidth, 1320});
//   auto& title = menu::AddTitle(panel);
//   menu::PlaceRow(backButton, 1130, {menu::RowWidth, 140});
//   auto& backLabel = menu::AddBackLook(backButton);

#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace menu {

inline constexpr float PanelWidth = 920;
inline constexpr float RowWidth = 820;
inline constexpr float RowHeight = 150;
inline constexpr float RowGap = 30;
inline constexpr float FirstRowTop = 210;  // below the title
inline constexpr float BottomMargin = 50;

// A "background" dimming the whole screen (it takes the taps meant for what lies beneath), and
// on it a "panel" of `size`, centred.
engine::Image& AddPanel(engine::Node& content, engine::Vec2 size);

// The panel's "title", its words set later.
engine::Text& AddTitle(engine::Node& panel);

// A back button's look: the back arrow on its left and a bold "label", its words set later.
engine::Text& AddBackLook(engine::Node& backButton);

// Centred across the parent, `top` below its top edge. The pivot is the node's middle, so a
// pressed button shrinks about its centre.
void PlaceRow(engine::Node& node, float top, engine::Vec2 size);

// With its top-left corner at `topLeft` from the parent's top-left corner.
void PlaceAt(engine::Node& node, engine::Vec2 topLeft, engine::Vec2 size);

// With its middle at `centre` from the parent's top-left corner; a pressed button shrinks about it.
void PlaceCentred(engine::Node& node, engine::Vec2 centre, engine::Vec2 size);

}  // namespace menu
