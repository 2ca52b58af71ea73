// The composite formatter takes any format text with any arguments: it formats them or throws
// FormatError, and nothing else.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "anvil/common/utilities/CompositeFormat.h"

using namespace Quenlit::Anvil::Common::Utilities;

// Enum arguments for case 6, with a toString() beside it that names the values.
enum class Sample { FIRST = 1, SECOND = 2 };
std::string_view toString(Sample s) {
    return s == Sample::FIRST ? "FIRST" : "SECOND";
}

// Decodes the input into at most seven typed arguments and formats the remaining bytes with them.
// FormatError is an accepted outcome; another exception escapes and the fuzzer reports it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: [argument count][8 bytes per argument: kind + payload] then the format text.
    if (size == 0) return 0;
    std::size_t count = data[0] % 8;
    std::size_t at = 1;
    std::vector<std::string> texts;
    // Reserving keeps the strings in place while more are added, so a view of an earlier one stays
    // valid.
    texts.reserve(count);
    std::vector<FormatArg> args;
    // Each argument needs its full eight bytes. With count 3 and 20 bytes of input, two arguments
    // end at offset 17 and the last three bytes become format text.
    for (std::size_t i = 0; i < count && at + 8 <= size; ++i, at += 8) {
        std::uint64_t bits;
        std::memcpy(&bits, data + at + 1, 7);
        // Only seven bytes were copied. On a little-endian machine the unset eighth is the top
        // byte, which the mask clears.
        bits &= 0x00ffffffffffffffULL;
        switch (data[at] % 9) {
            case 0:
                // Shifts the 56-bit range down by half, so negative numbers occur too.
                args.emplace_back(static_cast<std::int64_t>(bits) - (1LL << 55));
                break;
            case 1:
                args.emplace_back(bits);
                break;
            case 2:
                args.emplace_back((bits & 1) != 0);
                break;
            case 3: {
                double d;
                // Seven bytes cannot fill a double; the wrapping multiplication spreads them into
                // the sign and exponent bits as well.
                std::uint64_t full = bits * 0x9E3779B97F4A7C15ULL;
                std::memcpy(&d, &full, sizeof d);
                args.emplace_back(d);
                break;
            }
            case 4: {
                float f;
                const auto low = static_cast<std::uint32_t>(bits);
                std::memcpy(&f, &low, sizeof f);
                args.emplace_back(f);
                break;
            }
            case 5:
                texts.emplace_back(reinterpret_cast<const char*>(data + at + 1), 7);
                args.emplace_back(texts.back());
                break;
            case 6:
                args.emplace_back((bits & 1) != 0 ? Sample::FIRST : Sample::SECOND);
                break;
            case 7:
                args.emplace_back(static_cast<int>(bits));
                break;
            default:
                args.emplace_back(nullptr);
                break;
        }
    }
    // Empty when the arguments used up the input.
    const std::string_view format(reinterpret_cast<const char*>(data + at), size - at);
    try {
        const std::string out = formatComposite(format, args);
        (void)out;
    } catch (const FormatError&) {
    }
    return 0;
}
