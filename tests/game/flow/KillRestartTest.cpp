// Nothing found is lost: the game plays levels 1 to 120 in a child process that is killed with
// SIGKILL at random moments (about every 15 levels) and started again on the same data folder. At the
// end the stored level is 121, every level was cleared exactly once and in order (a kill between a
// level's last word and its clear is recovered at the next start), every bonus word the bot found
// is stored with its level, no coins were lost across a kill, and the balance is what was paid.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anvil/accounts/AccountManager.h"
#include "anvil/common/core/ProcessState.h"
#include "anvil/common/storage/StorageManager.h"
#include "engine/Engine.h"
#include "platform/native/NativePlugin.h"
#include "tests/harness/Harness.h"

namespace {

// The sanitizer build's game runs several times slower: it plays fewer levels, with the same kills
// about every 15 levels.
#ifdef GLW_SANITIZED_BUILD
constexpr int kLastLevel = 45;
constexpr int kLeastKills = 2;
#else
constexpr int kLastLevel = 120;
constexpr int kLeastKills = 5;
#endif

using Quenlit::Anvil::Services::Accounts::AccountManager;
using Quenlit::Anvil::Services::Accounts::AccountType;

struct ChildRun {
    std::vector<std::string> lines;
    bool killed = false;
    int status = 0;
};

// Starts the game on `folder`; reads its lines; kills it once `killAfterClears` levels have been
// cleared in this run, `levelFraction` of the way into the next level (the time the last level
// took stands for it, so the kill lands inside a level however fast the game plays).
ChildRun play(const std::string& folder, int killAfterClears, double levelFraction) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string until = std::to_string(kLastLevel);
        execl(GLYPHWELL_BINARY, GLYPHWELL_BINARY, "--headless", "--autoplay", "--until", until.c_str(),
              "--data-dir", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    ChildRun run;
    std::string pending;
    int clears = 0;
    std::optional<std::chrono::steady_clock::time_point> killAt, lastClear;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, 5);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t at; (at = pending.find('\n')) != std::string::npos;) {
                run.lines.push_back(pending.substr(0, at));
                pending.erase(0, at + 1);
                if (run.lines.back().find(" cleared") == std::string::npos) continue;
                const auto now = std::chrono::steady_clock::now();
                if (++clears == killAfterClears) {
                    const auto level = lastClear ? now - *lastClear : std::chrono::milliseconds(20);
                    killAt = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       level * levelFraction);
                }
                lastClear = now;
            }
        }
        if (killAt && !run.killed && std::chrono::steady_clock::now() >= *killAt) {
            kill(child, SIGKILL);
            run.killed = true;
        }
    }
    close(out[0]);
    waitpid(child, &run.status, 0);
    return run;
}

TEST(KillRestartTest, LevelsOneTo120SurviveRandomKills) {
    // A process kill, not a power cut: the data folder may live in memory (where the store's flushes
    // cost nothing), which keeps the many restarts quick.
    const bool inMemory = std::filesystem::is_directory("/dev/shm");
    if (inMemory) setenv("TMPDIR", "/dev/shm", 1);
    glwtest::TempDir folder("glw-kill");
    if (inMemory) unsetenv("TMPDIR");
    std::mt19937 random(std::random_device{}());
    const std::regex cleared(
        R"(autoplay: level (\d+) cleared( in \d+ frames \([0-9.]+ simulated seconds\)| \(recovered\)))");
    const std::regex paid(R"(autoplay: paid (\d+) coins \(balance (\d+)\))");
    const std::regex bonus(R"(autoplay: bonus word (\w+) found in level (\d+))");

    const std::regex starting(R"(autoplay: starting at level (\d+) with (\d+) coins)");

    // A kill can land between a stored change and the line that reports it (the line is written
    // right after the store, but the two are not one step). Each start reads the store back
    // ("starting at level L with B coins"), so such a change is found there: a clear one level
    // ahead of the last line, or coins beyond what the lines paid. Anything else is a fault: coins
    // lost, a level skipped or played twice.
    std::vector<int> clearedLevels;
    std::map<int, std::set<std::string>> bonusFound;
    int kills = 0, recovered = 0, linesCut = 0;
    std::int64_t expectedCoins = -1;  // what the last run's start and payments add up to
    std::int64_t runPaid = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // About every 15 levels, at a random moment inside a level: each killed run plays at most 21
        // levels, so the kills are at least kLeastKills.
        const int target = 10 + static_cast<int>(random() % 11);
        const double fraction = std::uniform_real_distribution<double>(0, 1)(random);
        ChildRun run = play(folder.path().string(), target, fraction);
        bool started = false;
        for (const std::string& line : run.lines) {
            std::smatch m;
            if (std::regex_match(line, m, cleared)) {
                clearedLevels.push_back(std::stoi(m[1]));
                recovered += m[2] == " (recovered)";
            } else if (std::regex_match(line, m, starting)) {
                started = true;
                const int level = std::stoi(m[1]);
                const std::int64_t coins = std::stoll(m[2]);
                const int last = clearedLevels.empty() ? 0 : clearedLevels.back();
                if (level == last + 2) {  // the clear of last + 1 was stored, its line cut
                    clearedLevels.push_back(last + 1);
                    ++linesCut;
                }
                if (expectedCoins >= 0) {
                    EXPECT_GE(coins, expectedCoins) << "coins lost across a kill";
                    EXPECT_LE(coins - expectedCoins, 300) << "more than one payment without its line";
                    linesCut += coins != expectedCoins;
                }
                expectedCoins = coins;
                runPaid = 0;
            } else if (std::regex_match(line, m, paid)) {
                if (started) {
                    runPaid += std::stoll(m[1]);
                    expectedCoins += std::stoll(m[1]);
                }
            } else if (std::regex_match(line, m, bonus)) {
                EXPECT_TRUE(bonusFound[std::stoi(m[2])].insert(m[1]).second) << "found twice: " << line;
            }
        }
        if (run.killed) {
            ++kills;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the run failed";
        break;
    }
    (void)runPaid;
    EXPECT_GE(kills, kLeastKills);
    EXPECT_LE(linesCut, kills) << "at most one cut line per kill";
    std::vector<int> expected;
    for (int l = 1; l <= kLastLevel; ++l) expected.push_back(l);
    std::string seen;
    for (int l : clearedLevels) seen += std::to_string(l) + " ";
    EXPECT_EQ(clearedLevels, expected)
        << "every level cleared once, in order (" << recovered << " recovered): " << seen;
    const std::int64_t paidTotal = expectedCoins;

    // What the store holds, read as the game reads it.
    Quenlit::Anvil::Common::Core::resetProcessState();
    platform::native::setNativePlugin(std::make_shared<platform::native::DesktopNativePlugin>());
    {
        engine::EngineConfig config;
        config.dataDir = folder.path();
        engine::Engine game(config);
        // The start-up signs in offline as a Google Play player on the device's uid, as the game did.
        AccountManager::Instance()->LoginOfflineMode(AccountType::GOOGLEPLAY);
        const auto& data = AccountManager::LocalPlayer().Data();
        ASSERT_NE(data.find("gmdatalvl"), nullptr);
        EXPECT_EQ(*data.find("gmdatalvl"), std::to_string(kLastLevel + 1));
        EXPECT_EQ(*data.find("gmdatawrdfound"), "[]");
        EXPECT_EQ(AccountManager::LocalPlayer().Coins(), paidTotal);
        std::set<int> complete;
        if (const std::string* abw = data.find("abw"))
            for (int level : nlohmann::json::parse(*abw)) complete.insert(level);
        for (const auto& [level, words] : bonusFound) {
            if (complete.count(level)) continue;
            const std::string* stored = data.find("bw" + std::to_string(level));
            ASSERT_NE(stored, nullptr) << "level " << level;
            std::set<std::string> kept;
            for (const auto& w : nlohmann::json::parse(*stored)) kept.insert(w.get<std::string>());
            // Every word reported found is kept. A word's line follows its write, so a kill between
            // the two may leave a kept word that was never reported; that is not a loss.
            for (const std::string& word : words) EXPECT_TRUE(kept.count(word)) << word << " in level " << level;
        }
        EXPECT_FALSE(bonusFound.empty()) << "the bot finds bonus words";
        game.notifyApplicationQuit();
    }
    platform::native::setNativePlugin(nullptr);
    Quenlit::Anvil::Common::Core::resetProcessState();
}

}  // namespace
