// Encrypt and Decrypt as the library exposes them: nothing for bad input, only DEBUG lines, and
// never the text or the passphrase in the log.
#include <gtest/gtest.h>

#include "anvil/common/extensions/StringsExtensions.h"
#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

using Quenlit::Anvil::Common::Extensions::StringsExtensions;
using storage_test::CapturedLog;
using storage_test::kVectorPassphrase;
using LogLevel = CapturedLog::LogLevel;

TEST(StringsExtensionsCipher, PassphraseOfThePackageIdDecryptsTheReferenceEntry) {
    // The passphrase is the hash text itself, in upper case, so a change of letter case in
    // ToSHA256 would make stored entries unreadable.
    const std::string passphrase = StringsExtensions::ToSHA256("com.quenlit.glyphwell");
    EXPECT_EQ(passphrase, kVectorPassphrase);
    // An empty optional never equals a string, so a failed decryption fails this check without
    // being dereferenced.
    EXPECT_EQ(StringsExtensions::Decrypt(storage_test::vectorEntry(), passphrase), storage_test::vectorDocument());
}

TEST(StringsExtensionsCipher, EncryptThenDecryptGivesTheText) {
    const auto entry = StringsExtensions::Encrypt("some text", "pass");
    ASSERT_TRUE(entry);
    EXPECT_EQ(StringsExtensions::Decrypt(*entry, "pass"), "some text");
}

// One refused call. It is held as a function so that it runs inside the test, once the log is
// being captured; line is a fragment that the logged message must contain.
struct CipherCall {
    const char* name;
    std::function<std::optional<std::string>()> call;
    const char* line;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CipherCall& c, std::ostream* os) { *os << c.name; }

class StringsExtensionsCipherRefuses : public ::testing::TestWithParam<CipherCall> {};

TEST_P(StringsExtensionsCipherRefuses, WithNothingAndOneDebugLineThatHidesTheInput) {
    // The capture must exist before the call is made: its constructor resets the logger and throws
    // away the set-up lines, which would otherwise spoil the count of one.
    CapturedLog log;
    EXPECT_FALSE(GetParam().call());
    const auto lines = log.lines();
    // Stopping here on a wrong count keeps the indexing below within bounds.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::DEBUG);
    EXPECT_NE(lines[0].second.find(GetParam().line), std::string::npos) << lines[0].second;
    // The cases pass these two marker texts as input, so finding either one in the message means
    // that input leaked.
    EXPECT_EQ(lines[0].second.find("secret-text"), std::string::npos) << lines[0].second;
    EXPECT_EQ(lines[0].second.find("secret-pass"), std::string::npos) << lines[0].second;
}

// The cases fail at successive stages: missing arguments first, then "secret-text", whose hyphen
// is outside the standard Base64 alphabet, then a genuine entry under a wrong passphrase. The last
// expected line stops after the arrow, so the reason for that failure is not pinned down.
INSTANTIATE_TEST_SUITE_P(
    Calls, StringsExtensionsCipherRefuses,
    ::testing::Values(
        CipherCall{"EncryptEmptyText", [] { return StringsExtensions::Encrypt("", "secret-pass"); },
                   "STRING: ENCRYPT: Arguments can't be null or empty"},
        CipherCall{"EncryptMissingPassphrase", [] { return StringsExtensions::Encrypt("secret-text", std::nullopt); },
                   "STRING: ENCRYPT: Arguments can't be null or empty"},
        CipherCall{"DecryptEmptyPassphrase", [] { return StringsExtensions::Decrypt("secret-text", ""); },
                   "STRING: DECRYPT: Arguments can't be null or empty"},
        CipherCall{"DecryptNotBase64", [] { return StringsExtensions::Decrypt("secret-text", "secret-pass"); },
                   "STRING: DECRYPT: Decryption failed => entry is not Base64"},
        CipherCall{"DecryptWrongPassphrase",
                   [] { return StringsExtensions::Decrypt(storage_test::vectorEntry(), "secret-pass"); },
                   "STRING: DECRYPT: Decryption failed => "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
