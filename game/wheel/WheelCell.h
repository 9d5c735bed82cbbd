#pragma once
// One labelled sector of the wheel: its coloured wedge, the prize's icon, its amount or name
// (cellText) and, on jackpot cells, the jackpot title. The cell covers the wheel's face and is
// centred on it. Only a picture turns with its node, never the node's children, so the wheel
// places every cell at its angle whenever it turns (SetAngle): the wedge turns, the icon and the
// words ride round on the circle and stay upright.
//
//   wheelCell_<i>
//     sector, image, cellText, jackpotTittle

#include <string>

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class WheelCell {
 public:
  // `face` is the wheel's face, as large as the wedge picture is drawn.
  WheelCell(engine::Node& face, std::string name, engine::Sprite sectorSprite, engine::Color sectorColor);
  WheelCell(const WheelCell&) = delete;
  WheelCell& operator=(const WheelCell&) = delete;

  // Puts the cell at `degrees` clockwise from the top of the face.
  void SetAngle(float degrees);

  engine::Node& root;
  engine::Image& sector;
  engine::Image& image;
  engine::Text& cellText;
  engine::Text& jackpotTittle;
};
