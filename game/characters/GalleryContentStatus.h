#pragma once
// Stored status of a content item (an absent entry reads Close).

enum class GalleryContentStatus {
  Close = 0,
  NeedToBuy = 1,  // unlocked, still to be paid for
  Open = 2,
};
