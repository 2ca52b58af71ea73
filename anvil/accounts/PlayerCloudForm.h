// The profile as the player's cloud data holds it: "profile" is the compressed profile JSON
// (Helpers::compressString: QuickLZ level 3 of the ASCII form, in Base64; characters outside ASCII
// become '?'), and "profile_comp" = "true" marks it as compressed. Older cloud data may hold plain
// JSON under "profile" without the marker.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anvil/accounts/Player.h"

namespace Quenlit::Anvil::Services::Accounts {

struct PlayerCloudForm {
    static constexpr std::string_view KEY_PROFILE = "profile";
    static constexpr std::string_view KEY_PROFILE_COMPRESSED = "profile_comp";

    // The two user-data entries to write, in this order.
    static std::vector<std::pair<std::string, std::string>> encode(const Player& player);

    // The profile JSON from the user data's "profile" value; decompressed only when the
    // "profile_comp" entry is present. Empty when there is no profile or it does not decompress.
    static std::string decode(std::optional<std::string_view> profile, bool compressedMarkerPresent);
};

}  // namespace Quenlit::Anvil::Services::Accounts
