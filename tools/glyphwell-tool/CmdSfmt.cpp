// glyphwell-tool sfmt SEED COUNT: the first COUNT outputs of SFMT-19937 after init_gen_rand(SEED).
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

#include "anvil/common/utilities/Sfmt.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

// Accepts the text only if all of it is a number that fits T. "12x" stops before the end, an
// overflow sets ec, and spaces or a leading '+' are refused, as is '-' for the unsigned types used
// here.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, value);
    return !text.empty() && res.ec == std::errc() && res.ptr == end;
}

int runSfmt(const std::vector<std::string>& args) {
    if (args.size() != 2) return glwtool::fail("sfmt", "usage: sfmt SEED COUNT");
    std::uint32_t seed = 0;
    std::uint64_t count = 0;
    if (!parseNumber(args[0], seed))
        return glwtool::fail("sfmt", "SEED must be an integer from 0 to 4294967295");
    // A COUNT of 0 is valid and prints nothing.
    if (!parseNumber(args[1], count) || count > 100000000ULL)
        return glwtool::fail("sfmt", "COUNT must be an integer from 0 to 100000000");
    Quenlit::Anvil::Common::Utilities::Sfmt sfmt(seed);
    std::string out;
    out.reserve(1 << 16);
    // The largest output, 4294967295, has ten digits, so the conversion cannot run out of room and
    // its error code needs no test.
    char buffer[16];
    for (std::uint64_t i = 0; i < count; ++i) {
        auto res = std::to_chars(buffer, buffer + sizeof buffer, sfmt.genRand32());
        out.append(buffer, res.ptr);
        out.push_back('\n');
        // A line takes at most 11 bytes. Text of up to 65520 bytes can therefore grow to 65531 at
        // most before it is written out, within the 65536 reserved.
        if (out.size() > (1 << 16) - 16) {
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    // Writes the remainder that never reached the threshold.
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    return std::cout ? 0 : glwtool::fail("sfmt", "cannot write the output");
}

const glwtool::ToolCommand kSfmt(
    "sfmt", "SEED COUNT", "prints the first COUNT 32-bit outputs of SFMT-19937 after init_gen_rand(SEED)",
    runSfmt);

}  // namespace
