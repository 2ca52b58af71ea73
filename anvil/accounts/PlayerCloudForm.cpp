/*
 * Converts a profile to the two cloud entries and back, with the marker entry deciding whether
 * decode decompresses.
 */
#include "anvil/accounts/PlayerCloudForm.h"

#include "anvil/common/utilities/Helpers.h"

namespace Quenlit::Anvil::Services::Accounts {

using Common::Utilities::Helpers;

std::vector<std::pair<std::string, std::string>> PlayerCloudForm::encode(const Player& player) {
    return {{std::string(KEY_PROFILE), Helpers::compressString(player.ToString())},
            {std::string(KEY_PROFILE_COMPRESSED), "true"}};
}

std::string PlayerCloudForm::decode(std::optional<std::string_view> profile, bool compressedMarkerPresent) {
    if (!profile || profile->empty()) return {};
    // Without the marker the text is already plain JSON and must be passed through, not
    // decompressed.
    if (!compressedMarkerPresent) return std::string(*profile);
    return Helpers::decompressString(*profile);
}

}  // namespace Quenlit::Anvil::Services::Accounts
