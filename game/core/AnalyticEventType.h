/*
 * Gives each kind of analytics event a fixed number and a text name, the latter through a
 * specialisation of the shared EnumNames template.
 */
#pragma once
// The kind of an analytics event.

#include "protocol/EnumNames.h"

enum class AnalyticEventType {
  LoadingGameComplete = 0,
  BankConfirm = 1,
  OfferConfirm = 2,
  DailyBonusOpen = 3,
  DailyBonusCollect = 4,
  RouletteStart = 5,
  RouletteEnd = 6,
  RouletteEvent = 7,
  SpenSoftResource = 8,
  SpentHardResource = 9,
  ExitApp = 10,
};

template <>
struct EnumNames<AnalyticEventType> {
  // The array's size is taken from the rows, so a new kind needs an enumerator above and a row
  // here; nothing in this header makes the compiler notice a forgotten row.
  static constexpr auto names = std::to_array<EnumName<AnalyticEventType>>({
      {AnalyticEventType::LoadingGameComplete, "LoadingGameComplete"},
      {AnalyticEventType::BankConfirm, "BankConfirm"},
      {AnalyticEventType::OfferConfirm, "OfferConfirm"},
      {AnalyticEventType::DailyBonusOpen, "DailyBonusOpen"},
      {AnalyticEventType::DailyBonusCollect, "DailyBonusCollect"},
      {AnalyticEventType::RouletteStart, "RouletteStart"},
      {AnalyticEventType::RouletteEnd, "RouletteEnd"},
      {AnalyticEventType::RouletteEvent, "RouletteEvent"},
      {AnalyticEventType::SpenSoftResource, "SpenSoftResource"},
      {AnalyticEventType::SpentHardResource, "SpentHardResource"},
      {AnalyticEventType::ExitApp, "ExitApp"},
  });
};
