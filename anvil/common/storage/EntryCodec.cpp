#include "anvil/common/storage/EntryCodec.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace Quenlit::Anvil::Common::Utilities::Storage {

namespace {

constexpr std::size_t BLOCK = DES_BLOCK_SIZE;

EntryCodec::Result failure(std::string reason) { return {false, {}, std::move(reason)}; }

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

bool randomBytes(EntryCodec::Bytes8& out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

EntryCodec::Bytes8 EntryCodec::deriveKey(std::string_view passphrase, const Bytes8& salt) {
    Bytes8 key{};
    pbkdf2_hmac_sha1(passphrase.size(), bytesOf(passphrase), KEY_ITERATIONS, salt.size(), salt.data(), key.size(),
                     key.data());
    return key;
}

EntryCodec::Result EntryCodec::encrypt(std::string_view document, std::string_view passphrase) {
    // The vector is also the key's salt, so it comes from the kernel's random source. A derived key
    // that DES counts as weak is refused by encryptWithIV; a new vector (and key) is drawn then, which
    // almost never takes a second pass.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Bytes8 iv{};
        if (!randomBytes(iv)) return failure("no random source for the initialisation vector");
        Result result = encryptWithIV(document, passphrase, iv);
        if (result.ok || result.error != "weak key") return result;
    }
    return failure("no usable key could be derived");
}

EntryCodec::Result EntryCodec::encryptWithIV(std::string_view document, std::string_view passphrase,
                                             const Bytes8& iv) {
    if (passphrase.empty()) return failure("passphrase is empty");
    const Bytes8 key = deriveKey(passphrase, iv);
    des_ctx ctx;
    if (!des_set_key(&ctx, key.data())) return failure("weak key");

    // PKCS#7: always at least one byte of padding, a whole block when the text already fills blocks.
    const std::size_t pad = BLOCK - document.size() % BLOCK;
    std::vector<std::uint8_t> buffer(IV_SIZE + document.size() + pad);
    std::copy(iv.begin(), iv.end(), buffer.begin());
    std::copy(document.begin(), document.end(), buffer.begin() + IV_SIZE);
    std::fill(buffer.end() - static_cast<std::ptrdiff_t>(pad), buffer.end(), static_cast<std::uint8_t>(pad));

    Bytes8 chain = iv;  // cbc_encrypt advances the vector it is given
    std::uint8_t* body = buffer.data() + IV_SIZE;
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), BLOCK, chain.data(),
                buffer.size() - IV_SIZE, body, body);
    return {true, toBase64({reinterpret_cast<const char*>(buffer.data()), buffer.size()}), {}};
}

EntryCodec::Result EntryCodec::decrypt(std::string_view entry, std::string_view passphrase) {
    if (passphrase.empty()) return failure("passphrase is empty");
    std::string raw;
    if (!fromBase64(entry, raw)) return failure("entry is not Base64");
    if (raw.size() < IV_SIZE + BLOCK) return failure("entry is too short to hold an encrypted document");
    if ((raw.size() - IV_SIZE) % BLOCK != 0) return failure("ciphertext is not a whole number of blocks");

    Bytes8 iv{};
    std::copy(raw.begin(), raw.begin() + IV_SIZE, iv.begin());
    const Bytes8 key = deriveKey(passphrase, iv);
    des_ctx ctx;
    if (!des_set_key(&ctx, key.data())) return failure("weak key (wrong passphrase or damaged entry)");

    std::vector<std::uint8_t> plain(raw.size() - IV_SIZE);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), BLOCK, iv.data(), plain.size(),
                plain.data(), bytesOf(raw) + IV_SIZE);

    const std::uint8_t pad = plain.back();
    bool padOk = pad >= 1 && pad <= BLOCK;
    for (std::size_t i = 0; padOk && i < pad; ++i) padOk = plain[plain.size() - 1 - i] == pad;
    if (!padOk) return failure("bad padding (wrong passphrase or damaged entry)");
    return {true, std::string(plain.begin(), plain.end() - pad), {}};
}

std::string EntryCodec::toBase64(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytesOf(bytes));
    return out;
}

bool EntryCodec::fromBase64(std::string_view text, std::string& bytes) {
    // Nettle's decoder skips white space and is lenient about the tail; the stored format is strict,
    // so the shape is checked here first: whole quads, the alphabet, '=' only as the last one or two.
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!isBase64Char(text[i])) return false;

    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()), text.size(), text.data()))
        return false;
    if (!base64_decode_final(&ctx)) return false;
    out.resize(length);
    bytes = std::move(out);
    return true;
}

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
