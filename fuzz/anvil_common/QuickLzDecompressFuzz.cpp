// Any byte string handed to the decompressor either gives data or a QuickLzError; never a read or
// write out of bounds. What it accepts must survive a compress/decompress round trip, and so must
// the input itself when compressed.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "anvil/common/utilities/QuickLz.h"

namespace Qlz = Quenlit::Anvil::Common::Utilities::QuickLz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    try {
        const std::vector<std::uint8_t> out = Qlz::decompress(input);
        if (out.size() != Qlz::decompressedSize(input) && !input.empty()) std::abort();
        if (Qlz::decompress(Qlz::compress(out)) != out) std::abort();
    } catch (const Qlz::QuickLzError&) {
    }
    if (Qlz::decompress(Qlz::compress(input)) != std::vector<std::uint8_t>(input.begin(), input.end()))
        std::abort();
    return 0;
}
