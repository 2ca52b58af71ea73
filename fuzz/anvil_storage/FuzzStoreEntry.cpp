// Feeds outside bytes to every stage of reading a stored entry: the Base64 text itself, the same
// bytes as an already-decoded entry (so decryption and the padding check see arbitrary blocks), and
// the document reader. Whatever comes in must be refused cleanly or read into a store that writes
// back and reads again to the same store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "anvil/common/storage/EntryCodec.h"
#include "anvil/common/storage/Store.h"

using Quenlit::Anvil::Common::Utilities::Storage::EntryCodec;
using Quenlit::Anvil::Common::Utilities::Storage::Store;

namespace {

constexpr std::string_view kPassphrase = "1F30AB581904B3A37D6231361E83C1FE194919DAC5F8B2543984DC1AA01D29DC";

void readDocument(std::string_view text) {
    std::string error;
    const auto store = Store::fromJSON(text, 0, error);
    if (!store) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    std::string again;
    const auto back = Store::fromJSON(store->toJSON(), 0, again);
    if (!back || !(*back == *store)) std::abort();
}

void decryptEntry(std::string_view entry) {
    const auto result = EntryCodec::decrypt(entry, kPassphrase);
    if (result.ok) {
        readDocument(result.text);
    } else if (result.error.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    decryptEntry(input);
    decryptEntry(EntryCodec::toBase64(input));
    readDocument(input);
    return 0;
}
