// The controller's settings (first run, partial and damaged records, save), the sound gateway, the
// coin wrappers and the game's resource lists.
#include <gtest/gtest.h>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/storage/StorageManager.h"
#include "game/controller/GameBehaviour.h"
#include "game/controller/GameResources.h"
#include "game/services/NativeNotificationManager.h"
#include "game/services/SoundManager.h"
#include "tests/game/controller/ControllerTestSupport.h"
#include "tests/game/support/PlayerSupport.h"

using namespace Quenlit::Glyphwell;
using Quenlit::Anvil::Common::Utilities::Storage::ReturnCode;
using Quenlit::Anvil::Common::Utilities::Storage::StorageManager;

namespace {

// Drives the controller from outside and checks what it leaves behind: the settings text in local
// storage, the messages in the log sink, the calls on the plugin and the events at the audio
// backend. A case prepares storage or scene objects, gets the controller through
// GameBehaviour::Instance(), acts on it and compares the result, often as exact text. A settings
// record must therefore be stored before the case first asks for the controller. After restart()
// the cases fetch the controller again and do not use the earlier pointer.
constexpr const char* kAllOn = R"({"_sounds":true,"_music":true,"_notifications":true})";

// Reads the raw record past the controller, so a test compares the text itself and not values
// parsed from it. The start value matches no expected record, so a read that fills nothing in
// cannot pass for an empty or default one.
std::string storedSettings() {
    std::string value = "<none>";
    StorageManager::Local().get("settings", "data", value);
    return value;
}

class SettingsTest : public glwtest::ControllerTest {};

TEST_F(SettingsTest, FirstRunStoresTheDefaultsExactly) {
    GameBehaviour* controller = GameBehaviour::Instance();
    const auto& s = controller->SettingsData();
    EXPECT_TRUE(s.Sounds());
    EXPECT_TRUE(s.Music());
    EXPECT_TRUE(s.Notifications());
    // Nothing here calls SaveSettings, so getting the controller must itself have written the
    // record.
    EXPECT_EQ(storedSettings(), kAllOn);
    const auto messages = sink->messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), std::string("SETTINGS: Saved =>\n") + kAllOn),
              messages.end());
}

TEST_F(SettingsTest, ChangesSurviveARestart) {
    auto* controller = GameBehaviour::Instance();
    // Music is changed before sounds, yet the record keeps its own field order: the text logged
    // after the restart still has _sounds first.
    controller->SettingsData().Music(false);
    controller->SettingsData().Sounds(false);
    controller->SaveSettings();
    restart();
    const auto& s = GameBehaviour::Instance()->SettingsData();
    EXPECT_FALSE(s.Music());
    EXPECT_FALSE(s.Sounds());
    EXPECT_TRUE(s.Notifications());
    const auto messages = sink->messages();
    // The raw string runs over two source lines, and its line break is part of the expected
    // message. Indenting the second line would add spaces and the match would fail.
    EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(R"(SETTINGS: Loaded =>
{"_sounds":false,"_music":false,"_notifications":true})")),
              messages.end());
}

// One stored text, the three values the controller must read from it, and the text left in
// storage. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct StoredCase {
    const char* name;
    const char* stored;
    bool sounds, music, notifications;
    // What the store holds afterwards (the stored text stays unless it had to be replaced).
    const char* storedAfter;
};

class StoredSettingsTest : public glwtest::ControllerTest,
                           public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSettingsTest, ReadsWhatIsStored) {
    const StoredCase& c = GetParam();
    // Has to come before Instance(), which is where the stored text is read. Checking the return
    // code here keeps a failed write from looking like a first run.
    ASSERT_EQ(StorageManager::Local().set("settings", "data", std::string_view(c.stored)), ReturnCode::OK);
    const auto& s = GameBehaviour::Instance()->SettingsData();
    EXPECT_EQ(s.Sounds(), c.sounds);
    EXPECT_EQ(s.Music(), c.music);
    EXPECT_EQ(s.Notifications(), c.notifications);
    EXPECT_EQ(storedSettings(), c.storedAfter);
}

// A missing field counts as on: {"_music":false} gives sounds on, music off, notifications on. A
// field of the wrong type also stays on, so the number 0 does not mean false. Any JSON object,
// even {}, is left in storage as it was; text that is not an object is overwritten with kAllOn.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettingsTest,
    ::testing::Values(
        StoredCase{"MusicOffOnly", R"({"_music":false})", true, false, true, R"({"_music":false})"},
        StoredCase{"AllOff", R"({"_sounds":false,"_music":false,"_notifications":false})", false, false,
                   false, R"({"_sounds":false,"_music":false,"_notifications":false})"},
        StoredCase{"OtherMembersIgnored", R"({"volume":3,"_sounds":false})", false, true, true,
                   R"({"volume":3,"_sounds":false})"},
        StoredCase{"NonBooleanStaysOn", R"({"_music":"off","_sounds":0})", true, true, true,
                   R"({"_music":"off","_sounds":0})"},
        StoredCase{"EmptyObject", "{}", true, true, true, "{}"},
        // Damaged records are replaced by the defaults, so the game always has settings.
        StoredCase{"NotJson", "sounds=off", true, true, true, kAllOn},
        StoredCase{"NotAnObject", "[false,false]", true, true, true, kAllOn},
        StoredCase{"EmptyText", "", true, true, true, kAllOn}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses no fixture, because the record can be built and written without an engine or storage. A
// fresh record has everything on, so only the changed field differs.
TEST(SettingsRecordTest, WritesTheThreeFieldsInOrderWithoutWhiteSpace) {
    GameBehaviour::Settings s;
    s.Music(false);
    EXPECT_EQ(s.toJSON(), R"({"_sounds":true,"_music":false,"_notifications":true})");
    EXPECT_EQ(s.ToString(), s.toJSON());
}

TEST_F(SettingsTest, NotificationsOffCancelsOnlyWhenTheNotificationManagerIsThere) {
    auto& s = GameBehaviour::Instance()->SettingsData();
    s.Notifications(false);
    EXPECT_FALSE(s.Notifications());
    EXPECT_EQ(plugin->cancelAllCalls, 0) << "no notification manager: the value changes, no cancellation";
    // Created only now, so that the first switch-off above ran without it. From here the same
    // setter reaches the plugin.
    NativeNotificationManager::Instance();
    s.Notifications(true);
    EXPECT_EQ(plugin->cancelAllCalls, 0) << "switching on cancels nothing";
    s.Notifications(false);
    EXPECT_EQ(plugin->cancelAllCalls, 1);
}

// Sound -----------------------------------------------------------------------------------------

class PlaySoundTest : public glwtest::ControllerTest {};

TEST_F(PlaySoundTest, PlaysThroughTheSoundManagerOnlyWithSoundsOn) {
    auto* controller = GameBehaviour::Instance();
    controller->PlaySound("correct-word", false);  // no sound manager yet: nothing, no failure

    // One file per effect, so each play names its key.
    std::vector<AudioFileEntry> files;
    // The key serves as the clip's name too, which lets the recorded events be matched to the
    // plays by clip name.
    for (const char* key : {"correct-word", "in-game-loop", "wrong-word", "hint-applied"}) {
        AudioFileEntry file;
        file.AudioClip(engine::AudioClip::make(key, 1.0));
        file.m_lstSoundEntries.push_back(AudioSegmentEntry(file.m_audioClip));
        files.push_back(file);
    }
    // Added after the first PlaySound call, which must therefore leave no trace in the recorded
    // events.
    auto* manager = engine->scene().createObject("SoundManager")->addComponent<SoundManager>(files, 4);
    controller->PlaySound("correct-word", false);
    controller->PlaySound("in-game-loop", true);
    controller->SettingsData().Sounds(false);
    controller->PlaySound("wrong-word", false);
    controller->SettingsData().Sounds(true);
    controller->PlaySound("hint-applied", false);

    std::vector<std::pair<std::string, bool>> played;
    for (const auto& e : audio.events())
        if (e.kind == engine::RecordingAudioBackend::Kind::Play) played.emplace_back(e.clip, e.loop);
    // Five plays were asked for and three are expected. The first "correct-word" came before the
    // manager existed and "wrong-word" came while sounds were off. The order and the loop flag of
    // the others must be kept.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"correct-word", false}, {"in-game-loop", true}, {"hint-applied", false}};
    EXPECT_EQ(played, expected);
    for (const auto& e : audio.events())
        EXPECT_NE(e.source, manager->DefaultAudioSource()) << "the controller's plays are additive";

    // Switching sounds off leaves what already sounds alone.
    controller->SettingsData().Sounds(false);
    // Gives the manager a frame in which it could react to the setting. The looping clip is the
    // one checked, since it would not end by itself.
    frames(1);
    EXPECT_TRUE(manager->IsSoundBeingPlayed("in-game-loop"));
}

// Coins -----------------------------------------------------------------------------------------

TEST_F(SettingsTest, CoinsGoThroughTheAccountManagerAndSurviveARestart) {
    glwtest::signInOfflineWithCoins(200);
    auto* controller = GameBehaviour::Instance();
    controller->subtractCoinsFromPlayerBalance(120);
    controller->addCoinsToPlayerBalance(25);
    // Refused with a log line and no change: 200 - 120 + 25 = 105. Had the negative amount been
    // applied, the balance would be 55.
    controller->addCoinsToPlayerBalance(-50);
    EXPECT_EQ(controller->GetPlayerCoinBalance(), 105);
    EXPECT_EQ(Quenlit::Anvil::Services::Accounts::AccountManager::LocalPlayer().Coins(), 105);
    const auto messages = sink->messages();
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), "ACCOUNTS: addCoins: Amount cannot be negative => -50"),
        messages.end());

    restart();
    // The restart ends the session, so the device profile has to be signed in again before its
    // balance can be read.
    Quenlit::Anvil::Services::Accounts::AccountManager::Instance()->LoginOfflineMode(
        Quenlit::Anvil::Services::Accounts::AccountType::DEVICE);
    EXPECT_EQ(GameBehaviour::Instance()->GetPlayerCoinBalance(), 105)
        << "the balance is the stored profile's";
}

TEST_F(SettingsTest, NoCoinsMoveAndNoDailyBonusIsHandedOutBeforeAProfileIsLoaded) {
    using Quenlit::Anvil::Services::Accounts::AccountManager;
    auto* controller = GameBehaviour::Instance();
    ASSERT_FALSE(AccountManager::IsLoggedIn());
    // Drops the start-up's messages, so those examined below come from the three calls that
    // follow.
    sink->take();
    controller->addCoinsToPlayerBalance(50);
    controller->subtractCoinsFromPlayerBalance(120);
    controller->SetupAndShowDailybonus();
    const auto messages = sink->messages();
    auto logged = [&](const std::string& m) {
        return std::find(messages.begin(), messages.end(), m) != messages.end();
    };
    EXPECT_TRUE(logged("GAME: No player profile loaded: 50 coins not paid"));
    EXPECT_TRUE(logged("GAME: No player profile loaded: 120 coins not taken"));
    // A refusal must happen in the controller itself. If a call went on to the store without a
    // profile, its complaint about the arguments would show up here.
    for (const auto& m : messages)
        EXPECT_EQ(m.find("Invalid arguments"), std::string::npos) << "nothing reached the store: " << m;
    EXPECT_EQ(AccountManager::LocalPlayer().Coins(), 0);
    EXPECT_TRUE(AccountManager::LocalPlayer().Data().empty()) << "no bonus time or prize without a profile";

    // Once signed in, the same calls count.
    glwtest::signInOfflineWithCoins(200);
    // 200 + 50 = 250: the 50 refused earlier was not kept for later, or the balance would be 300.
    controller->addCoinsToPlayerBalance(50);
    EXPECT_EQ(controller->GetPlayerCoinBalance(), 250);
}

// Resources ----------------------------------------------------------------------------------------

TEST_F(SettingsTest, ResourcesAreFoundByNameAndTheControllerKeepsThem) {
    auto* holder = engine->scene().createObject("GameResources");
    auto* resources = holder->addComponent<GameResources>(
        std::vector<engine::SpritePtr>{engine::Sprite::fromFile("Icon-Facebook", "sprites/fb.png"),
                                       engine::Sprite::fromFile("Icon-Friends", "sprites/friends.png"),
                                       engine::Sprite::fromFile("Icon-Facebook", "sprites/other.png"),
                                       nullptr},
        std::vector<engine::AudioClipPtr>{engine::AudioClip::make("MainMenu-Music", 30),
                                          engine::AudioClip::make("InGame-Music", 40)});
    // The lists only carry the entries in. Once the component is added they are empty, and lookups
    // go by name.
    EXPECT_TRUE(resources->_spriteList.empty());
    EXPECT_TRUE(resources->_audioList.empty());
    // Four entries go in and two remain: the second "Icon-Facebook" and the null pointer are left
    // out without a failure.
    EXPECT_EQ(resources->SpriteList().size(), 2u);
    ASSERT_NE(resources->Sprite("Icon-Facebook"), nullptr);
    EXPECT_EQ(resources->Sprite("Icon-Facebook")->texturePath, "sprites/fb.png")
        << "the first of a repeated name";
    EXPECT_EQ(resources->Audio("InGame-Music")->length, 40);
    // An unknown name gives null, so a caller has to check before using the result.
    EXPECT_EQ(resources->Audio("Missing"), nullptr);

    const auto messages = sink->messages();
    for (const char* line :
         {"RESOURCES: SPRITE: Added => Icon-Facebook", "RESOURCES: SPRITE: Added => Icon-Friends",
          "RESOURCES: AUDIO: Added => MainMenu-Music", "RESOURCES: AUDIO: Added => InGame-Music"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), line), messages.end()) << line;

    EXPECT_EQ(GameBehaviour::Instance()->Resources(), resources);
}

}  // namespace
