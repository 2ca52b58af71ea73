// glyphwell-tool profile: player profiles for support engineers.
//
//   profile new          a new profile's JSON on stdout
//   profile compress     profile JSON on stdin -> its cloud form ("profile" user-data value) on stdout
//   profile decompress   cloud form on stdin -> profile JSON on stdout
//
// compress refuses text that is not a profile; decompress refuses text that is not a sound packet or
// does not hold a profile, so a damaged cloud copy is reported instead of printed.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "anvil/accounts/MutablePlayer.h"
#include "anvil/accounts/PlayerCloudForm.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

using Quenlit::Anvil::Services::Accounts::MutablePlayer;
using Quenlit::Anvil::Services::Accounts::PlayerCloudForm;

constexpr const char* kName = "profile";

std::string readStdin() { return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()}; }

std::string trimmed(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) return glwtool::fail(kName, "usage: profile new|compress|decompress");
    const std::string& action = args[0];
    if (action == "new") {
        std::cout << MutablePlayer().toJSON() << "\n";
        return 0;
    }
    if (action == "compress") {
        const std::string text = trimmed(readStdin());
        MutablePlayer player;
        if (!player.fromJSON(text)) return glwtool::fail(kName, "input is not a profile JSON");
        // Compressed in the game's own compact form, whatever layout the input had.
        std::cout << PlayerCloudForm::encode(player)[0].second << "\n";
        return 0;
    }
    if (action == "decompress") {
        const std::string text = trimmed(readStdin());
        if (text.empty()) return glwtool::fail(kName, "no input");
        const std::string json = PlayerCloudForm::decode(text, true);
        if (json.empty()) return glwtool::fail(kName, "input is not a compressed profile (bad Base64 or packet)");
        MutablePlayer player;
        if (!player.fromJSON(json)) return glwtool::fail(kName, "input decompresses, but not to a profile JSON");
        std::cout << json << "\n";
        return 0;
    }
    return glwtool::fail(kName, "unknown action " + action + " (new, compress, decompress)");
}

const glwtool::ToolCommand command{kName, "new|compress|decompress",
                                   "a new profile, or a profile JSON to its compressed cloud form and back "
                                   "(stdin to stdout)",
                                   run};

}  // namespace
