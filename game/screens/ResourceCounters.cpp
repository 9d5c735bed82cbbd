#include "game/screens/ResourceCounters.h"

#include <string>

void ResourceCounters::Show(ResourceType type, int value) {
  switch (type) {
    case ResourceType::Money:
      dollarsText.text = std::to_string(value);
      break;
    case ResourceType::Crystals:
      crystalsText.text = std::to_string(value);
      break;
    case ResourceType::Energy:
      energyText.text = std::to_string(value);
      break;
    default:
      break;
  }
}

void ResourceCounters::ShowWallet(UserData& userData) {
  for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy}) {
    Show(type, userData.Resources.Get(type, false));
  }
}
