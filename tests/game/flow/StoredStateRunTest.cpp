// The game as a maintainer runs it (headless, the bot playing on from the stored level), started on
// data folders left as a stopped game leaves them: the last level's words all found but the game
// never started over, a chapter's reward never collected, a stored level whose file cannot be read.
// Each start must finish what was left: the end of the game, the reward paid, or one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "game/level/LevelFile.h"
#include "platform/native/NativePlugin.h"
#include "tests/harness/Harness.h"

namespace {

using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;

struct GameRun {
    int code = -1;
    std::vector<std::string> out;  // stdout lines
    std::vector<std::string> err;  // stderr lines that are not the logger's stack lines
};

std::vector<std::string> lines(const std::filesystem::path& file, bool dropStacks) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (dropStacks && (line.empty() || line == "[STACK]" || line.rfind(" - ", 0) == 0)) continue;
        out.push_back(line);
    }
    return out;
}

GameRun play(const glwtest::TempDir& folder, const std::string& args) {
    const auto out = folder.path() / "out.txt", err = folder.path() / "err.txt";
    const std::string command = std::string("'") + GLYPHWELL_BINARY + "' --headless --autoplay " + args +
                                " --data-dir '" + (folder.path() / "data").string() + "' > '" + out.string() +
                                "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    GameRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = lines(out, false);
    run.err = lines(err, true);
    return run;
}

// Opens the folder's store as the game does (signed in offline as a Google Play player on this
// device's uid) and hands `change` the engine, for reading or changing the profile.
void withProfile(const glwtest::TempDir& folder, const std::function<void(engine::Engine&)>& change) {
    Quenlit::Anvil::Common::Core::resetProcessState();
    platform::native::setNativePlugin(std::make_shared<platform::native::DesktopNativePlugin>());
    {
        engine::EngineConfig config;
        config.dataDir = folder.path() / "data";
        engine::Engine game(config);
        AccountManager::Instance()->LoginOfflineMode(AccountType::GOOGLEPLAY);
        change(game);
        game.notifyApplicationQuit();
    }
    platform::native::setNativePlugin(nullptr);
    Quenlit::Anvil::Common::Core::resetProcessState();
}

std::string stored(const std::string& key) {
    const std::string* value = AccountManager::LocalPlayer().Data().find(key);
    return value != nullptr ? *value : std::string("(absent)");
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
}

TEST(StoredStateRunTest, TheLastLevelLeftCompleteFinishesTheGameAndStartsItOver) {
    glwtest::TempDir folder("glw-stored-last");
    withProfile(folder, [](engine::Engine& game) {
        auto text = game.resources().loadText(Quenlit::Glyphwell::LevelResourcePath(2000));
        ASSERT_TRUE(text);
        std::string error;
        const auto level = Quenlit::Glyphwell::ReadLevelForBoard(*text, error);
        ASSERT_TRUE(level) << error;
        AccountManager::Instance()->updateData(
            {{"gmdatalvl", std::string("2000")},
             {"gmdatawrdfound", nlohmann::json(level->answersMain).dump()}});
    });
    const GameRun run = play(folder, "--until 2000");
    EXPECT_EQ(run.code, 0) << joined(run.err);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), "autoplay: CONGRATULATIONS!") << joined(run.out);
    EXPECT_NE(std::find(run.out.begin(), run.out.end(), "autoplay: level 2000 cleared (recovered)"),
              run.out.end())
        << joined(run.out);
    withProfile(folder, [](engine::Engine&) {
        EXPECT_EQ(stored("gmdatalvl"), "1") << "the game starts over";
        EXPECT_EQ(stored("gmdatawrdfound"), "[]");
    });
}

TEST(StoredStateRunTest, AChapterRewardLeftByARunThatEndedIsPaidByTheNextOne) {
    glwtest::TempDir folder("glw-stored-reward");
    // The first run ends with level 5, the end of chapter 1, before its reward is collected.
    const GameRun first = play(folder, "--until 5");
    ASSERT_EQ(first.code, 0) << joined(first.err);
    std::int64_t owed = 0, coinsAfterFirst = 0;
    withProfile(folder, [&](engine::Engine&) {
        const auto reward = nlohmann::json::parse(stored("gmdatachrwd"));
        EXPECT_EQ(reward.at("chapter"), 1);
        owed = reward.at("coins").get<std::int64_t>();
        coinsAfterFirst = AccountManager::LocalPlayer().Coins();
    });
    ASSERT_GE(owed, 50);
    ASSERT_LT(owed, 100);

    const GameRun second = play(folder, "--until 6");
    ASSERT_EQ(second.code, 0) << joined(second.err);
    const std::regex paid(R"(autoplay: paid (\d+) coins \(balance (\d+)\))");
    std::int64_t paidTotal = 0;
    bool rewardPaid = false;
    for (const std::string& line : second.out) {
        std::smatch m;
        if (!std::regex_match(line, m, paid)) continue;
        paidTotal += std::stoll(m[1]);
        rewardPaid = rewardPaid || std::stoll(m[1]) == owed;
    }
    EXPECT_TRUE(rewardPaid) << "the owed reward comes up over level 6 and is collected:\n"
                            << joined(second.out);
    withProfile(folder, [&](engine::Engine&) {
        EXPECT_EQ(stored("gmdatachrwd"), "(absent)") << "owed no more";
        EXPECT_EQ(AccountManager::LocalPlayer().Coins(), coinsAfterFirst + paidTotal);
    });
}

TEST(StoredStateRunTest, AStoredLevelWithoutAReadableFileEndsTheBotWithOneLine) {
    glwtest::TempDir folder("glw-stored-missing");
    withProfile(folder, [](engine::Engine&) { AccountManager::Instance()->addData("gmdatalvl", "2500"); });
    const GameRun run = play(folder, "--until 2600");
    EXPECT_EQ(run.code, 1);
    std::vector<std::string> own;
    for (const std::string& line : run.err)
        if (line.rfind("glyphwell: ", 0) == 0) own.push_back(line);
    EXPECT_EQ(own,
              std::vector<std::string>{
                  "glyphwell: autoplay: level 2500 not cleared: its level file could not be read"})
        << joined(run.err);
    for (const std::string& line : run.out) EXPECT_EQ(line.find("cleared"), std::string::npos) << line;
}

}  // namespace
