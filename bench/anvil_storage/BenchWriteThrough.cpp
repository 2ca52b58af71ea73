// What one change of a late-game profile costs: the account manager stores the profile of a player
// who has cleared 2000 levels (about 20 KB of document) and the store writes it through, with the
// atomic replace of the preferences file. Measured beside it, the same bytes written plainly
// (write, flush, rename), so the ratio shows what the format (JSON, PBKDF2, DES, Base64) adds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "anvil/accounts/MutablePlayer.h"
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "engine/Preferences.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using Quenlit::Anvil::Services::Accounts::MutablePlayer;

const std::string kPassphrase = Quenlit::Anvil::Common::Extensions::StringsExtensions::ToSHA256("com.quenlit.glyphwell");

// The progress a player carries at the end of the game: the level, the bonus-word milestones
// reached on every level, and the bonus words of the recent levels.
MutablePlayer lateGameProfile() {
    MutablePlayer player;
    player.setId("g1234567890123456789");
    player.setCoins(1'234'567);
    player.setData("gmdatalvl", "2001");
    std::string cleared = "[";
    for (int level = 1; level <= 2000; ++level) cleared += (level > 1 ? "," : "") + std::to_string(level);
    player.setData("abw", cleared + "]");
    for (int level = 1801; level <= 2000; ++level)
        player.setData("bw" + std::to_string(level), "[\"GLYPH\",\"WELL\",\"WHEEL\"]");
    player.setData("gmdatawrdfound", "[\"CAT\",\"ACT\"]");
    return player;
}

struct Folder {
    Folder() {
        std::random_device random;
        path = fs::temp_directory_path() / ("glw-bench-store-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// One change of coins, stored as the account manager does: the profile JSON under the uid, written
// through (serialise, encrypt, preferences file replaced atomically).
void BM_WriteThroughProfileChange(benchmark::State& state) {
    Folder folder;
    engine::Preferences preferences(folder.path / "preferences.json");
    LocalStorageProvider provider(preferences);
    provider.setEncryptionPassphrase(kPassphrase);
    provider.initialize();
    MutablePlayer player = lateGameProfile();
    std::int64_t coins = 0;
    for (auto _ : state) {
        player.setCoins(++coins);
        provider.set("accounts", player.Id(), player.toJSON());
    }
    state.counters["document_bytes"] = static_cast<double>(provider.snapshot().toJSON().size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.path / "preferences.json"));
}
BENCHMARK(BM_WriteThroughProfileChange)->Unit(benchmark::kMicrosecond);

// The same document bytes, written to a temporary file, flushed to disk and renamed over the old one.
void BM_PlainWriteFlushRename(benchmark::State& state) {
    Folder folder;
    Store store;
    store._data["accounts"].set("g1234567890123456789", lateGameProfile().toJSON());
    const std::string bytes = store.toJSON();
    const fs::path target = folder.path / "plain.json";
    const fs::path temporary = folder.path / "plain.json.tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        ::close(fd);
        if (std::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("rename failed");
            break;
        }
    }
    state.counters["document_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteFlushRename)->Unit(benchmark::kMicrosecond);

// The same bytes through the engine's atomic replace (which also syncs the folder), without the
// store's format: the difference to the write-through is JSON, encryption and Base64 alone.
void BM_EngineAtomicReplaceOfTheSameBytes(benchmark::State& state) {
    Folder folder;
    Store store;
    store._data["accounts"].set("g1234567890123456789", lateGameProfile().toJSON());
    const std::string bytes = store.toJSON();
    const fs::path target = folder.path / "plain.json";
    for (auto _ : state) {
        if (!engine::writeFileAtomically(target, bytes)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_EngineAtomicReplaceOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// The format alone, no disk: profile JSON, store JSON, key derivation, DES-CBC and Base64.
void BM_FormatOnly(benchmark::State& state) {
    MutablePlayer player = lateGameProfile();
    Store store;
    std::int64_t coins = 0;
    for (auto _ : state) {
        player.setCoins(++coins);
        store._data["accounts"].set(player.Id(), player.toJSON());
        benchmark::DoNotOptimize(EntryCodec::encrypt(store.toJSON(), kPassphrase));
    }
}
BENCHMARK(BM_FormatOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
