// StringsExtensions' Encrypt and Decrypt: the local store's entry codec with the library's logging.
// The text argument and the passphrase are never logged, only why an operation failed.
#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/storage/EntryCodec.h"

namespace Quenlit::Anvil::Common::Extensions {

using Utilities::Logger::Log;
using Utilities::Storage::EntryCodec;

// An empty optional covers both refused arguments and a codec failure. Only the debug line tells
// them apart, and the DEFAULT mask (14) filters DEBUG (1) out.
std::optional<std::string> StringsExtensions::Encrypt(std::optional<std::string_view> text,
                                                      std::optional<std::string_view> passphrase) {
    // Each optional is tested before it is read, since dereferencing an empty one is undefined.
    // Empty text stops here, although the codec itself would encrypt it as one block of padding.
    if (!text || text->empty() || !passphrase || passphrase->empty()) {
        Log::Debug("STRING: ENCRYPT: Arguments can't be null or empty");
        return std::nullopt;
    }
    EntryCodec::Result result = EntryCodec::encrypt(*text, *passphrase);
    if (!result.ok) {
        Log::Debug("STRING: ENCRYPT: Encryption failed => {0}", result.error);
        return std::nullopt;
    }
    return std::move(result.text);
}

std::optional<std::string> StringsExtensions::Decrypt(std::optional<std::string_view> text,
                                                      std::optional<std::string_view> passphrase) {
    if (!text || text->empty() || !passphrase || passphrase->empty()) {
        Log::Debug("STRING: DECRYPT: Arguments can't be null or empty");
        return std::nullopt;
    }
    EntryCodec::Result result = EntryCodec::decrypt(*text, *passphrase);
    if (!result.ok) {
        Log::Debug("STRING: DECRYPT: Decryption failed => {0}", result.error);
        return std::nullopt;
    }
    // This can be an engaged optional holding an empty string, when the entry's only block is
    // padding. Encrypt never produces such an entry.
    return std::move(result.text);
}

}  // namespace Quenlit::Anvil::Common::Extensions
