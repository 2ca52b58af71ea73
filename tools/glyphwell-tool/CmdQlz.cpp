// glyphwell-tool qlz compress|decompress: QuickLZ level 3 raw packets, stdin to stdout.
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "anvil/common/utilities/QuickLz.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

namespace Qlz = Quenlit::Anvil::Common::Utilities::QuickLz;

int runQlz(const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "compress" && args[0] != "decompress"))
        return glwtool::fail("qlz", "usage: qlz compress|decompress");
    // Has to come before the first read or write on the standard streams; later its effect is
    // implementation-defined.
    std::ios::sync_with_stdio(false);
    // Reads raw bytes without skipping whitespace, which a packet may well contain.
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) return glwtool::fail("qlz", "cannot read the input");
    // Filled completely before anything is written, so a packet that fails to decompress leaves
    // stdout empty.
    std::vector<std::uint8_t> output;
    try {
        output = args[0] == "compress" ? Qlz::compress(input) : Qlz::decompress(input);
    } catch (const Qlz::QuickLzError& e) {
        return glwtool::fail("qlz", e.what());
    }
    // Written by length, so zero bytes survive, and with no newline added, since that would become
    // part of the data.
    std::cout.write(reinterpret_cast<const char*>(output.data()),
                    static_cast<std::streamsize>(output.size()));
    // Pushes buffered bytes out first, so that a failed write shows in the stream state tested
    // next.
    std::cout.flush();
    return std::cout ? 0 : glwtool::fail("qlz", "cannot write the output");
}

const glwtool::ToolCommand kQlz(
    "qlz", "compress|decompress",
    "QuickLZ 1.5.0 level 3: compresses stdin to a raw packet, or a raw packet back", runQlz);

}  // namespace
