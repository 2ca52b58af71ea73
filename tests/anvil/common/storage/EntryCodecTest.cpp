// The entry codec against the stored reference entry, its padding boundaries and its refusals.
#include "anvil/common/storage/EntryCodec.h"

#include <gtest/gtest.h>

#include "tests/anvil/common/storage/StorageTestSupport.h"

namespace {

using Quenlit::Anvil::Common::Utilities::Storage::EntryCodec;
using storage_test::kVectorPassphrase;

// Takes the first eight decoded bytes, because an entry holds its initialisation vector in front
// of the encrypted blocks. The entry must decode to at least eight bytes, as the copy takes that
// many without asking.
EntryCodec::Bytes8 ivOf(const std::string& entry) {
    std::string raw;
    EXPECT_TRUE(EntryCodec::fromBase64(entry, raw));
    EntryCodec::Bytes8 iv{};
    std::copy(raw.begin(), raw.begin() + 8, iv.begin());
    return iv;
}

TEST(EntryCodec, DecryptsTheReferenceEntryToTheReferenceDocumentByteForByte) {
    // The stored entry is a fixed input, so this also catches a change that encrypts and decrypts
    // consistently but can no longer read older entries.
    const auto result = EntryCodec::decrypt(storage_test::vectorEntry(), kVectorPassphrase);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, storage_test::vectorDocument());
}

TEST(EntryCodec, EncryptingUnderTheReferenceIvReproducesTheReferenceEntry) {
    const std::string entry = storage_test::vectorEntry();
    // With the vector fixed, encryption gives the same result each time, so the whole entry can be
    // compared. A different key derivation, padding or Base64 form would show here even if a round
    // trip still worked.
    const auto result = EntryCodec::encryptWithIV(storage_test::vectorDocument(), kVectorPassphrase, ivOf(entry));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, entry);
}

TEST(EntryCodec, TwoEncryptionsOfOneDocumentDifferAndBothDecryptToIt) {
    const std::string document = storage_test::vectorDocument();
    const auto first = EntryCodec::encrypt(document, kVectorPassphrase);
    const auto second = EntryCodec::encrypt(document, kVectorPassphrase);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_NE(first.text, second.text);
    EXPECT_NE(ivOf(first.text), ivOf(second.text)) << "each save draws a fresh initialisation vector";
    EXPECT_EQ(EntryCodec::decrypt(first.text, kVectorPassphrase).text, document);
    EXPECT_EQ(EntryCodec::decrypt(second.text, kVectorPassphrase).text, document);
}

// Every length around the 8-byte block edges, including the empty text (a whole block of padding).
TEST(EntryCodec, RoundTripsEveryLengthAcrossBlockBoundaries) {
    // Lengths 0 to 25 pass the edges at 8, 16 and 24 with a length on either side of each.
    for (std::size_t length = 0; length <= 25; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        const auto entry = EntryCodec::encrypt(text, "pass");
        ASSERT_TRUE(entry.ok) << length;
        std::string raw;
        ASSERT_TRUE(EntryCodec::fromBase64(entry.text, raw));
        // Eight bytes of vector, then the padded text: length 7 fills one block and gives 16
        // bytes, while length 8 needs a second block made of padding alone and gives 24.
        EXPECT_EQ(raw.size(), 8 + (length / 8 + 1) * 8) << "PKCS#7 always pads, length " << length;
        const auto back = EntryCodec::decrypt(entry.text, "pass");
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text, text);
    }
}

TEST(EntryCodec, KeepsUtf8BytesAsTheyAre) {
    // Holds a two-byte and a four-byte UTF-8 sequence, so a codec that counted characters instead
    // of bytes would pad or cut the text wrongly.
    const std::string text = "{\"_timestamp\":1,\"_data\":{\"s\":{\"name\":\"Zo\xC3\xAB \xF0\x9F\x8E\xB2\"}}}";
    const auto entry = EntryCodec::encrypt(text, kVectorPassphrase);
    ASSERT_TRUE(entry.ok);
    EXPECT_EQ(EntryCodec::decrypt(entry.text, kVectorPassphrase).text, text);
}

// One entry that decryption must refuse. The label also becomes the test's name, so labels must
// stay distinct once their other characters are turned into underscores.
struct RefusedEntry {
    const char* what;
    std::string entry;
    std::string passphrase;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefusedEntry& c, std::ostream* os) { *os << c.what; }

class EntryCodecRefuses : public ::testing::TestWithParam<RefusedEntry> {};

TEST_P(EntryCodecRefuses, WithAReasonThatNamesNeitherTextNorPassphrase) {
    const auto& c = GetParam();
    const auto result = EntryCodec::decrypt(c.entry, c.passphrase);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.text.empty());
    EXPECT_FALSE(result.error.empty());
    // Searching for an empty string succeeds at position 0, so the empty passphrase has to be left
    // out of this check.
    if (!c.passphrase.empty()) {
        EXPECT_EQ(result.error.find(c.passphrase), std::string::npos);
    }
    // A very short entry could turn up in an ordinary message by chance, so only longer ones are
    // looked for.
    if (c.entry.size() > 4) {
        EXPECT_EQ(result.error.find(c.entry), std::string::npos);
    }
}

// Changes only the last encrypted byte and keeps the length, so the result is still valid Base64
// with whole blocks and the refusal has to come from the decryption itself. The entry must not
// decode to nothing, since the last byte is indexed directly.
std::string corruptLastBlock(std::string entry) {
    std::string raw;
    EntryCodec::fromBase64(entry, raw);
    raw[raw.size() - 1] = static_cast<char>(raw[raw.size() - 1] ^ 0x5A);
    return EntryCodec::toBase64(raw);
}

// The cases go from text that is no strict Base64, through wrong sizes (11 bytes are a vector and
// 3 more, 20 are a vector and one and a half blocks), to well-formed entries whose passphrase or
// content does not fit.
INSTANTIATE_TEST_SUITE_P(
    BadEntries, EntryCodecRefuses,
    ::testing::Values(
        RefusedEntry{"not Base64", "this is not base64!", kVectorPassphrase},
        RefusedEntry{"Base64 with a line break inside", "QUJD\nREVG", kVectorPassphrase},
        RefusedEntry{"length not a multiple of four", "QUJDREV", kVectorPassphrase},
        RefusedEntry{"padding in the middle", "QU==QUJD", kVectorPassphrase},
        RefusedEntry{"too short for iv and a block", EntryCodec::toBase64("12345678abc"), kVectorPassphrase},
        RefusedEntry{"not whole blocks", EntryCodec::toBase64(std::string(8 + 12, 'x')), kVectorPassphrase},
        RefusedEntry{"another passphrase", storage_test::vectorEntry(), "another passphrase entirely"},
        RefusedEntry{"damaged last block", corruptLastBlock(storage_test::vectorEntry()), kVectorPassphrase},
        RefusedEntry{"empty passphrase", storage_test::vectorEntry(), ""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "not Base64"
        // becomes "not_Base64". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name;
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(EntryCodec, RefusesToEncryptWithoutAPassphrase) {
    // Encryption has to refuse what decryption refuses too, or a store could be written that
    // nobody can open again.
    const auto result = EntryCodec::encrypt("{}", "");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

// RFC 4648 section 10, both ways.
TEST(EntryCodecBase64, MatchesTheStandardVectorsBothWays) {
    // Lengths 0 to 6 cover each remainder modulo 3: one byte left over gives two padding signs,
    // two give one, and none gives no padding.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(EntryCodec::toBase64(plain), encoded);
        // The preset shows that decoding an empty text really empties the output instead of
        // leaving it alone.
        std::string decoded = "untouched";
        ASSERT_TRUE(EntryCodec::fromBase64(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, plain);
    }
}

TEST(EntryCodecBase64, RefusesNonStandardForms) {
    // These have missing, short or surplus padding, a space inside, the URL-safe characters, or
    // padding ahead of data. Accepting them would give one value several encodings.
    for (const std::string text : {"Zg", "Zg=", "Zg===", "Z===", "Zm9v YmFy", "Zm9-", "Zm9_", "=Zm9", "Zm=v"}) {
        std::string out = "untouched";
        EXPECT_FALSE(EntryCodec::fromBase64(text, out)) << text;
        // The output may change only on success, so a caller never finds half a decoded text in
        // it.
        EXPECT_EQ(out, "untouched") << text;
    }
}

}  // namespace
