// glyphwell-tool hash md5|sha1|sha256: the digest of stdin in upper-case hex, as the game writes it.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "anvil/common/extensions/StringsExtensions.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using Quenlit::Anvil::Common::Extensions::StringsExtensions;

// Digest names are matched exactly, so "MD5" is refused. The name is settled before stdin is read,
// so a wrong one fails without waiting for input.
int runHash(const std::vector<std::string>& args) {
    if (args.size() != 1) return glwtool::fail("hash", "usage: hash md5|sha1|sha256");
    // Stays null when no name matches, which is how an unknown digest is recognised.
    std::string (*digest)(std::string_view) = nullptr;
    if (args[0] == "md5") digest = &StringsExtensions::ToMD5;
    if (args[0] == "sha1") digest = &StringsExtensions::ToSHA1;
    if (args[0] == "sha256") digest = &StringsExtensions::ToSHA256;
    if (digest == nullptr)
        return glwtool::fail("hash", "unknown digest '" + args[0] + "' (md5, sha1 or sha256)");
    // Takes stdin byte for byte, whitespace included, so a trailing newline changes the digest:
    // "abc" typed with Enter is hashed as four bytes.
    const std::string input(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) return glwtool::fail("hash", "cannot read the input");
    std::cout << digest(input) << "\n";
    return std::cout ? 0 : glwtool::fail("hash", "cannot write the output");
}

const glwtool::ToolCommand kHash("hash", "md5|sha1|sha256", "prints the digest of stdin in upper-case hex",
                                 runHash);

}  // namespace
