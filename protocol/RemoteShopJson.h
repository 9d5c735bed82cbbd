#pragma once
// Reads the shop catalogue the game server sends ({"items": [...], "conversion_offer": {...},
// "step_offer": {...}}); the server checks its catalogue file with the same reader.
//
// Enumerations are read from their number or their member name. Fields the game does not use are
// ignored. "items" and every reward's "type" and "amount", every item's "id" and "offer_type",
// the offers' "id" and "recovery_time" are required; the rest may be missing or null and take
// their defaults (no rewards, Default badge, no offer). Anything present with the wrong kind, an
// integer outside 32 bits, an unknown member or a reward amount below 0 (a claim would take from
// the wallet) is an error.

#include <string_view>

#include "protocol/RemoteShopResponseData.h"

// Throws engine::DataError "<sourceName>: field 'items[2].rewards[0].type': ..." naming the first
// field that cannot be read (or the parse position for text that is not JSON).
RemoteShopResponseData ParseRemoteShopResponse(std::string_view text, std::string_view sourceName = "shop catalogue");
