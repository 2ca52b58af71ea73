// The local store's entry codec: how one document becomes the text of a preferences entry and back.
//
// Entry value = Base64( iv[8] || DES-CBC-PKCS#7(utf8 document) ), with the DES key derived by
// PBKDF2-HMAC-SHA1 (512 iterations, 8 bytes) from the passphrase, salted with the same 8-byte iv.
// The format is fixed by documents already stored on players' devices; it is not ours to improve.
//
// These functions never log and never throw: failures come back as a Result with a short reason
// that names neither the text nor the passphrase, so callers may log the reason as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quenlit::Anvil::Common::Utilities::Storage {

struct EntryCodec {
    static constexpr std::size_t IV_SIZE = 8;
    static constexpr std::size_t KEY_SIZE = 8;
    static constexpr unsigned KEY_ITERATIONS = 512;

    using Bytes8 = std::array<std::uint8_t, 8>;

    struct Result {
        bool ok = false;
        std::string text;   // the entry value (encrypt) or the document (decrypt) when ok
        std::string error;  // why it failed when !ok; never contains input text or passphrase
    };

    // PBKDF2-HMAC-SHA1 of the passphrase's bytes, salted with the iv.
    static Bytes8 deriveKey(std::string_view passphrase, const Bytes8& salt);

    // Encrypts under a fresh random iv (drawn from the operating system's random source).
    static Result encrypt(std::string_view document, std::string_view passphrase);
    // Encrypts under the given iv; the same inputs always give the same entry. For tests and tools.
    static Result encryptWithIV(std::string_view document, std::string_view passphrase, const Bytes8& iv);
    // Decodes and decrypts an entry value. Refuses anything that is not strict padded Base64, is too
    // short to hold an iv and one block, is not whole blocks, or does not end in valid PKCS#7 padding.
    static Result decrypt(std::string_view entry, std::string_view passphrase);

    // Strict standard Base64 with padding (no white space, no URL alphabet).
    static std::string toBase64(std::string_view bytes);
    static bool fromBase64(std::string_view text, std::string& bytes);
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
