// The persisting store over the engine's preferences file: write-through, restarts, the stored
// form, and entries it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/LocalStorageProvider.h"
#include "engine/Preferences.h"
#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Quenlit::Anvil::Common::Utilities::Storage;
using storage_test::CapturedLog;
using storage_test::kVectorPassphrase;
using LogLevel = CapturedLog::LogLevel;

// Each test gets a folder of its own and judges the store by its file: start() plays a run of the
// game, storedEntry() and storedDocument() read back what that run saved, and storeEntry() plants
// an entry for the next start to find.
class LocalStorageProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("glw-local-store-" + std::to_string(random()));
        fs::create_directories(folder);
        file = folder / "preferences.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    // A provider as the game starts one: its own preferences store on the file, passphrase, load.
    struct Started {
        // The provider is built on a reference to these preferences, so they must be declared
        // first: members are constructed in this order and destroyed in reverse.
        engine::Preferences preferences;
        LocalStorageProvider provider{preferences};
    };
    // Each call gives an independent instance with its own copy in memory, even while an earlier
    // one is alive on the same file. In start()->provider.set(...) the instance lives only to the
    // end of that statement.
    std::unique_ptr<Started> start(const std::string& passphrase = kVectorPassphrase) {
        auto started = std::make_unique<Started>();
        // File and passphrase must both be in place before initialize(), which loads and decrypts
        // the entry.
        started->preferences.open(file);
        started->provider.setEncryptionPassphrase(passphrase);
        EXPECT_EQ(started->provider.initialize(), ReturnCode::OK);
        return started;
    }

    // The stored entry as the next start would read it from disk.
    std::string storedEntry() {
        // A new Preferences object reads the file itself, so a value that a running provider holds
        // only in memory does not show up here.
        engine::Preferences fresh(file);
        return fresh.getString(LocalStorageProvider::entryName());
    }
    std::string storedDocument(const std::string& passphrase = kVectorPassphrase) {
        const auto result = EntryCodec::decrypt(storedEntry(), passphrase);
        EXPECT_TRUE(result.ok) << result.error;
        return result.text;
    }
    // Replaces only the main entry. The file's other entries are loaded and saved back, which the
    // test of two unreadable entries in a row relies on.
    void storeEntry(const std::string& entry) {
        engine::Preferences preferences(file);
        preferences.set(LocalStorageProvider::entryName(), entry);
        // A failed ASSERT here marks the test as failed but returns only from this helper; the
        // test body goes on.
        ASSERT_TRUE(preferences.save());
    }

    // Being a member, the log captures from before SetUp() until after TearDown(), and its
    // destructor resets the logger for the next test.
    CapturedLog log;
    fs::path folder, file;
};

TEST_F(LocalStorageProviderTest, EntryIsNamedByTheMd5OfLocalStorage) {
    // The name is the key under which saved data is looked up, so a change to it would leave
    // existing saves unfound.
    EXPECT_EQ(LocalStorageProvider::entryName(), "417C0F279433E4DDDD8B7D18869AC63E");
}

TEST_F(LocalStorageProviderTest, EveryChangeIsOnDiskBeforeTheCallReturns) {
    auto game = start();
    ASSERT_EQ(game->provider.set("Settings", "data", "v1"), ReturnCode::OK);
    ASSERT_EQ(game->provider.set("accounts", "offline-uid", "u-1"), ReturnCode::OK);
    // No quit, no explicit save: a second start on the same file sees both values.
    auto restarted = start();
    std::string value;
    // Stored under "Settings" and read as "settings": section names match whatever their case,
    // after a restart too.
    EXPECT_EQ(restarted->provider.get("settings", "data", value), ReturnCode::OK);
    EXPECT_EQ(value, "v1");
    EXPECT_EQ(restarted->provider.get("accounts", "offline-uid", value), ReturnCode::OK);
    EXPECT_EQ(value, "u-1");

    ASSERT_EQ(game->provider.clearKey("settings", "data"), ReturnCode::OK);
    // A third start is needed because `restarted` loaded its copy before the key was cleared.
    EXPECT_EQ(start()->provider.get("settings", "data", value), ReturnCode::KEY_NOT_FOUND);
}

TEST_F(LocalStorageProviderTest, AReadableEntryLeavesNoUnreadableCopy) {
    storeEntry(storage_test::vectorEntry());
    start()->provider.set("s", "k", "v");
    EXPECT_FALSE(engine::Preferences(file).has(LocalStorageProvider::unreadableEntryName()));
}

TEST_F(LocalStorageProviderTest, StoredDocumentIsCompactInInsertionOrderWithTheSaveTime) {
    auto game = start();
    // "zeta" goes in before "alpha" so that a store sorting its sections by name would fail the
    // comparison below.
    game->provider.set("zeta", "b", "1");
    game->provider.set("alpha", "a", "2");
    const std::string document = storedDocument();
    std::string error;
    const auto store = Store::fromJSON(document, 0, error);
    ASSERT_TRUE(store) << error;
    // In seconds since 1970 this bound falls in November 2023, so a timestamp left at 0 is caught.
    EXPECT_GT(store->_timestamp, 1'700'000'000);
    // The save time cannot be known beforehand, so it is taken from the parsed document; all the
    // rest, spacing and order included, must match to the character.
    EXPECT_EQ(document, "{\"_timestamp\":" + std::to_string(store->_timestamp) +
                            R"(,"_data":{"zeta":{"b":"1"},"alpha":{"a":"2"}}})");
}

TEST_F(LocalStorageProviderTest, LoadsTheReferenceEntry) {
    storeEntry(storage_test::vectorEntry());
    auto game = start();
    std::string value;
    ASSERT_EQ(game->provider.get("settings", "data", value), ReturnCode::OK);
    EXPECT_EQ(value, R"({"_sounds":true,"_music":false,"_notifications":true})");
    // Loading keeps the time written in the document instead of stamping the current one.
    EXPECT_EQ(game->provider.snapshot()._timestamp, 1766476800);
}

TEST_F(LocalStorageProviderTest, TwoSavesOfOneDocumentDifferButHoldTheSameData) {
    auto game = start();
    game->provider.set("s", "k", "v");
    const std::string first = storedEntry();
    ASSERT_EQ(game->provider.save(), ReturnCode::OK);
    const std::string second = storedEntry();
    // Nothing changed between the saves, yet the entries differ, since each save encrypts afresh
    // under a new initialisation vector.
    EXPECT_NE(first, second);
    std::string error;
    const auto a = Store::fromJSON(EntryCodec::decrypt(first, kVectorPassphrase).text, 0, error);
    const auto b = Store::fromJSON(EntryCodec::decrypt(second, kVectorPassphrase).text, 0, error);
    ASSERT_TRUE(a && b);
    // Only the data is compared, because the clock may have moved on by a second between the two
    // saves.
    EXPECT_EQ(a->_data, b->_data);
}

TEST_F(LocalStorageProviderTest, ClearAllLeavesAnEmptyDataObject) {
    auto game = start();
    game->provider.set("a", "k", "1");
    game->provider.set("b", "k", "2");
    EXPECT_EQ(game->provider.clearAll(), ReturnCode::OK);
    // The second closing brace ends the document, so the match also shows that nothing follows the
    // empty data object.
    EXPECT_NE(storedDocument().find(R"("_data":{}})"), std::string::npos) << storedDocument();
}

TEST_F(LocalStorageProviderTest, FailedChangesStillRewriteTheUnchangedDocument) {
    auto game = start();
    game->provider.set("s", "k", "v");
    const std::string before = storedEntry();
    const std::string document = storedDocument();
    std::string value;
    EXPECT_EQ(game->provider.set("", "k", "v"), ReturnCode::BAD_ARGUMENTS);
    EXPECT_EQ(game->provider.clearKey("s", "missing"), ReturnCode::KEY_NOT_FOUND);
    EXPECT_EQ(game->provider.clearSection("missing"), ReturnCode::SECTION_NOT_FOUND);
    EXPECT_NE(storedEntry(), before) << "saved again, under a new initialisation vector";
    const std::string after = storedDocument();
    // Both texts are cut at "_data" to leave out the timestamp, which the repeated saves may have
    // moved.
    EXPECT_EQ(after.substr(after.find("\"_data\"")), document.substr(document.find("\"_data\"")));
}

struct Unreadable {
    const char* name;
    std::string entry;
    std::int32_t expectedTimestampAtMost;  // 0 for the default document, else "now" is allowed
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture's helpers with a parameter, so that every entry of the table below goes
// through the same steps.
class LocalStorageProviderUnreadable : public LocalStorageProviderTest,
                                       public ::testing::WithParamInterface<Unreadable> {};

TEST_P(LocalStorageProviderUnreadable, LoadsEmptyWithOnlyDebugLinesAndTheNextSaveReplacesIt) {
    storeEntry(GetParam().entry);
    // Throws away the lines logged so far, so that the loop below sees only those of the start.
    log.lines();
    auto game = start();
    EXPECT_TRUE(game->provider.snapshot()._data.empty());
    EXPECT_TRUE(game->provider.keptUnreadableEntry()) << "the game tells the player";
    // Cases marked -1 skip this check: their text decrypts but is no store, and the timestamp they
    // load with is left open.
    if (GetParam().expectedTimestampAtMost == 0) {
        EXPECT_EQ(game->provider.snapshot()._timestamp, 0) << "read as the default document";
    }
    for (const auto& [level, line] : log.lines()) {
        EXPECT_EQ(level, LogLevel::DEBUG) << line;
        EXPECT_EQ(line.find(kVectorPassphrase), std::string::npos) << line;
    }
    game->provider.set("s", "k", "new");
    std::string value;
    EXPECT_EQ(start()->provider.get("s", "k", value), ReturnCode::OK);
    EXPECT_EQ(value, "new");
    engine::Preferences onDisk(file);
    // The copy must equal the planted entry byte for byte, so that it could still be decrypted
    // with the right passphrase.
    EXPECT_EQ(onDisk.getString(LocalStorageProvider::unreadableEntryName()), GetParam().entry)
        << "the unreadable entry is kept beside the new one";
}

// The cases fail at successive stages: decoding, decryption, an empty text, and last a text that
// decrypts but is not a store. Their names become part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, LocalStorageProviderUnreadable,
    ::testing::Values(
        Unreadable{"NotBase64", "%%% not an entry %%%", 0},
        Unreadable{"DamagedPadding", EntryCodec::toBase64(std::string(24, '\x11')), 0},
        Unreadable{"AnotherPassphrase", EntryCodec::encrypt(storage_test::vectorDocument(), "other").text, 0},
        Unreadable{"DecryptsToNothing", EntryCodec::encrypt("", kVectorPassphrase).text, 0},
        Unreadable{"JsonThatIsNotAStore",
                   EntryCodec::encrypt(R"({"settings":{"a":"b"}})", kVectorPassphrase).text, -1},
        Unreadable{"NotJson", EntryCodec::encrypt("plain text", kVectorPassphrase).text, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The progress written under another passphrase is kept when the store cannot read it; should the
// fresh store then be damaged too, the earlier copy is still there beside the second one.
TEST_F(LocalStorageProviderTest, AnUnreadableEntryNeverWritesOverOneKeptEarlier) {
    // Encrypted under "other" while start() uses the vector passphrase, so this intact document is
    // unreadable to the store.
    const std::string progress = EntryCodec::encrypt(storage_test::vectorDocument(), "other").text;
    storeEntry(progress);
    start()->provider.set("s", "k", "fresh");
    storeEntry("%%% damaged too %%%");
    auto again = start();
    EXPECT_TRUE(again->provider.keptUnreadableEntry());
    again->provider.set("s", "k", "fresher");
    engine::Preferences onDisk(file);
    EXPECT_EQ(onDisk.getString(LocalStorageProvider::unreadableEntryName()), progress);
    // The first name is taken, so the second entry is kept under the same name with "-2" added.
    EXPECT_EQ(onDisk.getString(LocalStorageProvider::unreadableEntryName() + "-2"), "%%% damaged too %%%");
    // The flag tells of this start alone: both kept copies are still in the file, yet it is false.
    EXPECT_FALSE(start()->provider.keptUnreadableEntry()) << "a start on a good entry is a normal one";
}

TEST_F(LocalStorageProviderTest, NoLogLineCarriesAValueThePassphraseOrTheDocument) {
    const std::string secret = "token-7f3a9c-never-logged";
    auto game = start();
    game->provider.set("accounts", "uid", secret);
    std::string value;
    game->provider.get("accounts", "uid", value);
    game->provider.save();
    start();
    const std::string entry = storedEntry();
    const auto lines = log.lines();
    // Without this an empty capture would pass the loop below without checking a line.
    ASSERT_FALSE(lines.empty());
    for (const auto& [level, line] : lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(kVectorPassphrase), std::string::npos) << line;
        EXPECT_EQ(line.find(entry), std::string::npos) << line;
        // Each saved document carries this member name, so finding it in a line would betray
        // logged document text.
        EXPECT_EQ(line.find("_timestamp"), std::string::npos) << line;
    }
}

TEST_F(LocalStorageProviderTest, LogsTheLoadAndTheSave) {
    auto game = start();
    game->provider.save();
    bool loaded = false, saved = false;
    for (const auto& [level, line] : log.lines()) {
        loaded |=
            level == LogLevel::DEBUG && line.find("STORAGE: LOCAL: Loaded saved data") != std::string::npos;
        saved |= level == LogLevel::DEBUG &&
                 line.find("STORAGE: LOCAL: Saved => encrypted=True") != std::string::npos;
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(saved);
}

TEST_F(LocalStorageProviderTest, ASaveThatCannotEncryptLeavesTheStoredEntryAsItWas) {
    start()->provider.set("s", "k", "kept");
    const std::string before = storedEntry();
    // The entry cannot be decrypted either, so this instance starts without "kept"; a save that
    // went through would replace the good entry.
    auto game = start("");  // no passphrase: the document cannot be encrypted
    EXPECT_EQ(game->provider.save(), ReturnCode::ERROR);
    EXPECT_EQ(storedEntry(), before);
}

TEST_F(LocalStorageProviderTest, ASaveThatCannotWriteReportsErrorAndKeepsTheValuesInMemory) {
    // The folder is never created, so writing fails for any user, root included, while
    // initialize() still succeeds with nothing to load.
    engine::Preferences preferences(folder / "missing-folder" / "preferences.json");
    LocalStorageProvider provider(preferences);
    provider.setEncryptionPassphrase(kVectorPassphrase);
    ASSERT_EQ(provider.initialize(), ReturnCode::OK);
    // The change is made in memory, but it did not reach the file: a caller must not hear OK.
    EXPECT_EQ(provider.set("s", "k", "v"), ReturnCode::ERROR);
    EXPECT_EQ(provider.clearKey("s", "missing"), ReturnCode::KEY_NOT_FOUND)
        << "the change's own refusal comes first";
    EXPECT_EQ(provider.save(), ReturnCode::ERROR);
    std::string value;
    EXPECT_EQ(provider.get("s", "k", value), ReturnCode::OK);
    bool reported = false;
    for (const auto& [level, line] : log.lines())
        reported |= level == LogLevel::ERROR && line.find("STORAGE: LOCAL: Save failed") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(LocalStorageProviderTest, ChangesFromSeveralThreadsAreAllOnDiskAfterwards) {
    auto game = start();
    constexpr int kThreads = 4, kKeys = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread writes to its own section, and `t` is captured by copy because the outer
            // loop goes on changing it.
            for (int k = 0; k < kKeys; ++k)
                game->provider.set("t" + std::to_string(t), "k" + std::to_string(k),
                                   std::to_string(t * 100 + k));
        });
    // All 4 x 15 = 60 changes must be finished before the file is read again.
    for (auto& thread : threads) thread.join();
    // Whichever save ran last began after every change: the file holds them all.
    auto restarted = start();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k) {
            std::string value;
            ASSERT_EQ(restarted->provider.get("t" + std::to_string(t), "k" + std::to_string(k), value),
                      ReturnCode::OK);
            // Keys stay below 100, so no two threads write the same value: thread 3 with key 14
            // gives 314. A value that ended up in the wrong section would show.
            EXPECT_EQ(value, std::to_string(t * 100 + k));
        }
}

}  // namespace
