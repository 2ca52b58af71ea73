// The cloud form of the profile against the compressor's reference packets.
#include "anvil/accounts/PlayerCloudForm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "anvil/accounts/MutablePlayer.h"
#include "anvil/common/storage/EntryCodec.h"

namespace {

using namespace Quenlit::Anvil::Services::Accounts;
using Quenlit::Anvil::Common::Utilities::Storage::EntryCodec;

// The .qlz packets are binary data, so the file must be read without any translation of line ends.
// A file that cannot be opened gives an empty string.
std::string readVector(const std::string& name) {
    std::ifstream in(std::string(GLW_TEST_DATA_DIR) + "/vectors/quicklz/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The packet is compared byte for byte, so the test depends on two things at once: the profile
// must serialise to exactly the stored JSON, and the compressor must make the same choices as the
// reference. The profile comes first in the entries and its marker second.
TEST(PlayerCloudForm, ProfileIsTheReferencePacketInBase64MarkedCompressed) {
    for (const char* name : {"new-profile.json", "profile-level-40.json"}) {
        MutablePlayer player;
        ASSERT_TRUE(player.fromJSON(readVector(name))) << name;
        const auto entries = PlayerCloudForm::encode(player);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].first, "profile");
        EXPECT_EQ(entries[0].second, EntryCodec::toBase64(readVector(std::string(name) + ".qlz"))) << name;
        EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"profile_comp", "true"}));
        EXPECT_EQ(PlayerCloudForm::decode(entries[0].second, true), readVector(name));
    }
}

// The flag alone decides how the text is read. A missing or empty entry gives an empty text even
// when marked compressed, and fromJSON refuses that.
TEST(PlayerCloudForm, PlainProfileIsReadAsItIsWithoutTheMarker) {
    const std::string json = MutablePlayer().toJSON();
    EXPECT_EQ(PlayerCloudForm::decode(json, false), json);
    EXPECT_EQ(PlayerCloudForm::decode(std::nullopt, true), "");
    EXPECT_EQ(PlayerCloudForm::decode("", true), "");
}

// The loss is per character and not per byte: the two bytes C3 AB form one letter and come back as
// one question mark.
TEST(PlayerCloudForm, CharactersOutsideAsciiBecomeQuestionMarks) {
    MutablePlayer player;
    player.setDisplayName("Zo\xC3\xAB");
    MutablePlayer back;
    ASSERT_TRUE(back.fromJSON(PlayerCloudForm::decode(PlayerCloudForm::encode(player)[0].second, true)));
    EXPECT_EQ(back.DisplayName(), "Zo?");
}

TEST(PlayerCloudForm, DamagedCompressedProfileDecodesToNothing) {
    const std::string good = PlayerCloudForm::encode(MutablePlayer())[0].second;
    // Three kinds of damage: characters outside the base64 alphabet, a packet cut in half, and
    // valid base64 whose three bytes are no packet.
    for (const std::string& bad : {std::string("not base64!"), good.substr(0, good.size() / 2),
                                  EntryCodec::toBase64("\x01\x02\x03")}) {
        MutablePlayer player;
        // Checked through fromJSON, as what matters is that damaged data never loads as a profile.
        EXPECT_FALSE(player.fromJSON(PlayerCloudForm::decode(bad, true))) << bad;
    }
}

}  // namespace
