// The profile reader takes texts from the local store and from the cloud. A text it accepts must
// write back to JSON that reads to the same profile; a text it refuses must leave the profile as it
// was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "anvil/accounts/MutablePlayer.h"

using Quenlit::Anvil::Services::Accounts::MutablePlayer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MutablePlayer player;
    player.setId("before");
    const std::string before = player.toJSON();
    if (!player.fromJSON(input)) {
        if (player.toJSON() != before) std::abort();
        return 0;
    }
    const std::string written = player.toJSON();
    MutablePlayer again;
    if (!again.fromJSON(written) || again.toJSON() != written) std::abort();
    return 0;
}
