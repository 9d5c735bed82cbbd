#pragma once
// An item handed out together with its stored status.

#include <utility>

template <class TItem, class TStatus>
struct ItemStatus {
  ItemStatus(TItem item, TStatus status) : Item(std::move(item)), Status(std::move(status)) {}

  TItem Item;
  TStatus Status;
};
