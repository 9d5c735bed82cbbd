/*
 * Turns the catalogue's JSON text into typed shop data. The text is parsed into one document, and
 * a Node wraps each object in it together with its path. The Read functions below pull fields
 * through Node, whose List and Object hand a child Node to the next reader, so the path grows on
 * the way down. The first bad field throws, and no partial catalogue is returned.
 */
#include "protocol/RemoteShopJson.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"

namespace {

using nlohmann::json;

// A place in the catalogue, for reading fields and naming them in errors.
class Node {
 public:
  // Keeps references to the JSON value and the source name, so a Node must not outlive the parsed
  // document; the path is its own copy.
  Node(const json& value, std::string path, std::string_view source)
      : _value(value), _path(std::move(path)), _source(source) {}

  template <class T>
  T Required(std::string_view field) const {
    const json* value = Find(field);
    if (value == nullptr) Fail(field, "missing");
    return engine::detail::ConvertField<T>(*value, Path(field), _source);
  }

  template <class T>
  T Optional(std::string_view field, T fallback) const {
    // The fallback covers only a missing or null field; a present value of the wrong kind still
    // goes to the conversion and its error.
    const json* value = Find(field);
    return value == nullptr ? fallback : engine::detail::ConvertField<T>(*value, Path(field), _source);
  }

  template <NamedEnum E>
  E RequiredEnum(std::string_view field) const {
    const json* value = Find(field);
    if (value == nullptr) Fail(field, "missing");
    return ReadEnum<E>(*value, field);
  }

  template <NamedEnum E>
  E OptionalEnum(std::string_view field, E fallback) const {
    const json* value = Find(field);
    return value == nullptr ? fallback : ReadEnum<E>(*value, field);
  }

  // A reward's "amount": what a claim adds to the wallet, so never below 0.
  int Amount() const {
    const int amount = Required<int>("amount");
    if (amount < 0) Fail("amount", "below 0");
    return amount;
  }

  // Each element of an array field, read by `read`; missing or null is an empty list.
  template <class Read>
  auto List(std::string_view field, Read read, bool required = false) const {
    // The element type is whatever `read` returns for a Node, so one List serves items, rewards
    // and steps.
    std::vector<decltype(read(std::declval<Node>()))> items;
    const json* value = Find(field);
    if (value == nullptr) {
      if (required) Fail(field, "missing");
      return items;
    }
    if (!value->is_array()) Fail(field, "expected array");
    for (std::size_t i = 0; i < value->size(); ++i) {
      // The index goes into the child's path: the third element of "items" becomes "items[2]", and
      // its "rewards" then "items[2].rewards".
      items.push_back(read(Node((*value)[i], Path(field) + "[" + std::to_string(i) + "]", _source)));
    }
    return items;
  }

  // The object field read by `read`, or none when missing or null.
  template <class Read>
  auto Object(std::string_view field, Read read) const -> std::optional<decltype(read(std::declval<Node>()))> {
    const json* value = Find(field);
    if (value == nullptr) return std::nullopt;
    return read(Node(*value, Path(field), _source));
  }

 private:
  // The field's value, or null when it is missing or null.
  const json* Find(std::string_view field) const {
    // Checked on every lookup, so an array element that is not an object is reported under its own
    // path at the first field read from it.
    RequireObject();
    const auto found = _value.find(field);
    return found == _value.end() || found->is_null() ? nullptr : &*found;
  }

  template <NamedEnum E>
  E ReadEnum(const json& value, std::string_view field) const {
    // Text is matched against member names only, so a quoted "1" is refused while the number 1 is
    // accepted.
    if (value.is_string()) {
      if (const auto member = EnumFromName<E>(value.get<std::string>())) return *member;
      Fail(field, "no member named " + value.dump());
    }
    if (!value.is_number_integer()) Fail(field, "expected a number or a member name");
    const auto number = value.get<std::int64_t>();
    // The range check comes before the cast: 4294967297 would otherwise wrap to 1 and pass as a
    // real member. Numbers within range still need a name in the enumeration's table, which
    // rejects gaps and negatives.
    if (!std::in_range<int>(number) || ToString(static_cast<E>(number)).empty()) {
      Fail(field, "no member numbered " + value.dump());
    }
    return static_cast<E>(number);
  }

  void RequireObject() const {
    if (!_value.is_object()) {
      // The root has an empty path, so it is named in words instead of by an empty quoted path.
      throw engine::DataError(std::string(_source) + ": " + (_path.empty() ? "the catalogue" : "'" + _path + "'") +
                              ": expected object");
    }
  }

  // Never returns, which lets callers use the looked-up pointer straight after their null check.
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
    engine::ThrowFieldError(_source, Path(field), problem);
  }

  std::string Path(std::string_view field) const {
    return _path.empty() ? std::string(field) : _path + "." + std::string(field);
  }

  const json& _value;
  std::string _path;
  std::string_view _source;
};

ShopItemReward ReadShopItemReward(const Node& node) {
  return {node.RequiredEnum<ResourceType>("type"), node.Amount()};
}

OfferRewardData ReadOfferReward(const Node& node) {
  return {node.RequiredEnum<ResourceType>("type"), node.Amount()};
}

ShopItem ReadShopItem(const Node& node) {
  ShopItem item;
  item.id = node.Required<std::string>("id");
  item.slot_type = node.OptionalEnum("slot_type", SlotType::Default);
  item.bank_source_id = node.Optional("bank_source_id", 0);
  item.bank_item_id = node.Optional("bank_item_id", 0);
  item.offer_type = node.RequiredEnum<BankOfferType>("offer_type");
  item.rewards = node.List("rewards", ReadShopItemReward);
  return item;
}

// Braced initialisers run left to right, so the values must follow the struct's member order, and
// with several bad fields the leftmost is the one reported.
WelcomeOfferData ReadWelcomeOffer(const Node& node) {
  return {node.Required<std::string>("id"), node.Required<int>("recovery_time"),
          node.List("rewards", ReadOfferReward)};
}

ChainOfferRewardData ReadChainStep(const Node& node) {
  return {node.Required<std::string>("id"), node.List("rewards", ReadOfferReward)};
}

ChainOfferData ReadChainOffer(const Node& node) {
  return {node.Required<int>("recovery_time"), node.List("steps", ReadChainStep)};
}

}  // namespace

RemoteShopResponseData ParseRemoteShopResponse(std::string_view text, std::string_view sourceName) {
  const json document = engine::ParseJson(text, sourceName);
  // `document` is declared first and outlives every Node made from it; the catalogue returned owns
  // its strings and lists.
  const Node root(document, "", sourceName);
  RemoteShopResponseData catalogue;
  // An empty "items" array is accepted; only a missing or null one is an error.
  catalogue.items = root.List("items", ReadShopItem, /*required=*/true);
  catalogue.conversion_offer = root.Object("conversion_offer", ReadWelcomeOffer);
  catalogue.step_offer = root.Object("step_offer", ReadChainOffer);
  return catalogue;
}
